#include "capture/tfov_detalle.h"

#include "capture/captura.h"
#include "capture/delegado_detalle.h"
#include "capture/modelo_detalle.h"
#include "capture/tfodc_nota.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/formato_numerico.h"
#include "comun/lista_busqueda.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "comun/tflista.h"
#include "shell/display_cliente.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kAltoFila = 24;

const QString kProximaVersion = QStringLiteral("Disponible en una próxima versión: ");

int anchoColumna(ColumnaDetalle columna)
{
    switch (columna) {
    case ColumnaDetalle::Clave:
        return 120;
    case ColumnaDetalle::Articulo:
        return 330;
    case ColumnaDetalle::Unidad:
        return 80;
    case ColumnaDetalle::Descuento:
        return 80;
    case ColumnaDetalle::Precio:
    case ColumnaDetalle::Importe:
        return 105;
    case ColumnaDetalle::Cantidad:
    case ColumnaDetalle::Existencia:
        break;
    }
    return 85;
}

bool esEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// A button whose work arrives with a later version: present, disabled, and saying what it will do.
void pendiente(QAction* boton, const QString& trabajo)
{
    boton->setEnabled(false);
    boton->setToolTip(kProximaVersion + trabajo);
}

// Presses an enabled button; a disabled one lets the key go on.
bool pulsa(QAction* boton)
{
    if (!boton->isEnabled())
        return false;
    boton->trigger();
    return true;
}

QLineEdit* soloLectura(QWidget* padre)
{
    auto* campo = new QLineEdit(padre);
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::ClickFocus);
    return campo;
}

} // namespace

Tfov_detalle::Tfov_detalle(Sesion& sesion, const ContextoCaptura& contexto, QWidget* parent)
    : TMForm(parent)
    , m_sesion(sesion)
    , m_captura(std::make_unique<Captura>(sesion, contexto))
{
    setWindowTitle(contexto.Cotizacion ? QStringLiteral("Cotización") : QStringLiteral("Órdenes de venta"));
    m_modelo = new ModeloDetalle(*m_captura, this);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(creaBarra());
    columna->addWidget(creaEncabezado());
    creaGrid();
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(8, 4, 8, 0);
    cuerpo->addWidget(cxGridDB, 1);
    columna->addLayout(cuerpo, 1);
    columna->addWidget(creaPie());
    resize(1024, 640);

    connect(m_captura.get(), &Captura::encabezadoCambiado, this, &Tfov_detalle::muestraEncabezado);
    connect(m_captura.get(), &Captura::totalesCambiados, this, &Tfov_detalle::muestraTotales);
    connect(m_captura.get(), &Captura::modoEdicionCambiado, this, &Tfov_detalle::aplicaModo);
    connect(m_captura.get(), &Captura::focoSolicitado, this, &Tfov_detalle::enfoca);
    DetalleCaptura& detalle = m_captura->mDetalle();
    connect(&detalle, &DetalleCaptura::filaActualCambiada, this, [this](int fila) {
        if (!m_siguiendoRejilla && fila >= 0 && filaActual() != fila)
            cxGridDB->setCurrentIndex(m_modelo->index(fila, qMax(0, cxGridDB->currentIndex().column())));
        muestraLinea();
    });
    connect(&detalle, &DetalleCaptura::lineaCambiada, this, [this](int fila) {
        if (fila == m_captura->mDetalle().filaActual())
            muestraLinea();
    });

    aplicaModo(false);
    muestraEncabezado();
    muestraTotales();
    // The window's keys are seen before its controls get them.
    qApp->installEventFilter(this);
}

Tfov_detalle::~Tfov_detalle()
{
    qApp->removeEventFilter(this);
    saludoDisplay();
}

