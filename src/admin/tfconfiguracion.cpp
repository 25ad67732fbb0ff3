/*
 * The configuration form over an EdicionConfiguracion: four tabs whose controls are wired to the
 * edit object and show its values. The first show runs Carga and then muestra; every show reloads
 * the exempt articles and the users. Lists and check boxes write into the edit object as they
 * change, while text fields are copied only by tomaCampos just before Guarda. Every fill done by
 * code blocks the control's signals, so showing a value never fires a handler back into the edit
 * object.
 */
#include "admin/tfconfiguracion.h"

#include "admin/modelo_precios_mostrados.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/lista_busqueda.h"
#include "comun/modelo_tabla_memoria.h"
#include "comun/tabla_memoria.h"
#include "comun/tflista.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fills a lookup list with its choices (ids as their values) and selects valor.
void llena(QComboBox* combo, const QList<OpcionConfiguracion>& opciones, const QString& valor)
{
    const QSignalBlocker bloqueo(combo);
    // Signals stay blocked while the list is cleared and refilled. If valor is not among the ids,
    // findData gives -1 and nothing is selected.
    combo->clear();
    for (const OpcionConfiguracion& o : opciones)
        combo->addItem(o.nombre, QString::number(o.id));
    combo->setCurrentIndex(combo->findData(valor));
}

QString valor(const QComboBox* combo, const QString& vacio)
{
    // With nothing selected, the caller's empty value is returned, for example kNinguno or
    // kSinSucursal.
    return combo->currentIndex() < 0 ? vacio : combo->currentData().toString();
}

