/*
 * Lists the cascading price policies held in `ListaPoliticas::mPrecios` through a
 * `ModeloTablaMemoria`. The current row lives both in the table's `filaActual` and in the view's
 * current index. They are kept in step both ways: view row changes call `irAFila`, and table row
 * changes or model resets call `muestraFilaActual`. The search field keeps focus, passes its text
 * to `busca`, feeds the highlight delegate, and turns navigation keys into moves on the table. The
 * list loads on the first show. "Nuevo" and "Abrir" build an `EdicionPolitica` and run
 * `TfPrecios_det` modally, gated by `Acceso` bits.
 */
#include "catalogs/tfprecios.h"

#include "catalogs/edicion_politica.h"
#include "catalogs/tfprecios_det.h"
#include "comun/delegado_resaltado.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/modelo_tabla_memoria.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Page Up / Page Down move by the grid's height over this many pixels.
constexpr int kPixelesPorFila = 19;

} // namespace

TfPrecios::TfPrecios(Sesion& sesion, QWidget* parent)
    : TMForm(parent)
    , m_sesion(sesion)
    , m_lista(sesion)
{
    setWindowTitle(QStringLiteral("Precios en cascada"));

    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->setIconSize(QSize(20, 20));
    bNuevo = barra->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Nuevo"));
    bAbrir = barra->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Abrir"));
    // Both actions stay disabled until `showEvent` reads `Acceso`.
    bNuevo->setEnabled(false);
    bAbrir->setEnabled(false);

    gPrecios = new QTableView(this);
    m_modelo = new ModeloTablaMemoria(m_lista.mPrecios(), this);
    m_modelo->setColumnas({{ListaPoliticas::Nombre, QStringLiteral("Nombre")},
                           {ListaPoliticas::Vigencia, QStringLiteral("Vigencia")}});
    gPrecios->setModel(m_modelo);
    m_delegado = new DelegadoResaltado(this);
    // Search words are highlighted in column 0, the name column.
    m_delegado->setColumna(0);
    gPrecios->setItemDelegate(m_delegado);
    gPrecios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gPrecios->setSelectionBehavior(QAbstractItemView::SelectRows);
    gPrecios->setSelectionMode(QAbstractItemView::SingleSelection);
    gPrecios->verticalHeader()->hide();
    // Rows are drawn at 19 + 3 = 22 pixels, while paging divides by 19.
    gPrecios->verticalHeader()->setDefaultSectionSize(kPixelesPorFila + 3);
    gPrecios->horizontalHeader()->setHighlightSections(false);
    gPrecios->horizontalHeader()->setStretchLastSection(true);
    gPrecios->setColumnWidth(0, 360);

    vBusca = new QLineEdit(this);
    vBusca->installEventFilter(this);
    auto* etiqueta = new QLabel(QStringLiteral("Nombre:"), this);
    etiqueta->setBuddy(vBusca);
    auto* busqueda = new QHBoxLayout;
    busqueda->setContentsMargins(8, 4, 8, 6);
    busqueda->addWidget(etiqueta);
    busqueda->addWidget(vBusca, 1);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(barra);
    columna->addWidget(gPrecios, 1);
    columna->addLayout(busqueda);

    connect(bNuevo, &QAction::triggered, this, &TfPrecios::bNuevoClick);
    connect(bAbrir, &QAction::triggered, this, &TfPrecios::bAbrirClick);
    // This goes through the same enable check as the toolbar, so a double-click cannot open a
    // policy without `kConsulta`.
    connect(gPrecios, &QTableView::doubleClicked, this, [this] {
        if (bAbrir->isEnabled())
            bAbrirClick();
    });
    connect(vBusca, &QLineEdit::textChanged, this, &TfPrecios::vBuscaChange);
    // A reset clears the view's current index; `muestraFilaActual` puts it back from the table's
    // row.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &TfPrecios::muestraFilaActual);
    connect(&m_lista.mPrecios(), &TablaMemoria::filaActualCambiada, this, &TfPrecios::muestraFilaActual);
    connect(gPrecios->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& fila) {
        // Invalid indexes, such as the one reported after a reset, are ignored so the table's row
        // is not lost.
        if (fila.isValid())
            m_lista.mPrecios().irAFila(fila.row());
    });
}

void TfPrecios::showEvent(QShowEvent* evento)
{
    TMForm::showEvent(evento);
    // Permissions are re-read on every show, each action from its own bit of `Acceso`.
    bNuevo->setEnabled(Acceso & EdicionPolitica::kNuevo);
    bAbrir->setEnabled(Acceso & EdicionPolitica::kConsulta);
    if (!m_cargada) {
        // The flag is set before loading, so a load that fails is not retried on later shows.
        m_cargada = true;
        EjecutaConAviso([this] { m_lista.RefreshGrid(); });
    }
    vBusca->setFocus();
}

void TfPrecios::muestraFilaActual()
{
    const int fila = m_lista.mPrecios().filaActual();
    // A negative row means the table has no current row. The equality check skips rows the view
    // already shows, so no needless `currentRowChanged` round trip starts.
    if (fila >= 0 && gPrecios->currentIndex().row() != fila)
        gPrecios->setCurrentIndex(m_modelo->index(fila, 0));
}

void TfPrecios::bNuevoClick()
{
    // The editing state lives on the stack for as long as the modal editor runs. The editor only
    // holds a reference to it.
    EdicionPolitica edicion(m_sesion, m_lista, Acceso);
    // If `Nuevo` fails, no editor opens.
    if (!EjecutaConAviso([&] { edicion.Nuevo(); }))
        return;
    TfPrecios_det editor(edicion, this);
    editor.exec();
}

void TfPrecios::bAbrirClick()
{
    // There must be a current policy to open.
    if (!m_lista.hayActual())
        return;
    EdicionPolitica edicion(m_sesion, m_lista, Acceso);
    if (!EjecutaConAviso([&] { edicion.Abre(); }))
        return;
    TfPrecios_det editor(edicion, this);
    editor.exec();
}

void TfPrecios::vBuscaChange(const QString& texto)
{
    m_lista.busca(texto);
    m_delegado->setPalabras(m_lista.palabras());
    // The delegate's words changed without any model signal, so the viewport is repainted by hand.
    gPrecios->viewport()->update();
}

int TfPrecios::filasPorPagina() const
{
    // For example, a grid 220 pixels high gives 220 / 19 = 11 rows per page. A grid under 19
    // pixels gives 0, raised to 1 so paging still moves.
    return qMax(1, gPrecios->height() / kPixelesPorFila);
}

bool TfPrecios::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only key presses in the search field are handled here; everything else goes to `TMForm`.
    if (objeto != vBusca || evento->type() != QEvent::KeyPress)
        return TMForm::eventFilter(objeto, evento);
    TablaMemoria& precios = m_lista.mPrecios();
    switch (static_cast<QKeyEvent*>(evento)->key()) {
    case Qt::Key_Escape:
        // Clearing emits `textChanged`, so the list and the highlight are reset through
        // `vBuscaChange`.
        vBusca->clear();
        return true;
    case Qt::Key_PageUp:
        precios.mueve(-filasPorPagina());
        return true;
    case Qt::Key_PageDown:
        precios.mueve(filasPorPagina());
        return true;
    case Qt::Key_Home:
        precios.primero();
        return true;
    case Qt::Key_End:
        precios.ultimo();
        return true;
    case Qt::Key_Up:
        precios.mueve(-1);
        return true;
    case Qt::Key_Down:
        precios.mueve(1);
        return true;
    // Other keys return false so they still reach the line edit and change the search text.
    default:
        return false;
    }
}
