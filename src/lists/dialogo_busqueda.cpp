/*
 * Builds a search dialog around a BusquedaConLineas that it owns: a documents grid on top, the
 * lines of the current document below, and under them a search box, field radio buttons, a date
 * tab and accept/cancel buttons. Typing, field choices, row moves and date changes go to the
 * search object through EjecutaConAviso. muestraActual then copies the search's current row into
 * the documents grid and its accept state into Aceptar. The first show triggers the initial load,
 * and each later change of the date range reloads. An event filter on the search box turns
 * navigation keys into row moves, so the focus stays in the box.
 */
#include "lists/dialogo_busqueda.h"

#include "comun/delegado_resaltado.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/entrada_mayusculas.h"
#include "lists/busqueda_con_lineas.h"
#include "lists/modelo_cotizaciones.h"
#include "lists/modelo_lineas_cotizacion.h"
#include "lists/panel_fechas.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using Campo = BusquedaConLineas::Comun;

// Page Up and Page Down in the search box move this many rows.
constexpr int kFilasPorPagina = 10;

// Widths apply only to the first anchos.size() columns, and the last column stretches over the
// remaining width.
QTableView* rejilla(QAbstractItemModel* modelo, const QList<int>& anchos, QWidget* parent)
{
    auto* t = new QTableView(parent);
    t->setModel(modelo);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(22);
    t->horizontalHeader()->setHighlightSections(false);
    t->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < anchos.size(); ++c)
        t->setColumnWidth(c, anchos.at(c));
    return t;
}

// The hourglass lasts as long as a load.
class Espera {
public:
    // The restore runs whenever the scope ends, even by an exception, so each override push is
    // always undone.
    Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QApplication::restoreOverrideCursor(); }
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;
};

} // namespace

// Nothing is read here; the first load waits for showEvent. Stretch factors 3 and 2 give the
// documents grid three fifths of the spare height.
DialogoBusqueda::DialogoBusqueda(std::unique_ptr<BusquedaConLineas> busqueda, const Forma& forma, QWidget* parent,
                                 const QDate& hoy)
    : QDialog(parent)
    , m_busqueda(std::move(busqueda))
{
    setWindowTitle(forma.titulo);
    creaRejillas(forma);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(cxDocumentos, 3);
    columna->addWidget(cxLineas, 2);
    columna->addWidget(creaPanelBusqueda(forma, hoy));
    resize(forma.tamano);
}

DialogoBusqueda::~DialogoBusqueda() = default;

void DialogoBusqueda::creaRejillas(const Forma& forma)
{
    m_modelo = new ModeloCotizaciones(m_busqueda->documentos(), this);
    if (!forma.columnas.isEmpty())
        m_modelo->setColumnas(forma.columnas);
    cxDocumentos = rejilla(m_modelo, forma.anchos, this);
    m_delegado = new DelegadoResaltado(this);
    cxDocumentos->setItemDelegate(m_delegado);
    // The double-click accepts only when the button itself would, so it never bypasses a disabled
    // Aceptar.
    connect(cxDocumentos, &QTableView::doubleClicked, this, [this] {
        if (bAceptar->isEnabled())
            bAceptarClick();
    });
    // A model reset loses the view's current index, so the search's current row is selected again.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &DialogoBusqueda::muestraActual);
    connect(cxDocumentos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& fila) {
                // The comparison breaks a loop: setCurrentIndex in muestraActual fires
                // currentRowChanged, and without the check enfoca would run again for the row that
                // is already current.
                if (fila.isValid() && fila.row() != m_busqueda->documentos().filaActual())
                    enfoca(fila.row());
            });

    m_modeloLineas = new ModeloLineasCotizacion(m_busqueda->lineas(), this);
    cxLineas = rejilla(m_modeloLineas, {100, 300, 80, 70, 60}, this);
    // The lines grid never takes focus, so keys stay with the search box or the documents grid.
    cxLineas->setFocusPolicy(Qt::NoFocus);
}