// The notice while a long list loads, with its counter.
class AvisoCarga {
public:
    AvisoCarga(const QString& texto, QWidget* padre)
        : m_texto(texto)
        , m_aviso(texto, QString(), 0, 0, padre)
    {
        m_aviso.setWindowTitle(QStringLiteral("Configuración"));
        // There is no cancel button and no show delay, so the notice appears at once.
        // processEvents paints it before the blocking read, while user input stays excluded.
        m_aviso.setCancelButton(nullptr);
        m_aviso.setMinimumDuration(0);
        m_aviso.setWindowModality(Qt::WindowModal);
        QFont negrita = m_aviso.font();
        negrita.setBold(true);
        m_aviso.setFont(negrita);
        m_aviso.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    std::function<void(int)> contador()
    {
        // The counter points at this notice and must not be called after the AvisoCarga is
        // destroyed.
        return [this](int leidos) {
            // %L2 formats the count with the locale's digit grouping, for example 12345 as
            // "12,345".
            m_aviso.setLabelText(QStringLiteral("%1: %L2").arg(m_texto).arg(leidos));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }

private:
    QString m_texto;
    QProgressDialog m_aviso;
};

} // namespace

TfConfiguracion::TfConfiguracion(Sesion& sesion, QWidget* parent, std::function<QStringList()> puertos)
    : TMForm(parent)
    , m_sesion(sesion)
    , m_edicion(sesion, std::move(puertos))
{
    setWindowTitle(QStringLiteral("Configuración"));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(creaBarra());
    Paginas = new QTabWidget(this);
    Paginas->setDocumentMode(true);
    Paginas->addTab(creaPaginaOrdenes(), QStringLiteral("Órdenes de Ventas"));
    Paginas->addTab(creaPaginaGeneral(), QStringLiteral("Configuración General"));
    Paginas->addTab(creaPaginaCorreo(), QStringLiteral("Email remitente"));
    Paginas->addTab(creaPaginaArticulos(), QStringLiteral("Artículos exceptuados"));
    columna->addWidget(Paginas, 1);
    // Controls must exist before conecta wires them. aplicaEdicion then enables or disables them
    // to match bEdit.
    conecta();
    leeCuentaGuardada();
    aplicaEdicion();
}

void TfConfiguracion::conecta()
{
    connect(bEdit, &QAction::toggled, this, &TfConfiguracion::bEditClick);
    connect(bSave, &QAction::triggered, this, &TfConfiguracion::bSaveClick);
    connect(vUsuario, &QComboBox::currentIndexChanged, this, &TfConfiguracion::vUsuarioChange);
    connect(vCaja, &QComboBox::currentIndexChanged, this, &TfConfiguracion::vCajaChange);
    connect(vCajero, &QComboBox::currentIndexChanged, this,
            [this] { m_edicion.EligeCajero(valor(vCajero, EdicionConfiguracion::kNinguno)); });
    connect(vSucursal, &QComboBox::currentIndexChanged, this,
            [this] { m_edicion.EligeSucursal(valor(vSucursal, EdicionConfiguracion::kSinSucursal)); });
    connect(vAlmac, &QComboBox::currentIndexChanged, this,
            [this] { m_edicion.EligeAlmacen(valor(vAlmac, EdicionConfiguracion::kNinguno)); });
    connect(vPrecio1, &QComboBox::currentIndexChanged, this,
            [this] { m_edicion.Precio1 = valor(vPrecio1, EdicionConfiguracion::kNinguno).toInt(); });
    connect(vPrecios2, &QComboBox::currentIndexChanged, this,
            [this] { m_edicion.Precio2 = valor(vPrecios2, EdicionConfiguracion::kNinguno).toInt(); });
    connect(vPtoTorre, &QComboBox::currentIndexChanged, this, [this] { m_edicion.PtoCom = vPtoTorre->currentText(); });
    connect(chCajaDisplay, &QCheckBox::toggled, this, &TfConfiguracion::chCajaDisplayClick);
    for (auto i = cBanderas.cbegin(); i != cBanderas.cend(); ++i) {
        const QString clave = i.key();
        // The key is copied into the lambda, so each box reports its own flag.
        connect(i.value(), &QCheckBox::toggled, this, [this, clave](bool marcado) { BanderaClick(clave, marcado); });
    }
    connect(CBTipoCorreo, &QComboBox::currentIndexChanged, this, &TfConfiguracion::CBTipoCorreoChange);
    connect(btnGoogle, &QPushButton::clicked, this, &TfConfiguracion::btnGoogleClick);
    // Reacts to textEdited, not textChanged, so the setText below does not re-enter; the cursor is
    // put back after upper-casing.
    connect(edSerieC, &QLineEdit::textEdited, edSerieC, [this](const QString& texto) {
        const int cursor = edSerieC->cursorPosition();
        edSerieC->setText(texto.toUpper());
        edSerieC->setCursorPosition(cursor);
    });
    connect(bBuscaCliente, &QToolButton::clicked, this, &TfConfiguracion::bBuscaClienteClick);
    connect(bAddArt, &QPushButton::clicked, this, &TfConfiguracion::bAddArtClick);
    connect(bDelArt, &QPushButton::clicked, this, &TfConfiguracion::bDelArtClick);
}

void TfConfiguracion::showEvent(QShowEvent* evento)
{
    TMForm::showEvent(evento);
    // Re-evaluated on each show from the right bit in Acceso.
    bSave->setEnabled(Acceso & EdicionConfiguracion::kModificar);
    if (PrimeraVez) {
        PrimeraVez = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        EjecutaConAviso([this] { m_edicion.Carga(); });
        QApplication::restoreOverrideCursor();
        muestra();
        // Runs after muestra, because enabling the port list depends on the display box that
        // muestra just set.
        aplicaEdicion();
    }
    EjecutaConAviso([this] { m_edicion.CargaArticulos(); });
    // Not wrapped in EjecutaConAviso, so its errors go to whoever shows the form.
    m_edicion.CargaUsuarios();
    muestraUsuarios();
}

void TfConfiguracion::muestra()
{
    // The register, branch and warehouse lists must be filled before muestraValoresUsuario selects
    // values within them.
    llena(vCaja, m_edicion.cajas(), m_edicion.Caja());
    llena(vSucursal, m_edicion.sucursales(), m_edicion.Sucursal());
    llena(vAlmac, m_edicion.almacenes(), m_edicion.Almacen());
    muestraValoresUsuario();
    llena(vPrecio1, m_edicion.preciosEmpresa(), QString::number(m_edicion.Precio1));
    llena(vPrecios2, m_edicion.preciosEmpresa(), QString::number(m_edicion.Precio2));
    for (auto i = cBanderas.cbegin(); i != cBanderas.cend(); ++i) {
        const QSignalBlocker bloqueo(i.value());
        i.value()->setChecked(m_edicion.Bandera(i.key()));
    }
    edNombre->setText(m_edicion.NombreReporte);
    vCorreoRem->setText(m_edicion.CorreoRem);
    vPass->setText(m_edicion.Password);
    vHost->setText(m_edicion.Host);
    vPuerto->setText(m_edicion.Puerto);
    edSerieC->setText(m_edicion.SerieCliente);
    vClientes->setText(m_edicion.Cliente());
    m_modeloPrecios->recarga();
    {
        const QSignalBlocker bloqueo(vPtoTorre);
        vPtoTorre->clear();
        vPtoTorre->addItems(m_edicion.puertos());
        // A stored port that is not among this machine's ports leaves the list without a
        // selection.
        vPtoTorre->setCurrentIndex(vPtoTorre->findText(m_edicion.PtoCom));
    }
    {
        const QSignalBlocker bloqueo(chCajaDisplay);
        chCajaDisplay->setChecked(m_edicion.Display);
    }
    {
        const QSignalBlocker bloqueo(CBTipoCorreo);
        // Index 1 is the Google account type.
        CBTipoCorreo->setCurrentIndex(m_edicion.Google() ? 1 : 0);
    }
    const bool conIni = m_edicion.UsaOrdenesIni();
    // With Ordenes.ini, the values belong to the workstation, so the user selector is hidden.
    lUsuario->setVisible(!conIni);
    vUsuario->setVisible(!conIni);
}

void TfConfiguracion::muestraUsuarios()
{
    llena(vUsuario, m_edicion.usuarios(), QString());
    const QSignalBlocker bloqueo(vUsuario);
    // llena with an empty value leaves nothing selected. The user is then chosen by name with
    // signals blocked, so vUsuarioChange does not reload values already loaded.
    vUsuario->setCurrentIndex(vUsuario->findText(m_edicion.Usuario()));
}

void TfConfiguracion::muestraValoresUsuario()
{
    {
        const QSignalBlocker bloqueo(vCaja);
        // Blocked so vCajaChange does not reload the cashiers; the cashier list is refilled from
        // the edit object instead.
        vCaja->setCurrentIndex(vCaja->findData(m_edicion.Caja()));
    }
    llena(vCajero, m_edicion.cajeros(), m_edicion.Cajero());
    {
        const QSignalBlocker bloqueo(vSucursal);
        vSucursal->setCurrentIndex(vSucursal->findData(m_edicion.Sucursal()));
    }
    const QSignalBlocker bloqueo(vAlmac);
    vAlmac->setCurrentIndex(vAlmac->findData(m_edicion.Almacen()));
}

void TfConfiguracion::aplicaEdicion()
{
    const bool edicion = bEdit->isChecked();
    const QList<QComboBox*> listas{vPrecio1, vPrecios2, vUsuario, vCaja, vCajero, vAlmac, vSucursal, CBTipoCorreo};
    for (QComboBox* c : listas)
        c->setEnabled(edicion);
    for (QCheckBox* c : std::as_const(cBanderas))
        c->setEnabled(edicion);
    chCajaDisplay->setEnabled(edicion);
    // The port list needs both edit mode and a checked display box.
    vPtoTorre->setEnabled(edicion && chCajaDisplay->isChecked());
    for (QLineEdit* e : {edSerieC, edNombre, vCorreoRem})
        e->setReadOnly(!edicion);
    bBuscaCliente->setEnabled(edicion);
    bAddArt->setEnabled(edicion);
    bDelArt->setEnabled(edicion);
    m_modeloPrecios->setEditable(edicion);
    gPrecios->setEditTriggers(edicion ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // The mail fields depend on the account type too, so muestraTipoCorreo sets them.
    muestraTipoCorreo();
}

void TfConfiguracion::muestraTipoCorreo()
{
    const bool normal = !m_edicion.Google();
    btnGoogle->setEnabled(!normal);
    // A Google account disables the password, host and port and enables btnGoogle; any other type
    // does the opposite.
    for (QLineEdit* e : {vPass, vHost, vPuerto}) {
        e->setEnabled(normal);
        e->setReadOnly(!bEdit->isChecked());
    }
}

void TfConfiguracion::tomaCampos()
{
    // Text fields reach the edit object only here, so any save must call this first.
    m_edicion.SerieCliente = edSerieC->text();
    m_edicion.NombreReporte = edNombre->text();
    m_edicion.CorreoRem = vCorreoRem->text();
    m_edicion.Password = vPass->text();
    m_edicion.Host = vHost->text();
    m_edicion.Puerto = vPuerto->text();
}

void TfConfiguracion::enfoca(CampoConfiguracion campo)
{
    using C = CampoConfiguracion;
    QWidget* control = nullptr;
    switch (campo) {
    case C::Ninguno:
        // Ninguno returns before control is used; every other value sets it.
        return;
    case C::Caja:
        control = vCaja;
        break;
    case C::Cajero:
        control = vCajero;
        break;
    case C::Precio1:
        control = vPrecio1;
        break;
    case C::Sucursal:
        control = vSucursal;
        break;
    case C::Precio2:
        control = vPrecios2;
        break;
    case C::PtoCom:
        control = vPtoTorre;
        break;
    case C::NombreReporte:
        control = edNombre;
        break;
    case C::CorreoRem:
        control = vCorreoRem;
        break;
    case C::Password:
        control = vPass;
        break;
    case C::Host:
        control = vHost;
        break;
    case C::Puerto:
        control = vPuerto;
        break;
    }
    // Switches to the tab holding the refused control so the user can see it.
    for (int i = 0; i < Paginas->count(); ++i) {
        if (Paginas->widget(i)->isAncestorOf(control))
            Paginas->setCurrentIndex(i);
    }
    control->setFocus();
}

void TfConfiguracion::bEditClick(bool pulsado)
{
    if (!pulsado) {
        // Once editing, the window stays in edit mode until it closes.
        const QSignalBlocker bloqueo(bEdit);
        // Blocked so restoring the check does not call bEditClick again.
        bEdit->setChecked(true);
        return;
    }
    aplicaEdicion();
}

void TfConfiguracion::bSaveClick()
{
    // Outside edit mode, Save only closes the window.
    if (!bEdit->isChecked()) {
        close();
        return;
    }
    Paginas->setCurrentIndex(0);
    tomaCampos();
    bool guardado = false;
    CampoConfiguracion foco = CampoConfiguracion::Ninguno;
    // If Guarda throws and EjecutaConAviso handles it, guardado stays false and foco stays
    // Ninguno, so the window stays open and nothing takes focus.
    EjecutaConAviso([&] { guardado = m_edicion.Guarda(&foco); });
    if (guardado)
        close();
    else
        enfoca(foco);
}

void TfConfiguracion::vUsuarioChange()
{
    // With no user selected, nothing is loaded.
    if (vUsuario->currentIndex() < 0)
        return;
    m_edicion.EligeUsuario(vUsuario->currentText());
    muestraValoresUsuario();
}

void TfConfiguracion::vCajaChange()
{
    EjecutaConAviso([this] { m_edicion.EligeCaja(valor(vCaja, EdicionConfiguracion::kNinguno)); });
    // The cashier list is refilled even when EligeCaja failed, showing whatever cashiers the edit
    // object holds.
    llena(vCajero, m_edicion.cajeros(), m_edicion.Cajero());
}

void TfConfiguracion::chCajaDisplayClick(bool marcado)
{
    m_edicion.CambiaDisplay(marcado);
    vPtoTorre->setEnabled(marcado && bEdit->isChecked());
}

void TfConfiguracion::BanderaClick(const QString& clave, bool marcado)
{
    if (m_edicion.CambiaBandera(clave, marcado))
        return;
    // A refused flag has its box unchecked again with signals blocked, so BanderaClick is not
    // re-entered.
    const QSignalBlocker bloqueo(cBanderas.value(clave));
    cBanderas.value(clave)->setChecked(false);
}

void TfConfiguracion::CBTipoCorreoChange()
{
    m_edicion.CambiaTipoCorreo(CBTipoCorreo->currentIndex() == 1);
    // CambiaTipoCorreo may change the password, host and port, so they are shown again.
    vPass->setText(m_edicion.Password);
    vHost->setText(m_edicion.Host);
    vPuerto->setText(m_edicion.Puerto);
    muestraTipoCorreo();
}

void TfConfiguracion::bBuscaClienteClick()
{
    // The table belongs to m_edicion. The notice's scope ends before the list opens, which closes
    // the progress dialog first.
    TablaMemoria* clientes = nullptr;
    {
        AvisoCarga aviso(QStringLiteral("Cargando clientes"), this);
        if (!EjecutaConAviso([&] { clientes = &m_edicion.Clientes(aviso.contador()); }))
            return;
    }
    ColumnasLista = QStringList{QStringLiteral("clave,,&Clave,55"), QStringLiteral("nombre,,&Nombre,400"),
                                QStringLiteral("rfc,,&RFC,150")};
    // Any result other than 1 means no customer was chosen.
    if (ListaMemoria(*clientes, QStringLiteral("Listado de clientes")) != 1)
        return;
    m_edicion.EligeCliente(clientes->valorActual(QStringLiteral("id")).toInt(),
                           clientes->valorActual(QStringLiteral("clave")).toString(),
                           clientes->valorActual(QStringLiteral("nombre")).toString());
    vClientes->setText(m_edicion.Cliente());
}

void TfConfiguracion::bAddArtClick()
{
    std::unique_ptr<TablaMemoria> articulos;
    {
        AvisoCarga aviso(QStringLiteral("Cargando artículos"), this);
        if (!EjecutaConAviso([&] { articulos = m_edicion.ArticulosParaElegir(aviso.contador()); }))
            return;
    }
    ColumnasLista = QStringList{QStringLiteral("Nombre,,&Nombre,500")};
    if (ListaMemoria(*articulos, QStringLiteral("Seleccione un artículo")) != 1)
        return;
    m_edicion.AgregaArticulo(ResultadoClave.toInt(), articulos->valorActual(QStringLiteral("Nombre")).toString());
}

void TfConfiguracion::bDelArtClick()
{
    const QModelIndex actual = gArticulos->currentIndex();
    // With no current row, row 0 is passed.
    m_edicion.QuitaArticulo(actual.isValid() ? actual.row() : 0);
}