QToolBar* Tfov_detalle::creaBarra()
{
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setIconSize(QSize(24, 24));
    const auto boton = [&](QStyle::StandardPixmap icono, const QString& texto, const QString& ayuda) {
        QAction* accion = barra->addAction(style()->standardIcon(icono), texto);
        accion->setToolTip(ayuda);
        return accion;
    };
    bSave = boton(QStyle::SP_DialogSaveButton, QStringLiteral("&Guardar y cerrar"), {});
    bSaveNew = boton(QStyle::SP_DialogApplyButton, QStringLiteral("G&uardar y nuevo"), {});
    bSaveDoc = boton(QStyle::SP_FileDialogDetailedView, QStringLiteral("Cotización"), {});
    bCotizar = boton(QStyle::SP_FileDialogContentsView, QStringLiteral("Cotizaciones"), {});
    bBuscarDocumento = boton(QStyle::SP_FileDialogListView, QStringLiteral("Buscar Documento"), {});
    barra->addSeparator();
    bNuevo = boton(QStyle::SP_FileIcon, QStringLiteral("Nuevo"), QStringLiteral("Nuevo documento (Ctrl+N)"));
    bPrint = boton(QStyle::SP_DriveFDIcon, QStringLiteral("Imprimir"), {});
    bMail = boton(QStyle::SP_DirLinkIcon, QStringLiteral("Correo"), {});
    bEdit = boton(QStyle::SP_FileDialogStart, QStringLiteral("Editar"), QStringLiteral("Modificar el documento (Ctrl+M)"));
    bEdit->setCheckable(true);
    barra->addSeparator();
    bUp = boton(QStyle::SP_ArrowUp, QStringLiteral("Arriba"), {});
    bDown = boton(QStyle::SP_ArrowDown, QStringLiteral("Abajo"), {});
    barra->addSeparator();
    bVend = boton(QStyle::SP_DirHomeIcon, QStringLiteral("Vendedor"), {});
    bLista = boton(QStyle::SP_FileDialogListView, QStringLiteral("Artículos"), {});
    dxBarButton1 = boton(QStyle::SP_DriveHDIcon, QStringLiteral("Existencias"),
                         QStringLiteral("Existencias del artículo por almacén (F9)"));

    pendiente(bSave, QStringLiteral("guardar el documento y cerrar (F11) llega con el guardado de órdenes."));
    pendiente(bSaveNew, QStringLiteral("guardar y empezar otro documento (F12) llega con el guardado de órdenes."));
    pendiente(bSaveDoc, QStringLiteral("guardar la orden como cotización llega con las cotizaciones."));
    pendiente(bCotizar, QStringLiteral("cargar una cotización llega con las cotizaciones."));
    pendiente(bBuscarDocumento, QStringLiteral("importar las partidas de otro documento llega con la búsqueda de documentos."));
    pendiente(bPrint, QStringLiteral("imprimir el documento llega con los formatos de impresión."));
    pendiente(bMail, QStringLiteral("enviar el documento por correo llega con el envío de correos."));
    pendiente(bUp, QStringLiteral("ir al documento anterior (Ctrl+Mayús+Arriba) llega con la reapertura de órdenes."));
    pendiente(bDown, QStringLiteral("ir al documento siguiente (Ctrl+Mayús+Abajo) llega con la reapertura de órdenes."));
    pendiente(bVend, QStringLiteral("elegir el vendedor (F2) llega con los vendedores del documento."));
    pendiente(bLista, QStringLiteral("la lista de artículos (F4, Esc) llega con el catálogo de artículos."));

    connect(bNuevo, &QAction::triggered, this, &Tfov_detalle::bNuevoClick);
    connect(bEdit, &QAction::triggered, this, &Tfov_detalle::bEditClick);
    connect(dxBarButton1, &QAction::triggered, this, &Tfov_detalle::Existencias);
    return barra;
}

