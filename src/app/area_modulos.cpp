/*
 * Builds the caption strip and the host panel, and tracks the current module window. Windows are
 * placed in pParent through Hospeda and Maximiza and brought forward by AgregaForma or Muestra.
 * After a window closes, ProgramaSiguiente queues it in m_cerradas and restarts a 50 ms
 * single-shot timer. The timer then shows the first direct child of pParent not yet closed, or
 * clears the caption when none is left. An application-wide event filter passes key presses and
 * releases in this window to the current module's handlers.
 */
#include "app/area_modulos.h"

#include "app/panel_fondo.h"
#include "shell/tmform.h"
#include "comun/ejecuta_con_aviso.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

AreaModulos::AreaModulos(QWidget* parent)
    : QWidget(parent)
{
    auto* tira = new QWidget(this);
    tira->setObjectName(QStringLiteral("tiraModulo"));
    tira->setFixedHeight(25);
    tira->setAutoFillBackground(true);
    QPalette blanco = tira->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    tira->setPalette(blanco);
    QFont letra = tira->font();
    letra.setBold(true);
    letra.setPixelSize(16);
    tira->setFont(letra);

    Modulo = new QLabel(tira);
    Modulo->setObjectName(QStringLiteral("Modulo"));
    bClose = new QPushButton(QStringLiteral("✕"), tira);
    bClose->setObjectName(QStringLiteral("bClose"));
    bClose->setToolTip(QStringLiteral("Cerrar"));
    bClose->setFlat(true);
    bClose->setFocusPolicy(Qt::NoFocus);
    bClose->setFixedSize(28, 23);
    bClose->hide();
    auto* filaTira = new QHBoxLayout(tira);
    filaTira->setContentsMargins(8, 0, 2, 0);
    filaTira->addWidget(Modulo, 1);
    filaTira->addWidget(bClose);

    pParent = new PanelFondo(this);
    pParent->setObjectName(QStringLiteral("pParent"));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(tira);
    columna->addWidget(pParent, 1);

    tForma = new QTimer(this);
    tForma->setSingleShot(true);
    tForma->setInterval(50);
    connect(tForma, &QTimer::timeout, this, &AreaModulos::tFormaTimer);
    connect(bClose, &QPushButton::clicked, this, &AreaModulos::bCloseClick);

    // Installed on the whole application, and removed in the destructor, because keys reach the
    // focused child control before this widget.
    qApp->installEventFilter(this);
}

AreaModulos::~AreaModulos()
{
    qApp->removeEventFilter(this);
}

TMForm* AreaModulos::CurrentForm() const
{
    return m_currentForm;
}

void AreaModulos::AgregaForma(TMForm* F)
{
    m_currentForm = F;
    bClose->show();
    Modulo->setText(F->windowTitle());
}

void AreaModulos::Hospeda(TMForm* F)
{
    F->setParent(pParent, Qt::Widget);
}

void AreaModulos::Maximiza(TMForm* F)
{
    F->setGeometry(pParent->rect());
}

void AreaModulos::Muestra(TMForm* F)
{
    F->show();
    F->raise();
    m_currentForm = F;
    Modulo->setText(F->windowTitle());
    bClose->show();
}

void AreaModulos::ProgramaSiguiente(TMForm* F)
{
    m_cerradas << F;
    tForma->start();
}

void AreaModulos::bCloseClick()
{
    // The QPointer becomes null if the form is destroyed during close(), which the second test
    // checks. Only a form whose CloseAllowed is set is deleted; one that refused to close stays.
    QPointer<TMForm> forma = m_currentForm;
    if (!forma)
        return;
    forma->close();
    if (forma && forma->CloseAllowed)
        forma->deleteLater();
}

void AreaModulos::tFormaTimer()
{
    // A window that closed may not be freed yet; it no longer counts.
    m_cerradas.removeAll(nullptr);
    TMForm* siguiente = nullptr;
    // The first direct child, in child order, that is not among the closed windows becomes
    // current.
    const QList<TMForm*> hijas = pParent->findChildren<TMForm*>(Qt::FindDirectChildrenOnly);
    for (TMForm* f : hijas) {
        if (!m_cerradas.contains(f)) {
            siguiente = f;
            break;
        }
    }
    if (siguiente) {
        Muestra(siguiente);
        return;
    }
    // No window is left, so the strip loses its close button and caption.
    bClose->hide();
    Modulo->clear();
    m_currentForm = nullptr;
}

bool AreaModulos::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    // Only key events reach the module, and only while a current form exists and the receiver is a
    // widget.
    if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) || !m_currentForm || !objeto->isWidgetType())
        return false;
    // Key events climb from the focused control to its parents; preview
    // each key once, where it first arrives.
    auto* receptor = static_cast<QWidget*>(objeto);
    QWidget* foco = QApplication::focusWidget();
    // The receiver must be the focused widget, or its window when nothing has focus, and must
    // belong to this window; keys in other top-level windows, such as dialogs, pass through
    // untouched.
    if (receptor != (foco ? foco : receptor->window()) || receptor->window() != window())
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    TMForm* forma = m_currentForm;
    bool usada = false;
    // A module's key handler that fails has still taken the key.
    if (!EjecutaConAviso([&] {
            if (tipo == QEvent::KeyRelease) {
                // FormKeyPress runs only when FormKeyDown did not use the key and the key produces
                // text, so a key whose text is empty, such as an arrow key, reaches FormKeyDown
                // alone.
                usada = forma->FormKeyUp(tecla);
                return;
            }
            usada = forma->FormKeyDown(tecla);
            if (!usada && !tecla->text().isEmpty())
                usada = forma->FormKeyPress(tecla);
        }))
        return true;
    // true keeps the key from the control that would otherwise receive it.
    return usada;
}
