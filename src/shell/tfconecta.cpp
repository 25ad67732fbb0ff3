/*
 * Runs the program's login window. On the first show FormShow loads the ERP's workstation
 * configuration, fills the connections and proposes the last user and connection. Habilita keeps
 * Aceptar enabled only with a user, a password and a connection. Conecta then drives m_login in
 * order: the configuration database, the remembered choices, the metadata database, and last the
 * schema check that decides whether the dialog is accepted, rejected or held for a SYSDBA login.
 * Enter walks the fields instead of pressing a button.
 */
#include "shell/tfconecta.h"

#include "comun/ejecuta_con_aviso.h"
#include "comun/mensaje.h"
#include "comun/texto.h"
#include "shell/esquema.h"
#include "shell/sesion.h"
#include "shell/tfempresas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kLargoMaximo = 31;

// The hourglass for the length of a scope.
class CursorEspera {
public:
    // Set when the object is made and restored when it is destroyed, so the hourglass goes away on
    // every exit from Conecta, early returns and raised errors included.
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
};

// True only for a key press of either Enter key, the main one or the keypad one.
bool esEnter(QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// The window's picture: a key.
QPixmap dibujoLlave()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out in a 32-unit square and scaled by 2 to fill the 64-pixel canvas.
    p.scale(2, 2);
    const QColor oro(215, 165, 40);
    p.setPen(QPen(oro.darker(150), 1.2));
    p.setBrush(oro);
    p.drawEllipse(QPointF(10, 12), 7, 7);
    p.drawRect(QRectF(15, 10.5, 14, 3.5));
    p.drawRect(QRectF(24, 14, 3, 5));
    p.drawRect(QRectF(19, 14, 3, 4));
    p.setBrush(Qt::white);
    // The white dot inside the ring draws the key's hole.
    p.drawEllipse(QPointF(8.5, 10.5), 2, 2);
    return pm;
}

} // namespace

TfConecta::TfConecta(Sesion& sesion, QWidget* parent)
    : QDialog(parent)
    , m_sesion(sesion)
    , m_login(sesion, [this](const QStringList& empresas, const QString& preseleccion) {
        return TfEmpresas::Elige(empresas, preseleccion, this);
    })
{
    setWindowTitle(QStringLiteral("Quilvas"));

    vUsuario = new QLineEdit(this);
    vUsuario->setMaxLength(kLargoMaximo);
    vConexiones = new QComboBox(this);
    // The platform style draws no focus on a drop-down list: highlighted as Windows shows it.
    vConexiones->setStyleSheet(
        QStringLiteral("QComboBox:focus { background: palette(highlight); color: palette(highlighted-text); }"));
    vPass = new QLineEdit(this);
    vPass->setMaxLength(kLargoMaximo);
    vPass->setEchoMode(QLineEdit::Password);
    bOk = new QPushButton(QStringLiteral("&Aceptar"), this);
    // Disabled until Habilita finds the user, the password and a connection all given.
    bOk->setEnabled(false);
    bCancel = new QPushButton(QStringLiteral("Ca&ncelar"), this);

    auto* dibujo = new QLabel(this);
    dibujo->setPixmap(dibujoLlave());
    dibujo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* campos = new QFormLayout;
    campos->setLabelAlignment(Qt::AlignLeft);
    campos->addRow(QStringLiteral("Nombre de usuario:"), vUsuario);
    campos->addRow(QStringLiteral("Conexión:"), vConexiones);
    campos->addRow(QStringLiteral("Contraseña:"), vPass);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(16);
    arriba->addWidget(dibujo);
    arriba->addLayout(campos, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(bOk);
    botones->addWidget(bCancel);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(16, 16, 16, 12);
    columna->addLayout(arriba);
    columna->addSpacing(8);
    columna->addLayout(botones);
    setMinimumWidth(420);

    connect(vUsuario, &QLineEdit::textChanged, this, &TfConecta::Habilita);
    connect(vPass, &QLineEdit::textChanged, this, &TfConecta::Habilita);
    connect(vConexiones, &QComboBox::currentIndexChanged, this, &TfConecta::Habilita);
    connect(bOk, &QPushButton::clicked, this, &TfConecta::bOkClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget* w : {static_cast<QWidget*>(vUsuario), static_cast<QWidget*>(vConexiones), static_cast<QWidget*>(vPass)})
        w->installEventFilter(this);
}

void TfConecta::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Only a show the program asks for reloads the configuration; a spontaneous show from the
    // window system leaves what the user typed alone.
    if (!evento->spontaneous())
        EjecutaConAviso([this] { FormShow(); });
}