QWidget* Tfov_detalle::creaEncabezado()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("encabezado"));
    panel->setStyleSheet(QStringLiteral("#encabezado { background: #eef2f7; border-bottom: 1px solid #c5cdd8; }"));

    vFolio = soloLectura(panel);
    vFecha = soloLectura(panel);
    vFolio->setMaximumWidth(140);
    vFecha->setMaximumWidth(110);
    vCliente = soloLectura(panel);
    vCliente->setPlaceholderText(QStringLiteral("F3 para buscar un cliente"));
    bCliente = vCliente->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    bCliente->setToolTip(QStringLiteral("Buscar un cliente (F3)"));
    bEditCte = new QToolButton(panel);
    bEditCte->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    bEditCte->setEnabled(false);
    bEditCte->setToolTip(kProximaVersion + QStringLiteral("modificar o agregar clientes llega con el catálogo de clientes."));
    vRFC = soloLectura(panel);
    vRFC->setMaximumWidth(160);
    vPlazo = new QComboBox(panel);
    vPlazo->setMinimumWidth(240);
    vObs = new QLineEdit(panel);
    vObs->setMaxLength(50);
    lbVend = new QLabel(panel);
    vCajero = new QLabel(m_captura->contexto().vCajero, panel);
    vCaja = new QLabel(m_captura->contexto().vCaja, panel);
    vAlmacen = new QLabel(m_captura->contexto().vAlmacen, panel);

    const auto etiqueta = [panel](const QString& texto, QWidget* campo) {
        auto* e = new QLabel(texto, panel);
        e->setBuddy(campo);
        return e;
    };
    auto* rejilla = new QGridLayout(panel);
    rejilla->setContentsMargins(10, 8, 10, 8);
    rejilla->setHorizontalSpacing(8);
    rejilla->setVerticalSpacing(6);
    rejilla->addWidget(etiqueta(QStringLiteral("Folio:"), vFolio), 0, 0);
    rejilla->addWidget(vFolio, 0, 1);
    rejilla->addWidget(etiqueta(QStringLiteral("Fecha:"), vFecha), 0, 2);
    rejilla->addWidget(vFecha, 0, 3);
    rejilla->addWidget(etiqueta(QStringLiteral("&Cliente:"), vCliente), 1, 0);
    auto* cliente = new QHBoxLayout;
    cliente->setSpacing(2);
    cliente->addWidget(vCliente, 1);
    cliente->addWidget(bEditCte);
    rejilla->addLayout(cliente, 1, 1, 1, 3);
    rejilla->addWidget(etiqueta(QStringLiteral("RFC:"), vRFC), 1, 4);
    rejilla->addWidget(vRFC, 1, 5);
    rejilla->addWidget(etiqueta(QStringLiteral("Cond. de &pago:"), vPlazo), 2, 0);
    rejilla->addWidget(vPlazo, 2, 1, 1, 3);
    rejilla->addWidget(etiqueta(QStringLiteral("&Referencia:"), vObs), 2, 4);
    rejilla->addWidget(vObs, 2, 5);
    auto* caja = new QVBoxLayout;
    caja->setSpacing(2);
    for (QLabel* dato : {vCaja, vCajero, vAlmacen, lbVend}) {
        dato->setStyleSheet(QStringLiteral("color: #34495e;"));
        caja->addWidget(dato);
    }
    rejilla->addLayout(caja, 0, 6, 3, 1, Qt::AlignRight | Qt::AlignTop);
    rejilla->setColumnStretch(3, 1);
    rejilla->setColumnStretch(5, 1);
    rejilla->setColumnMinimumWidth(6, 200);

    connect(bCliente, &QAction::triggered, this, &Tfov_detalle::BuscaCliente);
    connect(vPlazo, &QComboBox::activated, this, &Tfov_detalle::vPlazoClick);
    connect(vObs, &QLineEdit::textEdited, this, [this](const QString& texto) {
        m_captura->encabezado().Obs = texto;
        totalDisplay();
    });
    return panel;
}

