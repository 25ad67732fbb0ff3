/*
 * Builds the main window with its ribbon above the module area, and runs the login once, the first
 * time the window is shown. The constructor registers the module windows with the Despachador and
 * creates ribbon actions whose Tag property is the module number; triggering one checks the
 * database and asks the dispatcher to open that module. After the presentation window,
 * PrimeraActivacion runs Acceso, then reads the user record, offers unsaved documents and greets
 * on the pole display. HabilitaCinta sets each module button from its registration and the
 * session's rights.
 */
#include "app/tfmain.h"

#include "admin/tfconfiguracion.h"
#include "admin/tfmodseguridad.h"
#include "admin/tfsis_diseno.h"
#include "app/area_modulos.h"
#include "app/cinta.h"
#include "app/despachador.h"
#include "app/documentos_sin_guardar.h"
#include "app/dibujos.h"
#include "app/inicio_sesion.h"
#include "app/panel_fondo.h"
#include "app/tfpresentacion.h"
#include "catalogs/tfprecios.h"
#include "lists/tflista_cotizaciones.h"
#include "lists/tflista_ordenesvta.h"
#include "lists/tfov_lista.h"
#include "comun/ejecuta_con_aviso.h"
#include "shell/esquema.h"
#include "shell/sesion.h"
#include "shell/tfconecta.h"
#include "shell/tfdbscript.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Órdenes Quilvas");
// Added to the tooltip of a button whose module has no registered window.
const QString kProximaVersion = QStringLiteral("Disponible en una próxima versión");

} // namespace

