/*
 * Builds the capture window for orders and quotations: a tool bar, a header panel, the line grid
 * over ModeloDetalle, and a footer with the current line's stock and price and the document total.
 * Captura owns the document; the window forwards clicks and edits to it and redraws from its
 * signals for header, totals, mode, focus and current or changed line. The grid's current row and
 * Captura's current row follow each other. Widgets are built first, aplicaModo then enables them
 * by mode and rights, and the first non-spontaneous show loads the document.
 */
#include "capture/tfov_detalle.h"

#include "capture/diario_captura.h"
#include "shell/sesion.h"

#include "capture/captura.h"
#include "capture/delegado_detalle.h"
#include "capture/modelo_detalle.h"
#include "catalogs/colores_captura.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/formato_numerico.h"
#include "comun/tabla_memoria.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Height of every grid row, set through the hidden vertical header.
constexpr int kAltoFila = 24;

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
    // Cantidad and Existencia take the default width of 85.
    return 85;
}

// Read-only fields stay out of the Tab order but can still take focus by a click, so their text
// can be selected.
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
    , m_diario(std::make_unique<DiarioCaptura>(
          *m_captura, DiarioCaptura::Dueno{sesion.Usuario, sesion.NomEmp, sesion.fbDatabase.params().database}))
{
    setWindowTitle(contexto.Cotizacion ? QStringLiteral("Cotización") : QStringLiteral("Órdenes de venta"));
    // The model must exist before creaGrid runs, because creaGrid hands it to the grid and the
    // delegate.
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
    resize(1180, 680);

    connect(m_captura.get(), &Captura::encabezadoCambiado, this, &Tfov_detalle::muestraEncabezado);
    connect(m_captura.get(), &Captura::totalesCambiados, this, &Tfov_detalle::muestraTotales);
    connect(m_captura.get(), &Captura::modoEdicionCambiado, this, &Tfov_detalle::aplicaModo);
    connect(m_captura.get(), &Captura::focoSolicitado, this, &Tfov_detalle::enfoca);
    connect(m_captura.get(), &Captura::guardadoTerminado, this, &Tfov_detalle::saludoDisplay);
    // Captura reaches printing, mail and the salesperson choice through these callbacks; the mail
    // callback passes back muestraCorreo's result.
    m_captura->abreImpresion = [this](int folderId, bool rapida) { muestraImpresion(folderId, rapida); };
    m_captura->abreCorreo = [this](int folderId, const QString& correo) { return muestraCorreo(folderId, correo); };
    m_captura->EligeVendedor = [this] { EligeVendedor(); };
    DetalleCaptura& detalle = m_captura->mDetalle();
    connect(&detalle, &DetalleCaptura::filaActualCambiada, this, [this](int fila) {
        // Skipped while m_siguiendoRejilla is set, so a row change that came from the grid is not
        // pushed back into it. The grid keeps its current column, or uses column 0 when it has no
        // current cell (column -1).
        if (!m_siguiendoRejilla && fila >= 0 && filaActual() != fila)
            cxGridDB->setCurrentIndex(m_modelo->index(fila, qMax(0, cxGridDB->currentIndex().column())));
        muestraLinea();
    });
    connect(&detalle, &DetalleCaptura::lineaCambiada, this, [this](int fila) {
        // Edits to other lines leave the footer alone.
        if (fila == m_captura->mDetalle().filaActual())
            muestraLinea();
    });

    aplicaColores(LeeColoresCaptura(ArchivoColores(), palette()));
    // This runs only after every widget exists, because it enables the bar's actions, the header
    // fields and the grid.
    aplicaModo(false);
    muestraEncabezado();
    muestraTotales();
    // The window's keys are seen before its controls get them.
    qApp->installEventFilter(this);
}

Tfov_detalle::~Tfov_detalle()
{
    // The filter is removed first, so no event reaches a window that is being destroyed.
    qApp->removeEventFilter(this);
    // A cell still in edit is dropped: the lines it would go to end with the window.
    cxGridDB->setModel(nullptr);
    saludoDisplay();
}