void Tfov_detalle::creaGrid()
{
    cxGridDB = new QTableView(this);
    cxGridDB->setModel(m_modelo);
    m_delegado = new DelegadoDetalle(*m_modelo, this);
    cxGridDB->setItemDelegate(m_delegado);
    cxGridDB->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGridDB->setSelectionBehavior(QAbstractItemView::SelectItems);
    cxGridDB->setAlternatingRowColors(true);
    cxGridDB->verticalHeader()->hide();
    cxGridDB->verticalHeader()->setDefaultSectionSize(kAltoFila);
    cxGridDB->horizontalHeader()->setHighlightSections(false);
    cxGridDB->horizontalHeader()->setSectionResizeMode(m_modelo->columnaDe(ColumnaDetalle::Articulo), QHeaderView::Stretch);
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        cxGridDB->setColumnWidth(c, anchoColumna(m_modelo->columna(c)));

    // The grid's pop-up menu; its keys are handled with the window's.
    cxGridDB->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* modificaCliente = new QAction(QStringLiteral("&Modificar los datos del cliente\tCtrl+Mayús+M"), cxGridDB);
    auto* agregaCliente = new QAction(QStringLiteral("&Agregar un cliente nuevo\tCtrl+Mayús+C"), cxGridDB);
    pendiente(modificaCliente, QStringLiteral("llega con el catálogo de clientes."));
    pendiente(agregaCliente, QStringLiteral("llega con el catálogo de clientes."));
    auto* notas = new QAction(QStringLiteral("&Notas adicionales del artículo\tCtrl+A"), cxGridDB);
    cxGridDB->addActions({modificaCliente, agregaCliente, notas});

    connect(notas, &QAction::triggered, this, &Tfov_detalle::Notas);
    connect(m_delegado, &DelegadoDetalle::enterConfirmado, this, &Tfov_detalle::GridEnter);
    connect(cxGridDB->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tfov_detalle::rejillaMovida);
}

QWidget* Tfov_detalle::creaPie()
{
    auto* pie = new QFrame(this);
    pie->setObjectName(QStringLiteral("pie"));
    pie->setStyleSheet(QStringLiteral("#pie { background: #eef2f7; border-top: 1px solid #c5cdd8; }"));
    lExiste = new QLabel(pie);
    lprecio = new QLabel(pie);
    vPartidas = new QLabel(pie);
    vTotal = new QLabel(pie);
    vTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vTotal->setMinimumWidth(220);
    vTotal->setStyleSheet(QStringLiteral("background: #1f2d3d; color: #7CFC9A; font-size: 26px; font-weight: bold;"
                                         " padding: 4px 12px; border-radius: 3px;"));
    auto* titulo = new QLabel(QStringLiteral("TOTAL $"), pie);
    titulo->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #1f2d3d;"));

    auto* datos = new QVBoxLayout;
    datos->setSpacing(2);
    datos->addWidget(lExiste);
    datos->addWidget(lprecio);
    datos->addWidget(vPartidas);
    auto* fila = new QHBoxLayout(pie);
    fila->setContentsMargins(10, 6, 10, 6);
    fila->addLayout(datos, 1);
    fila->addWidget(titulo);
    fila->addWidget(vTotal);
    return pie;
}

void Tfov_detalle::showEvent(QShowEvent* evento)
{
    TMForm::showEvent(evento);
    if (evento->spontaneous()) // brought back from the task bar, not shown anew
        return;
    EjecutaConAviso([this] { m_captura->muestra(); });
    Acceso = m_captura->Acceso();
    habilitaBotones();
    aplicaModo(m_captura->modoEdicion());
    muestraEncabezado();
    if (m_captura->contexto().NuevoD)
        saludoDisplay();
}

void Tfov_detalle::habilitaBotones()
{
    const ContextoCaptura& c = m_captura->contexto();
    bNuevo->setEnabled(m_captura->tieneAcceso(Captura::kNuevo));
    bEdit->setEnabled(m_captura->tieneAcceso(Captura::kEditar));
    bSaveDoc->setVisible(c.EsOV && !c.Cotizacion);
}