TfMain::TfMain(Sesion& sesion, QWidget* parent)
    : QMainWindow(parent)
    , m_sesion(sesion)
{
    setWindowTitle(kTitulo);
    auto* central = new QWidget(this);
    m_cinta = new Cinta(central);
    m_area = new AreaModulos(central);
    auto* columna = new QVBoxLayout(central);
    columna->setContentsMargins(0, 2, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(m_cinta);
    columna->addWidget(m_area, 1);
    setCentralWidget(central);
    resize(1024, 700);

    // Made after the area, which it keeps by reference.
    m_despachador = std::make_unique<Despachador>(m_sesion, *m_area);
    // Each module window registers here as it is built.
    m_despachador->RegistraModulo(2, ClaseVentana::de<TfModSeguridad>(m_sesion), true);
    m_despachador->RegistraModulo(9, ClaseVentana::de<Tfov_lista>(m_sesion));
    m_despachador->RegistraModulo(10, ClaseVentana::de<TfConfiguracion>(m_sesion));
    m_despachador->RegistraModulo(20, ClaseVentana::de<TfPrecios>(m_sesion));
    m_despachador->RegistraModulo(30, ClaseVentana::de<TfLista_ordenesvta>(m_sesion));
    m_despachador->RegistraModulo(31, ClaseVentana::de<TfLista_cotizaciones>(m_sesion));
    CreaCinta();
    HabilitaCinta();
    // Code that holds the session can end the program with exit code 1 through this.
    m_sesion.terminaAplicacion = [this] { Termina(1); };
}

TfMain::~TfMain()
{
    // Module windows may call the dispatcher while they are freed.
    delete m_area;
    m_area = nullptr;
}

QAction* TfMain::CreaAccionModulo(const QString& texto, int Tag)
{
    auto* accion = new QAction(texto, this);
    // HabilitaCinta reads this Tag back to find the module's rights; only actions made here are in
    // m_accionesModulo.
    accion->setProperty("Tag", Tag);
    m_accionesModulo << accion;
    connect(accion, &QAction::triggered, this, [this, Tag] { NavegaMod(Tag); });
    return accion;
}

void TfMain::CreaCinta()
{
    acPedidos = CreaAccionModulo(QStringLiteral("Órdenes de venta"), 30);
    acPedidos->setIcon(IconoDibujo(Dibujo::Ordenes));
    acCotiz = CreaAccionModulo(QStringLiteral("Cotizaciones"), 31);
    acCotiz->setIcon(IconoDibujo(Dibujo::Cotizaciones));
    AcPrecios = CreaAccionModulo(QStringLiteral("Precios en cascada"), 20);
    AcPrecios->setIcon(IconoDibujo(Dibujo::Cascada));
    aSisPermisos = CreaAccionModulo(QStringLiteral("Permisos"), 2);
    aSisPermisos->setIcon(IconoDibujo(Dibujo::Permisos));
    acOVConfig = CreaAccionModulo(QStringLiteral("Configuración"), 10);
    acOVConfig->setIcon(IconoDibujo(Dibujo::Configuracion));

    // The menu design window: its button is hidden and its action has no
    // key, so only a trigger of the action itself opens it.
    aSisPermisosDes = new QAction(IconoDibujo(Dibujo::Diseno), QStringLiteral("Diseño"), this);
    aSisPermisosDes->setProperty("Tag", 2);
    aSisPermisosDes->setEnabled(false);
    aSisPermisosDes->setVisible(false);
    connect(aSisPermisosDes, &QAction::triggered, this, &TfMain::AbreDiseno);

    acActualizaDB = new QAction(IconoDibujo(Dibujo::BaseDatos), QStringLiteral("Base de datos"), this);
    // Not in m_accionesModulo, so HabilitaCinta never touches it; only Acceso enables it.
    acActualizaDB->setProperty("Tag", 0);
    acActualizaDB->setEnabled(false);
    connect(acActualizaDB, &QAction::triggered, this, &TfMain::AbreDBScript);
    acAcercaDe = new QAction(IconoDibujo(Dibujo::AcercaDe), QStringLiteral("Acerca de"), this);
    connect(acAcercaDe, &QAction::triggered, this, &TfMain::AcercaDe);
    aSisSalir = new QAction(IconoDibujo(Dibujo::Salir), QStringLiteral("&Salir"), this);
    // Closing runs closeEvent, which sends the closing text to the pole display.
    connect(aSisSalir, &QAction::triggered, this, &QWidget::close);

    // Letters given here become Alt key tips through Cinta.
    QWidget* ordenes = m_cinta->AgregaPestana(QStringLiteral("Órdenes"), QLatin1Char('P'));
    QWidget* ventas = m_cinta->AgregaGrupo(ordenes, QStringLiteral("Ventas"));
    m_cinta->AgregaBoton(ventas, acPedidos, QLatin1Char('O'));
    m_cinta->AgregaBoton(ventas, acCotiz);

    QWidget* catalogos = m_cinta->AgregaPestana(QStringLiteral("Catálogos"));
    m_cinta->AgregaBoton(m_cinta->AgregaGrupo(catalogos, QStringLiteral("Catálogos")), AcPrecios);

    QWidget* sistema = m_cinta->AgregaPestana(QStringLiteral("Sistema"), QLatin1Char('S'));
    QWidget* seguridad = m_cinta->AgregaGrupo(sistema, QStringLiteral("Seguridad"));
    m_cinta->AgregaBoton(seguridad, aSisPermisosDes, QLatin1Char('D'));
    m_cinta->AgregaBoton(seguridad, aSisPermisos);
    QWidget* grupoSistema = m_cinta->AgregaGrupo(sistema, QStringLiteral("Sistema"));
    m_cinta->AgregaBoton(grupoSistema, acActualizaDB);
    m_cinta->AgregaBoton(grupoSistema, acOVConfig);
    m_cinta->AgregaBoton(grupoSistema, acAcercaDe);

    // Salir sits in the top right corner of the tab bar rather than in any group.
    auto* salir = new QToolButton(m_cinta);
    salir->setDefaultAction(aSisSalir);
    salir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    salir->setAutoRaise(true);
    m_cinta->setCornerWidget(salir, Qt::TopRightCorner);
}

void TfMain::HabilitaCinta()
{
    const bool conUsuario = !m_sesion.Usuario.isEmpty();
    for (QAction* accion : std::as_const(m_accionesModulo)) {
        const int tag = accion->property("Tag").toInt();
        const bool disponible = m_despachador->Disponible(tag);
        // Before a login the buttons keep their design state.
        const bool permitido = !conUsuario || (tag >= 0 && tag < kModulos && m_sesion.AccesoModulos[size_t(tag)] != 0);
        // With a user logged in, a module needs a nonzero mask: tag 20 with AccesoModulos[20] at 0
        // is disabled even though it is registered, and an unregistered tag is disabled whatever
        // the rights, with the next version note added.
        accion->setEnabled(disponible && permitido);
        accion->setToolTip(disponible ? accion->iconText() : accion->iconText() + QLatin1Char('\n') + kProximaVersion);
    }
    // The design action follows the rights of module 2, the permissions window.
    aSisPermisosDes->setEnabled(conUsuario && m_sesion.AccesoModulos[2] != 0);
    aSisPermisosDes->setToolTip(aSisPermisosDes->iconText());
}

void TfMain::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    // PrimeraActivacion calls show again; FirstTime and m_enAcceso keep that call, and any other
    // show, from starting a second login.
    if (!FirstTime || m_enAcceso)
        return;
    m_enAcceso = true;
    // Deferred until control returns to the event loop, after showEvent has finished.
    QTimer::singleShot(0, this, [this] {
        TfPresentacion presentacion(0, this);
        presentacion.exec();
        m_cinta->setCurrentIndex(0);
        EjecutaConAviso([this] { PrimeraActivacion(); });
    });
}