QToolBar* Tfov_detalle::creaBarra()
{
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setIconSize(QSize(22, 22));
    barra->setStyleSheet(QStringLiteral("QToolButton { padding: 1px 3px; }"));
    // Each action is added to the bar with a standard style icon; a tooltip given here may be
    // replaced further down.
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

    bSave->setToolTip(QStringLiteral("Guardar el documento y cerrar (F11)"));
    bSaveNew->setToolTip(QStringLiteral("Guardar el documento y empezar otro (F12)"));
    bSaveDoc->setToolTip(QStringLiteral("Guardar la orden como cotización"));
    bCotizar->setToolTip(QStringLiteral("Cargar cotización"));
    bUp->setToolTip(QStringLiteral("Documento anterior de la lista (Ctrl+Mayús+Arriba)"));
    bDown->setToolTip(QStringLiteral("Documento siguiente de la lista (Ctrl+Mayús+Abajo)"));
    bVend->setToolTip(QStringLiteral("Elegir el vendedor del documento (F2)"));
    bBuscarDocumento->setToolTip(QStringLiteral("Importar las partidas de otro documento"));
    bPrint->setToolTip(QStringLiteral("Imprimir el documento"));
    bMail->setToolTip(QStringLiteral("Enviar por correo electrónico"));
    bLista->setToolTip(QStringLiteral("Lista de artículos (F4, Esc)"));

    connect(bSave, &QAction::triggered, this, &Tfov_detalle::bSaveClick);
    connect(bSaveNew, &QAction::triggered, this, &Tfov_detalle::bSaveNewClick);
    connect(bSaveDoc, &QAction::triggered, this, &Tfov_detalle::bSaveDocClick);
    connect(bCotizar, &QAction::triggered, this, &Tfov_detalle::bCotizarClick);
    connect(bPrint, &QAction::triggered, this, &Tfov_detalle::bPrintClick);
    connect(bMail, &QAction::triggered, this, &Tfov_detalle::bMailClick);
    connect(bBuscarDocumento, &QAction::triggered, this, [this] {
        // puedeBuscarDocumento and the other button states are read again once the import returns.
        EjecutaConAviso([this] { m_captura->BuscarDocumento(); });
        habilitaBotones();
    });
    connect(bUp, &QAction::triggered, this, [this] { navega(-1); });
    connect(bDown, &QAction::triggered, this, [this] { navega(1); });
    connect(bVend, &QAction::triggered, this, &Tfov_detalle::EligeVendedor);
    connect(bNuevo, &QAction::triggered, this, &Tfov_detalle::bNuevoClick);
    connect(bEdit, &QAction::triggered, this, &Tfov_detalle::bEditClick);
    connect(dxBarButton1, &QAction::triggered, this, &Tfov_detalle::Existencias);
    connect(bLista, &QAction::triggered, this, [this] {
        // With no abreArticulos in the context the action does nothing; habilitaBotones also
        // disables it.
        if (const auto& abre = m_captura->contexto().abreArticulos)
            abre(*this);
    });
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
    // The search icon sits inside the client field and is enabled and disabled together with the
    // field in aplicaModo.
    bCliente = vCliente->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    bCliente->setToolTip(QStringLiteral("Buscar un cliente (F3)"));
    bEditCte = new QToolButton(panel);
    bEditCte->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    bEditCte->setToolTip(QStringLiteral("Modificar los datos del cliente  Ctrl + Shift + C"));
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
    // Columns 0 to 5 hold label and field pairs over three rows. Column 6 holds vCaja, vCajero,
    // vAlmacen and lbVend across all three rows, aligned right. Only columns 3 and 5 stretch.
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
    connect(bEditCte, &QToolButton::clicked, this, &Tfov_detalle::bEditCteClick);
    // activated fires only on a user's choice, not when muestraEncabezado rebuilds the list.
    connect(vPlazo, &QComboBox::activated, this, &Tfov_detalle::vPlazoClick);
    // setText does not emit textEdited, so muestraEncabezado writing Obs back does not loop
    // through here.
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
    // The Articulo column takes the spare width. The other columns get fixed widths looked up per
    // model column, because the model may leave out the discount column.
    cxGridDB->horizontalHeader()->setSectionResizeMode(m_modelo->columnaDe(ColumnaDetalle::Articulo), QHeaderView::Stretch);
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        cxGridDB->setColumnWidth(c, anchoColumna(m_modelo->columna(c)));
    creaMenus();

    connect(m_delegado, &DelegadoDetalle::enterConfirmado, this, &Tfov_detalle::GridEnter);
    // Moves made in the grid go to rejillaMovida; moves made in Captura come back through
    // filaActualCambiada.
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
    // The document is loaded only on a real show, and its rights and mode are read after that
    // load.
    EjecutaConAviso([this] { m_captura->muestra(); });
    Acceso = m_captura->Acceso();
    aplicaModo(m_captura->modoEdicion());
    muestraEncabezado();
    if (m_captura->contexto().NuevoD)
        saludoDisplay();
}