void Tfov_detalle::aplicaModo(bool edicion)
{
    vCliente->setEnabled(edicion);
    bCliente->setEnabled(edicion);
    vPlazo->setEnabled(edicion);
    vObs->setReadOnly(!edicion);
    cxGridDB->setEditTriggers(edicion ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                            | QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    const QSignalBlocker bloqueo(bEdit);
    bEdit->setChecked(edicion && bEdit->isEnabled());
}

void Tfov_detalle::muestraEncabezado()
{
    const EncabezadoCaptura& e = m_captura->encabezado();
    vFolio->setText(e.vFolio);
    vFecha->setText(e.FechaFact.isValid() ? e.FechaFact.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    vCliente->setText(e.NombreCte);
    vCliente->setCursorPosition(0);
    vCliente->setToolTip(e.CteCalle);
    vRFC->setText(e.RFC);
    if (vObs->text() != e.Obs)
        vObs->setText(e.Obs);
    lbVend->setText(e.VendID > 0 ? QStringLiteral("Vendedor: ") + e.NombreVend : QStringLiteral("Vendedor:"));

    const QSignalBlocker bloqueo(vPlazo);
    vPlazo->clear();
    vPlazo->addItem(QStringLiteral(" < Seleccione una cond de pago >"), -1);
    const TablaMemoria& plazos = m_captura->mPlazos();
    const int clave = plazos.indiceCampo(QStringLiteral("Clave"));
    const int nombre = plazos.indiceCampo(QStringLiteral("Nombre"));
    for (int r = 0; r < plazos.numeroRegistros(); ++r)
        vPlazo->addItem(plazos.textoRegistro(r, nombre), plazos.valorRegistro(r, clave));
    vPlazo->setCurrentIndex(qMax(0, vPlazo->findData(e.PlazoCte)));
}

void Tfov_detalle::muestraTotales()
{
    const TotalesDocumento& t = m_captura->totales();
    vTotal->setText(TextoMoneda(2, false, t.Total));
    vPartidas->setText(QStringLiteral("Partidas: ") + QString::number(t.partidas));
}

void Tfov_detalle::muestraLinea()
{
    const LineaDetalle* l = m_captura->mDetalle().actual();
    if (!l) {
        lExiste->clear();
        lprecio->clear();
        return;
    }
    const QString existencia = ModeloDetalle::textoCantidad(l->Existencia);
    if (l->Disponible != 0 && l->Disponible != l->Existencia)
        lExiste->setText(QStringLiteral("Disponibles: ") + ModeloDetalle::textoCantidad(l->Disponible)
                         + QStringLiteral(" <-> Existencia: ") + existencia);
    else
        lExiste->setText(QStringLiteral("Existencia: ") + existencia);
    lprecio->setText(QStringLiteral("Precio c/desc: ") + TextoMoneda(2, false, l->Neto()));
}

// --- Cursor and focus ----------------------------------------------------------

int Tfov_detalle::filaActual() const
{
    return cxGridDB->currentIndex().isValid() ? cxGridDB->currentIndex().row() : m_captura->mDetalle().filaActual();
}

ColumnaDetalle Tfov_detalle::columnaActual() const
{
    const QModelIndex actual = cxGridDB->currentIndex();
    return actual.isValid() ? m_modelo->columna(actual.column()) : ColumnaDetalle::Clave;
}

void Tfov_detalle::irACelda(int fila, ColumnaDetalle columna)
{
    int c = m_modelo->columnaDe(columna);
    if (c < 0) // the hidden discount column
        c = m_modelo->columnaDe(ColumnaDetalle::Precio);
    if (fila < 0 || fila >= m_modelo->rowCount())
        return;
    cxGridDB->setFocus();
    cxGridDB->setCurrentIndex(m_modelo->index(fila, c));
}

void Tfov_detalle::enfoca(const FocoCaptura& foco)
{
    switch (foco.control) {
    case FocoCaptura::Control::Rejilla:
        irACelda(foco.fila >= 0 ? foco.fila : filaActual(), foco.columna);
        return;
    case FocoCaptura::Control::Cliente:
        vCliente->setFocus();
        return;
    case FocoCaptura::Control::Observaciones:
        vObs->setFocus();
        return;
    case FocoCaptura::Control::Ninguno:
        break;
    }
}

void Tfov_detalle::rejillaMovida(const QModelIndex& actual)
{
    DetalleCaptura& detalle = m_captura->mDetalle();
    if (!actual.isValid() || actual.row() == detalle.filaActual())
        return;
    // Leaving a row made with Insert drops it, and the rows below move up:
    // the grid's cursor is the one that knows where the user went.
    m_siguiendoRejilla = true;
    detalle.irA(actual.row());
    EjecutaConAviso([&] { m_captura->cursorMovido(actual.row()); });
    m_siguiendoRejilla = false;
    detalle.irA(cxGridDB->currentIndex().row());
    muestraLinea();
}

// --- Keys ------------------------------------------------------------------------

bool Tfov_detalle::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return TMForm::eventFilter(objeto, evento);
    auto* receptor = static_cast<QWidget*>(objeto);
    if (receptor != this && !isAncestorOf(receptor))
        return false;
    bool usada = false;
    // A key whose work failed has still been taken.
    if (!EjecutaConAviso([&] { usada = teclaVentana(receptor, static_cast<QKeyEvent*>(evento)); }))
        return true;
    return usada;
}

bool Tfov_detalle::teclaVentana(QWidget* receptor, const QKeyEvent* tecla)
{
    const int k = tecla->key();
    const Qt::KeyboardModifiers mods = tecla->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool enRejilla = receptor == cxGridDB || cxGridDB->isAncestorOf(receptor);
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (k == Qt::Key_Up)
            return pulsa(bUp);
        if (k == Qt::Key_Down)
            return pulsa(bDown);
        return false;
    }
    if (mods == Qt::ControlModifier) {
        switch (k) {
        case Qt::Key_B:
            m_captura->EliminaLinea(filaActual());
            return true;
        case Qt::Key_M:
            return pulsa(bEdit);
        case Qt::Key_N:
            return pulsa(bNuevo);
        case Qt::Key_A:
            if (!enRejilla)
                return false;
            Notas();
            return true;
        default:
            return false;
        }
    }
    if (mods == Qt::NoModifier) {
        switch (k) {
        case Qt::Key_F1:
            AplicaOfertas();
            return true;
        case Qt::Key_F2:
            return pulsa(bVend);
        case Qt::Key_F3:
            BuscaCliente();
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F4:
            return pulsa(bLista);
        case Qt::Key_F5:
            if (!enRejilla)
                return false;
            EligePrecio();
            return true;
        case Qt::Key_F9:
            Existencias();
            return true;
        case Qt::Key_F11:
            return pulsa(bSave);
        case Qt::Key_F12:
            return pulsa(bSaveNew);
        default:
            break;
        }
    }
    if (enRejilla)
        return teclaRejilla(receptor, tecla);
    if (receptor == vObs && mods == Qt::NoModifier) {
        if (esEnter(k)) {
            vObsEnter();
            return true;
        }
        if (k == Qt::Key_Up) {
            vObsArriba();
            return true;
        }
    }
    if ((receptor == vCliente || receptor == vPlazo) && esEnter(k)) {
        irACelda(filaActual(), ColumnaDetalle::Clave);
        return true;
    }
    return false;
}