void TfMain::PrimeraActivacion()
{
    // Cleared first, so later shows skip the login.
    FirstTime = false;
    QTimer::singleShot(50, this, [this] { showMaximized(); }); // tStart
    const bool dentro = Acceso();
    // Termina ran during Acceso and the window is closing, so nothing else starts.
    if (m_terminada)
        return;
    if (dentro) {
        setWindowTitle(m_sesion.Usuario + QStringLiteral(" - ") + m_sesion.NomEmp);
        show();
        raise();
        activateWindow();
        EjecutaConAviso([this] { LeeDatosUsuario(m_sesion); });
        // Once the main window is up: what a run that ended badly left unsaved.
        QTimer::singleShot(100, this, [this] {
            EjecutaConAviso([this] { OfreceDocumentosSinGuardar(m_sesion, *m_despachador); });
        });
    }
    // Runs whether or not the login succeeded, as long as the program is not ending.
    EjecutaConAviso([this] {
        const QString puerto = PuertoDisplay(m_sesion);
        if (!puerto.isEmpty() && m_comPort.abre(puerto))
            m_comPort.escribeSaludo();
    });
    // Removes every override cursor left stacked by the steps above, however many were set.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    m_enAcceso = false;
}

bool TfMain::Acceso()
{
    QString userid;
    {
        // Scoped so that the connection dialog is destroyed before the user is prepared.
        TfConecta conecta(m_sesion, this);
        if (conecta.exec() != QDialog::Accepted) {
            // Cancelling ends the program with exit code 0.
            Termina(0);
            return false;
        }
        userid = conecta.userid();
    }
    acActualizaDB->setEnabled(false);
    ResultadoAcceso resultado = ResultadoAcceso::Rechazado;
    // If PreparaUsuario throws, nobody stays logged in and every right is cleared.
    if (!EjecutaConAviso([&] { resultado = PreparaUsuario(m_sesion, userid); })) {
        m_sesion.Usuario.clear();
        m_sesion.AccesoModulos.fill(0);
        return false;
    }
    switch (resultado) {
    case ResultadoAcceso::Terminar:
        Termina(1);
        return false;
    case ResultadoAcceso::Rechazado:
        return false;
    // Only SYSDBA reaches this case; the update window opens at once, and the login goes on after
    // it closes.
    case ResultadoAcceso::ActualizarEsquema:
        acActualizaDB->setEnabled(true);
        AbreDBScript();
        break;
    case ResultadoAcceso::Listo:
        // On a current schema, the update action stays available to SYSDBA alone.
        acActualizaDB->setEnabled(m_sesion.esSysdba());
        break;
    }
    // A failed read still leaves a name to paint.
    if (!EjecutaConAviso([this] { m_sesion.NomEmp = LeeNombreEmpresa(m_sesion); }))
        m_sesion.NomEmp = kEmpresaPorOmision;
    m_area->pParent->setNomEmp(m_sesion.NomEmp);
    HabilitaCinta();
    return true;
}

void TfMain::NavegaMod(int Tag)
{
    EjecutaConAviso([this, Tag] {
        // The database is checked again before each module opens; a false result opens nothing.
        if (VerificaBaseDatos(m_sesion, false))
            m_despachador->AbreModulo(Tag, QString());
    });
}

void TfMain::AbreDBScript()
{
    TfDBScript actualiza(m_sesion, this);
    actualiza.exec();
}

void TfMain::AbreDiseno()
{
    // Opened directly, without the dispatcher's registry or access check; MuestraModal frees it
    // when it closes.
    auto* diseno = new Tfsis_diseno(m_sesion);
    diseno->Tag = 10;
    MuestraModal(diseno);
}

void TfMain::AcercaDe()
{
    TfPresentacion acerca(1, this);
    acerca.exec();
}

void TfMain::Termina(int codigo)
{
    // Set before closing so that PrimeraActivacion stops after Acceso returns.
    m_terminada = true;
    // Closing the last window ends the program; a failure also sets the exit code.
    close();
    if (codigo != 0)
        QCoreApplication::exit(codigo);
}

void TfMain::closeEvent(QCloseEvent* evento)
{
    // The pole display gets its closing text before the window closes, whether the user or Termina
    // closed it.
    m_comPort.escribeCierre();
    QMainWindow::closeEvent(evento);
}