// By the module's rights and the mode; saving and the salesperson act only
// in edit mode, moving through the list only out of it.
void Tfov_detalle::habilitaBotones()
{
    const ContextoCaptura& c = m_captura->contexto();
    const bool edicion = m_captura->modoEdicion();
    bSave->setEnabled(edicion);
    bSaveNew->setEnabled(edicion && m_captura->tieneAcceso(Captura::kNuevo));
    bSaveDoc->setEnabled(edicion && !m_captura->Consulta);
    bCotizar->setEnabled(m_captura->puedeCargarCotizacion());
    bBuscarDocumento->setEnabled(m_captura->puedeBuscarDocumento());
    bNuevo->setEnabled(m_captura->tieneAcceso(Captura::kNuevo));
    bPrint->setEnabled(m_captura->tieneAcceso(Captura::kImprimir));
    bMail->setEnabled(!edicion && m_captura->tieneAcceso(Captura::kCorreo));
    bEdit->setEnabled(m_captura->tieneAcceso(Captura::kEditar));
    bUp->setEnabled(!edicion && c.navegaLista);
    bDown->setEnabled(!edicion && c.navegaLista);
    bLista->setEnabled(bool(c.abreArticulos));
    bVend->setEnabled(edicion);
    bEditCte->setEnabled(edicion);
    aAgregaCliente->setEnabled(edicion);
    aModificaCliente->setEnabled(edicion);
    aColores->setEnabled(m_captura->tieneAcceso(Captura::kEditar));
    bSaveDoc->setVisible(c.EsOV && !c.Cotizacion);
}

void Tfov_detalle::aplicaModo(bool edicion)
{
    habilitaBotones();
    vCliente->setEnabled(edicion);
    bCliente->setEnabled(edicion);
    vPlazo->setEnabled(edicion);
    vObs->setReadOnly(!edicion);
    // In edit mode, a double click, the platform edit key or any typed key starts editing a cell;
    // outside edit mode the grid is view-only.
    cxGridDB->setEditTriggers(edicion ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                            | QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    // bEdit's signals are blocked while its check state follows the mode, so this sync emits no
    // toggled signal.
    const QSignalBlocker bloqueo(bEdit);
    // Without edit rights the button stays unchecked, even in edit mode.
    bEdit->setChecked(edicion && bEdit->isEnabled());
}

void Tfov_detalle::muestraEncabezado()
{
    const EncabezadoCaptura& e = m_captura->encabezado();
    vFolio->setText(e.vFolio);
    vFecha->setText(e.FechaFact.isValid() ? e.FechaFact.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // The cursor goes to 0 so that a long client name shows from its start; the street goes to the
    // tooltip.
    vCliente->setText(e.NombreCte);
    vCliente->setCursorPosition(0);
    vCliente->setToolTip(e.CteCalle);
    vRFC->setText(e.RFC);
    // The text is set only when it changed, because setText moves the cursor to the end and would
    // disturb a user typing in the field.
    if (vObs->text() != e.Obs)
        vObs->setText(e.Obs);
    // Without a salesperson (VendID 0 or less) only the caption is shown.
    lbVend->setText(e.VendID > 0 ? QStringLiteral("Vendedor: ") + e.NombreVend : QStringLiteral("Vendedor:"));

    const QSignalBlocker bloqueo(vPlazo);
    // The list is rebuilt from mPlazos on every call, with the combo's signals blocked.
    vPlazo->clear();
    vPlazo->addItem(QStringLiteral(" < Seleccione una cond de pago >"), -1);
    const TablaMemoria& plazos = m_captura->mPlazos();
    const int clave = plazos.indiceCampo(QStringLiteral("Clave"));
    const int nombre = plazos.indiceCampo(QStringLiteral("Nombre"));
    for (int r = 0; r < plazos.numeroRegistros(); ++r)
        vPlazo->addItem(plazos.textoRegistro(r, nombre), plazos.valorRegistro(r, clave));
    // findData gives -1 when PlazoCte is not in the list; qMax then selects the placeholder at
    // index 0.
    vPlazo->setCurrentIndex(qMax(0, vPlazo->findData(e.PlazoCte)));
}

void Tfov_detalle::muestraTotales()
{
    const TotalesDocumento& t = m_captura->totales();
    vTotal->setText(TextoMoneda(2, false, t.Total));
    // The count comes from Captura's totals, not from the grid's row count.
    vPartidas->setText(QStringLiteral("Partidas: ") + QString::number(t.partidas));
}

void Tfov_detalle::muestraLinea()
{
    const LineaDetalle* l = m_captura->mDetalle().actual();
    // With no current line, the footer's line data is cleared.
    if (!l) {
        lExiste->clear();
        lprecio->clear();
        return;
    }
    const QString existencia = ModeloDetalle::textoCantidad(l->Existencia);
    // Both figures are shown only when Disponible is non-zero and differs from Existencia. For
    // example, Disponible 5 with Existencia 8 shows both, while Disponible 0 or 8 shows only the
    // stock.
    if (l->Disponible != 0 && l->Disponible != l->Existencia)
        lExiste->setText(QStringLiteral("Disponibles: ") + ModeloDetalle::textoCantidad(l->Disponible)
                         + QStringLiteral(" <-> Existencia: ") + existencia);
    else
        lExiste->setText(QStringLiteral("Existencia: ") + existencia);
    lprecio->setText(QStringLiteral("Precio c/desc: ") + TextoMoneda(2, false, l->Neto()));
}