bool Tfov_detalle::teclaRejilla(QWidget* receptor, const QKeyEvent* tecla)
{
    // Keys typed into a cell editor are the editor's (Enter commits there).
    if (receptor != cxGridDB || tecla->modifiers() != Qt::NoModifier)
        return false;
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        GridEnter(false);
        return true;
    case Qt::Key_Insert:
        if (!m_captura->modoEdicion())
            return false;
        m_captura->insertaFila(filaActual());
        return true;
    case Qt::Key_Down:
        return m_captura->bajaEnUltimaFila();
    default:
        break;
    }
    return false;
}

void Tfov_detalle::GridEnter(bool tecleado)
{
    const int fila = filaActual();
    const DetalleCaptura& detalle = m_captura->mDetalle();
    if (fila < 0 || fila >= detalle.filas())
        return;
    const LineaDetalle& l = detalle.linea(fila);
    const AjustesCaptura& ajustes = m_captura->ajustes();
    const bool ultima = fila == detalle.filas() - 1;
    switch (columnaActual()) {
    case ColumnaDetalle::Clave:
        if (l.Clave.isEmpty()) {
            vObs->setFocus();
            totalDisplay();
        } else if (!tecleado && !ajustes.Agrupa && !ajustes.CapturaRapida) {
            irACelda(fila, ColumnaDetalle::Cantidad);
        }
        // A typed key went to the model, which chose where the cursor goes.
        return;
    case ColumnaDetalle::Articulo:
        irACelda(fila, ColumnaDetalle::Cantidad);
        return;
    case ColumnaDetalle::Cantidad: {
        if (!ajustes.Agrupa) {
            const bool descuento = m_modelo->columnaDe(ColumnaDetalle::Descuento) >= 0
                                   && m_captura->contexto().modificarDescuento;
            irACelda(fila, descuento ? ColumnaDetalle::Descuento : ColumnaDetalle::Precio);
            return;
        }
        bool hayMasClaves = false;
        for (int f = fila + 1; f < detalle.filas() && !hayMasClaves; ++f)
            hayMasClaves = !detalle.linea(f).Clave.isEmpty();
        if (hayMasClaves)
            irACelda(fila + 1, ColumnaDetalle::Cantidad);
        else
            ultimaFilaEnBlanco();
        return;
    }
    case ColumnaDetalle::Descuento:
        irACelda(fila, ColumnaDetalle::Precio);
        return;
    case ColumnaDetalle::Precio:
        if (!ultima) {
            irACelda(fila + 1, ColumnaDetalle::Precio);
            return;
        }
        if (l.tieneArticulo())
            articuloDisplay(fila);
        ultimaFilaEnBlanco();
        return;
    default:
        irACelda(fila + 1, columnaActual());
        return;
    }
}