void TfConecta::FormShow()
{
    // A failed load is reported but the window still opens, and the list is filled from whatever
    // the configuration holds.
    if (!m_config.carga())
        Mensaje(QStringLiteral("No fue posible cargar la configuración de Microsip\n"
                               "Debe loguearse en Microsip para después poder entrar a Quilvas"),
                kAvisoSistema, mb::Ok | mb::IconInformation);
    vConexiones->clear();
    for (const ConexionErp& c : m_config.conexiones())
        vConexiones->addItem(c.nombre);
    if (!m_config.ultimoUsuario().isEmpty())
        vUsuario->setText(m_config.ultimoUsuario());
    // The last connection is found by name; if it is not in the list the first one is taken, and
    // an empty list leaves no selection, which keeps Aceptar disabled.
    const int ultima = vConexiones->findText(m_config.ultimaConexion());
    if (ultima >= 0)
        vConexiones->setCurrentIndex(ultima);
    else if (vConexiones->count() > 0)
        vConexiones->setCurrentIndex(0);
    // Refreshes Aceptar for the filled fields, whether or not their change signals fired while
    // filling.
    Habilita();
    if (vUsuario->text().isEmpty())
        vUsuario->setFocus();
    else
        vPass->setFocus();
}

void TfConecta::Habilita()
{
    // The user name goes through EsVacio, while the password only needs one character of any kind.
    bOk->setEnabled(!EsVacio(vUsuario->text()) && !vPass->text().isEmpty() && vConexiones->currentIndex() >= 0);
}

const ConexionErp* TfConecta::conexionElegida() const
{
    // Looked up by the name shown in the list; Conecta treats a null result as no connection and
    // does nothing.
    return m_config.conexion(vConexiones->currentText());
}

bool TfConecta::eventFilter(QObject* objeto, QEvent* evento)
{
    if (esEnter(evento)) {
        if (objeto == vUsuario) {
            vConexiones->setFocus();
            return true;
        }
        if (objeto == vConexiones) {
            vPass->setFocus();
            return true;
        }
        if (objeto == vPass) {
            // Enter on the password only moves focus to an enabled Aceptar and is consumed either
            // way, so it never connects by itself.
            if (bOk->isEnabled())
                bOk->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfConecta::bOkClick()
{
    EjecutaConAviso([this] { Conecta(); });
}

void TfConecta::Conecta()
{
    const ConexionErp* conexion = conexionElegida();
    // Guards against a click while the fields are incomplete or when the chosen name has no
    // connection.
    if (!bOk->isEnabled() || !conexion)
        return;
    CursorEspera espera;
    const QString usuario = vUsuario->text();
    const QString clave = vPass->text();
    if (!m_login.conectaConfiguracion(usuario, clave, conexion->DB())) {
        // Most often a mistyped password: ready to be typed again.
        vPass->selectAll();
        vPass->setFocus();
        return;
    }
    try {
        // Saved under the user id the login used, not the raw text typed.
        m_config.guardaUltimaConexion(m_login.userid(), conexion->nombre);
    } catch (const std::exception&) {
        // The ERP's remembered choice is a convenience: the login goes on.
    }
    m_login.guardaUltimaEmpresa();
    // The metadata database is opened with the same credentials; its result is not checked here.
    m_login.conectaMetadatos(usuario, clave, conexion->DB());
    // SYSDBA is accepted before the schema check, since it is the user that can bring the schema
    // up to date; the comparison is in upper case so any spelling matches.
    if (m_login.userid().toUpper() == QLatin1String("SYSDBA")) {
        accept();
        return;
    }
    // For other users the schema state decides: current accepts, an unsupported ERP ends the
    // program, and any other state asks for a SYSDBA login.
    const EstadoEsquema estado = EstadoBaseDatos(m_sesion);
    if (estado == EstadoEsquema::Actual) {
        accept();
        return;
    }
    if (estado == EstadoEsquema::ErpNoSoportado) {
        VerificaBaseDatos(m_sesion, true); // its message, then the end of the program
        reject();
        return;
    }
    // The name becomes SYSDBA and the password is cleared, so the next Aceptar logs in as the user
    // who may update; the dialog stays open.
    vUsuario->setText(QStringLiteral("SYSDBA"));
    Mensaje(QStringLiteral("Es necesario actualizar la base de datos, para hacerlo debe entrar con el usuario SYSDBA"),
            kAvisoSistema, mb::Ok | mb::IconInformation);
    vPass->clear();
    vPass->setFocus();
}