QWidget* DialogoBusqueda::creaPanelBusqueda(const Forma& forma, const QDate& hoy)
{
    auto* panel = new QWidget(this);
    vBusca = new QLineEdit(panel);
    // The filter lets teclaBusqueda handle the navigation keys before the line edit does.
    vBusca->installEventFilter(this);
    auto* etiqueta = new QLabel(QStringLiteral("&Buscar:"), panel);
    etiqueta->setBuddy(vBusca);
    MayusculasAlEscribir(vBusca);
    connect(vBusca, &QLineEdit::textChanged, this, &DialogoBusqueda::vBuscaChange);

    // Alt+F is the date selector's.
    rFolio = new QRadioButton(QStringLiteral("fol&io"), panel);
    rCliente = new QRadioButton(forma.cliente, panel);
    rObservaciones = new QRadioButton(QStringLiteral("&observaciones"), panel);
    rFolio->setChecked(true);
    const std::pair<QRadioButton*, int> campos[] = {
        {rFolio, Campo::FOLIO}, {rCliente, Campo::NOMBRE}, {rObservaciones, Campo::OBSERVACIONES}};
    auto* radios = new QHBoxLayout;
    for (const auto& [boton, campo] : campos) {
        radios->addWidget(boton);
        // campo = campo copies the field constant, because a structured binding cannot be captured
        // directly before C++20.
        connect(boton, &QRadioButton::clicked, this, [this, campo = campo] { campoBusqueda(campo); });
    }
    radios->addStretch();

    m_campos = new QGridLayout;
    m_campos->addWidget(etiqueta, 1, 0);
    m_campos->addWidget(vBusca, 1, 1);
    m_campos->addLayout(radios, 2, 1);
    // Row 3 takes the spare height, which keeps the label, box and radios at the top.
    m_campos->setRowStretch(3, 1);

    pFechas = new PanelFechas(hoy, panel);
    auto* pagina = new QTabWidget(panel);
    pagina->addTab(pFechas, QStringLiteral("Fecha"));
    connect(pFechas, &PanelFechas::rangoCambiado, this, &DialogoBusqueda::carga);

    bAceptar = new QPushButton(QStringLiteral("&Aceptar"), panel);
    bAceptar->setDefault(true);
    bCancelar = new QPushButton(QStringLiteral("&Cancelar"), panel);
    // Cancel is not auto-default, so Enter goes to Aceptar, the default button.
    bCancelar->setAutoDefault(false);
    connect(bAceptar, &QPushButton::clicked, this, &DialogoBusqueda::bAceptarClick);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    m_botones = new QVBoxLayout;
    m_botones->addWidget(bAceptar);
    m_botones->addWidget(bCancelar);
    m_botones->addStretch();

    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addLayout(m_campos, 1);
    fila->addWidget(pagina);
    fila->addLayout(m_botones);
    return panel;
}

void DialogoBusqueda::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A later show, after a hide, keeps the loaded rows and the typed search.
    if (m_mostrado)
        return;
    m_mostrado = true;
    carga();
    // Resetting to folio after the first load also clears the box and the highlight.
    campoBusqueda(Campo::FOLIO);
}

void DialogoBusqueda::carga()
{
    {
        // The inner braces end the hourglass before cargado and muestraActual, so it covers only
        // the read.
        const Espera espera;
        EjecutaConAviso([this] { m_busqueda->carga(pFechas->rango()); });
    }
    cargado();
    muestraActual();
    vBusca->setFocus();
}

void DialogoBusqueda::campoBusqueda(int campo)
{
    EjecutaConAviso([this, campo] { m_busqueda->setCampoBusqueda(campo); });
    m_delegado->setPalabras({});
    m_delegado->setColumna(m_modelo->columnaDe(campo));
    {
        // Blocks textChanged, so clearing the box does not run a search for empty text.
        const QSignalBlocker silencio(vBusca);
        vBusca->clear();
    }
    muestraActual();
    vBusca->setFocus();
}

void DialogoBusqueda::vBuscaChange()
{
    const QString mayusculas = vBusca->text(); // in capitals already
    EjecutaConAviso([this, &mayusculas] { m_busqueda->busca(mayusculas); });
    // The words are taken after the search ran, and the viewport update repaints because
    // highlighting changes no model data.
    m_delegado->setPalabras(m_busqueda->ListaP());
    cxDocumentos->viewport()->update();
    muestraActual();
}

void DialogoBusqueda::enfoca(int fila)
{
    EjecutaConAviso([this, fila] { m_busqueda->enfoca(fila); });
    muestraActual();
}

void DialogoBusqueda::muestraActual()
{
    const int fila = m_busqueda->documentos().filaActual();
    // A negative row leaves the view alone, and an equal row skips setCurrentIndex so no needless
    // currentRowChanged fires.
    if (fila >= 0 && cxDocumentos->currentIndex().row() != fila)
        cxDocumentos->setCurrentIndex(m_modelo->index(fila, 0));
    bAceptar->setEnabled(m_busqueda->aceptarHabilitado());
}

void DialogoBusqueda::bAceptarClick()
{
    // Checked again so that every path to accept, button or double-click, obeys the search's
    // state.
    if (m_busqueda->aceptarHabilitado())
        accept();
}

bool DialogoBusqueda::teclaBusqueda(QKeyEvent* tecla)
{
    // Targets are passed unclamped: from row 3, Page Up asks for row -7, and End asks for filas()
    // - 1, which is -1 when there are no rows.
    const int actual = m_busqueda->documentos().filaActual();
    switch (tecla->key()) {
    case Qt::Key_PageUp:
        enfoca(actual - kFilasPorPagina);
        return true;
    case Qt::Key_PageDown:
        enfoca(actual + kFilasPorPagina);
        return true;
    case Qt::Key_Home:
        enfoca(0);
        return true;
    case Qt::Key_End:
        enfoca(m_busqueda->documentos().filas() - 1);
        return true;
    case Qt::Key_Up:
        enfoca(actual - 1);
        return true;
    case Qt::Key_Down:
        enfoca(actual + 1);
        return true;
    default:
        // Other keys return false, so typing still reaches the line edit.
        return false;
    }
}

bool DialogoBusqueda::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only key presses on vBusca are checked; a handled key returns true, so the line edit never
    // sees it.
    if (objeto == vBusca && evento->type() == QEvent::KeyPress && teclaBusqueda(static_cast<QKeyEvent*>(evento)))
        return true;
    return QDialog::eventFilter(objeto, evento);
}