// The key column of the blank row at the end, appended when the last row holds an article.
void Tfov_detalle::ultimaFilaEnBlanco()
{
    DetalleCaptura& detalle = m_captura->mDetalle();
    const int ultima = detalle.filas() - 1;
    const bool enBlanco = ultima >= 0 && !detalle.linea(ultima).tieneArticulo() && detalle.linea(ultima).Clave.isEmpty();
    if (enBlanco || !m_captura->modoEdicion()) {
        irACelda(ultima, ColumnaDetalle::Clave);
        return;
    }
    irACelda(detalle.agregaBlanco(), ColumnaDetalle::Clave);
}

void Tfov_detalle::vObsEnter()
{
    DetalleCaptura& detalle = m_captura->mDetalle();
    if (detalle.vacio() && m_captura->modoEdicion())
        detalle.agregaBlanco();
    irACelda(filaActual(), ColumnaDetalle::Clave);
}

void Tfov_detalle::vObsArriba()
{
    DetalleCaptura& detalle = m_captura->mDetalle();
    if (detalle.vacio())
        return;
    const int ultima = detalle.filas() - 1;
    if (detalle.linea(ultima).tieneArticulo() && m_captura->modoEdicion()) {
        irACelda(detalle.agregaBlanco(), ColumnaDetalle::Clave);
        return;
    }
    irACelda(ultima, ColumnaDetalle::Clave);
}

// --- Buttons and lists -------------------------------------------------------------

bool Tfov_detalle::FormCloseQuery()
{
    if (!m_captura->modoEdicion())
        return true;
    return Mensaje(QStringLiteral("¿Desea cancelar la edición del documento?"), QStringLiteral("Salir"),
                   mb::YesNo | mb::IconQuestion | mb::DefButton2)
           == mb::IdYes;
}

void Tfov_detalle::bNuevoClick()
{
    if (Mensaje(QStringLiteral("¿Desea iniciar un documento nuevo?"), QStringLiteral("Nueva"),
                mb::YesNo | mb::IconQuestion | mb::DefButton2)
        != mb::IdYes)
        return;
    if (EjecutaConAviso([this] { m_captura->NuevoDocumento(true); }))
        saludoDisplay();
}

