/*
 * Builds the splash and about dialog: a white window with the logo beside two titles and the
 * version, a drawing below and the web address at the bottom right. A single-shot timer accepts
 * the dialog, so the caller's exec() returns Accepted whether the time ran out or the user
 * clicked. Tipo 1 gets a title, a fixed height, a 45-second timer and closes on any click in the
 * dialog. Any other Tipo is frameless and closes after one second. Hovering the address label
 * underlines it, and releasing the mouse on it opens the address in the browser.
 */
#include "app/tfpresentacion.h"

#include "app/dibujos.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

const QString TfPresentacion::kDireccionWeb = QStringLiteral("https://quilvas.example.com");

namespace {

constexpr int kAlturaAcercaDe = 356;

QString versionPrograma()
{
    // Always four numbers, as a file version reads.
    QStringList partes = QStringLiteral(QUILVAS_VERSION).split(QLatin1Char('.'));
    while (partes.size() < 4)
        partes << QStringLiteral("0");
    // mid(0, 4) drops any parts past the fourth, which the padding loop above never removes.
    return partes.mid(0, 4).join(QLatin1Char('.'));
}

} // namespace

QString TfPresentacion::TextoVersion()
{
    return QStringLiteral("Versión ") + versionPrograma();
}

TfPresentacion::TfPresentacion(int Tipo, QWidget* parent)
    : QDialog(parent)
    , Tipo(Tipo)
{
    // Without auto-fill the white Window colour set below would not be painted behind the labels.
    setAutoFillBackground(true);
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);

    auto* logo = new QLabel(this);
    logo->setPixmap(LogoQuilvas(120));
    auto* titulo1 = new QLabel(QStringLiteral("Ordenes Quilvas"), this);
    QFont chica = titulo1->font();
    chica.setPointSize(11);
    titulo1->setFont(chica);
    titulo1->setStyleSheet(QStringLiteral("color: #6a7482;"));
    auto* titulo2 = new QLabel(QStringLiteral("Órdenes Quilvas"), this);
    QFont grande = titulo2->font();
    grande.setPointSize(24);
    grande.setBold(true);
    titulo2->setFont(grande);
    titulo2->setStyleSheet(QStringLiteral("color: #1c4f8f;"));
    auto* mostrador = new QLabel(this);
    mostrador->setPixmap(DibujoMostrador(QSize(300, 180)));
    mostrador->setAlignment(Qt::AlignCenter);
    lVersion = new QLabel(TextoVersion(), this);
    lLiga = new QLabel(kDireccionWeb, this);
    lLiga->setStyleSheet(QStringLiteral("color: #1a5fb4;"));
    lLiga->setCursor(Qt::PointingHandCursor);
    // Sends the label's events through eventFilter first; that is how hover and click on the
    // address are handled.
    lLiga->installEventFilter(this);

    auto* textos = new QVBoxLayout;
    textos->addStretch(1);
    textos->addWidget(titulo1);
    textos->addWidget(titulo2);
    textos->addWidget(lVersion);
    textos->addStretch(1);
    // Row 0 holds the logo and the text column, row 1 the drawing across both columns, and row 2
    // the address aligned right.
    auto* rejilla = new QGridLayout(this);
    rejilla->setContentsMargins(24, 20, 24, 16);
    rejilla->setHorizontalSpacing(20);
    rejilla->addWidget(logo, 0, 0);
    rejilla->addLayout(textos, 0, 1);
    rejilla->addWidget(mostrador, 1, 0, 1, 2);
    rejilla->addWidget(lLiga, 2, 0, 1, 2, Qt::AlignRight);

    // The timer is a child of the dialog, so it is deleted with it and cannot fire after the
    // dialog is gone.
    m_cierre = new QTimer(this);
    m_cierre->setSingleShot(true);
    connect(m_cierre, &QTimer::timeout, this, &QDialog::accept);
    if (Tipo == 1) {
        setWindowTitle(QStringLiteral("Acerca de..."));
        // The width comes from sizeHint, so it has to be read after the layout is filled; only the
        // height is fixed.
        setFixedSize(sizeHint().width(), kAlturaAcercaDe);
        m_cierre->start(45000);
    } else {
        // Every Tipo other than 1 takes this branch, not only 0.
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        m_cierre->start(1000);
    }
}

void TfPresentacion::mousePressEvent(QMouseEvent* evento)
{
    // The base class still receives the press after accept().
    if (Tipo == 1)
        accept();
    QDialog::mousePressEvent(evento);
}

bool TfPresentacion::eventFilter(QObject* objeto, QEvent* evento)
{
    // Events of any other watched object fall through to the base filter.
    if (objeto == lLiga) {
        QFont letra = lLiga->font();
        switch (evento->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
            // Enter turns the underline on and Leave turns it off.
            letra.setUnderline(evento->type() == QEvent::Enter);
            lLiga->setFont(letra);
            break;
        case QEvent::MouseButtonPress:
            return true; // the link is not a click that closes the window
        case QEvent::MouseButtonRelease:
            // The address opens on release, not on press.
            QDesktopServices::openUrl(QUrl(kDireccionWeb));
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