void Tfov_detalle::bEditClick()
{
    bool edicion = m_captura->modoEdicion();
    EjecutaConAviso([&] { edicion = m_captura->pulsaEditar(); });
    // The button shows the mode: it never stays down for a document that cannot be edited.
    const QSignalBlocker bloqueo(bEdit);
    bEdit->setChecked(edicion);
}

void Tfov_detalle::BuscaCliente()
{
    if (!m_captura->modoEdicion())
        return;
    std::unique_ptr<TablaMemoria> clientes;
    if (!EjecutaConAviso([&] { clientes = m_captura->listaClientes(); }))
        return;
    ColumnasLista = QStringList{QStringLiteral("clave,,&Clave,130"), QStringLiteral("nombre,,No&mbre,400"),
                                QStringLiteral("rfc,,&RFC,150")};
    if (ListaMemoria(*clientes, QStringLiteral("Listado de clientes")) != 1)
        return;
    const int cliente = clientes->valorActual(QStringLiteral("id")).toInt();
    EjecutaConAviso([&] { m_captura->SeleccionaCliente(cliente); });
}

void Tfov_detalle::vPlazoClick(int elemento)
{
    const int condicion = vPlazo->itemData(elemento).toInt();
    EjecutaConAviso([&] { m_captura->CambiaPlazo(condicion); });
    muestraEncabezado(); // a refused change shows the term as it was
}

void Tfov_detalle::EligePrecio()
{
    const int fila = filaActual();
    std::unique_ptr<TablaMemoria> precios = m_captura->preciosArticulo(fila);
    if (!precios)
        return;
    ColumnasLista = QStringList{QStringLiteral("Nombre,-,Nombre,220"), QStringLiteral("Precio,-,Precio,100")};
    if (ListaMemoria(*precios, QStringLiteral("Seleccione un precio")) == 1)
        m_captura->EligePrecio(fila, *precios);
}

void Tfov_detalle::Existencias()
{
    const int fila = filaActual();
    QString titulo;
    bool porSucursal = false;
    std::unique_ptr<TablaMemoria> mExiste;
    if (!EjecutaConAviso([&] { mExiste = m_captura->existencias(fila, &titulo, &porSucursal); }) || !mExiste)
        return;
    ColumnasLista = QStringList{porSucursal ? QStringLiteral("Almacen,,Sucursal,300") : QStringLiteral("Almacen,,Almacén,300"),
                                QStringLiteral("Existencia,-,,85"), QStringLiteral("Disponible,-,,85")};
    ListaMemoria(*mExiste, titulo);
}

void Tfov_detalle::Notas()
{
    const int fila = filaActual();
    if (!m_captura->puedeAnotar(fila))
        return;
    const LineaDetalle& l = m_captura->mDetalle().linea(fila);
    Tfodc_nota nota(l.Articulo, l.Nota, m_captura->modoEdicion(), this);
    if (nota.exec() == QDialog::Accepted)
        m_captura->asignaNota(fila, nota.nota());
}

void Tfov_detalle::AplicaOfertas()
{
    m_captura->AplicaOfertas();
}

// --- Customer display --------------------------------------------------------------

void Tfov_detalle::saludoDisplay()
{
    if (DisplayCliente* display = m_captura->contexto().display)
        display->escribeSaludo();
}

void Tfov_detalle::totalDisplay()
{
    if (DisplayCliente* display = m_captura->contexto().display)
        display->escribeTotal(vTotal->text(), vObs->text().left(20));
}

void Tfov_detalle::articuloDisplay(int fila)
{
    DisplayCliente* display = m_captura->contexto().display;
    if (!display)
        return;
    const LineaDetalle& l = m_captura->mDetalle().linea(fila);
    display->escribeArticulo(l.Articulo.left(20), l.Cantidad, l.ImporteNeto());
}
