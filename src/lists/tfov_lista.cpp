/*
 * Article catalog window. Its first programmatic show builds a ListaArticulos for the capture
 * window's warehouse, or 0 when it stands alone, and loads the price lists. It then builds the
 * grid and the search panel, and 100 ms later maximises the window and loads the rows behind a
 * counting overlay. The model upper-cases text and colours the capture's two price columns, while
 * the delegate paints the search words. The grid's current row and the table's current row follow
 * each other. eventFilter routes keys from the grid and the search box: Enter adds the article to
 * the capture window, and Ctrl+O returns to it.
 */
#include "lists/tfov_lista.h"

#include "capture/captura.h"
#include "capture/contexto_captura.h"
#include "capture/tfov_detalle.h"
#include "comun/delegado_resaltado.h"
#include "comun/entrada_mayusculas.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/modelo_tabla_memoria.h"
#include "lists/lista_articulos.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Page Up / Page Down move by the grid's height over this many pixels.
constexpr int kPixelesPorFila = 19;
// The sky blue marks the capture's first price list and also the search panel; the green marks its
// second price list.
const QColor kCielo(0xA6, 0xCA, 0xF0);
const QColor kVerdeDinero(0xC0, 0xDC, 0xC0);

// The key, name and line in upper case; the columns of the capture
// window's cash and credit lists in their colours.
class ModeloArticulos : public ModeloTablaMemoria {
public:
    // Each price column is found by the field name "pr_" plus the list number, so list 3 gives
    // "pr_3"; with no capture window both numbers are 0.
    ModeloArticulos(TablaMemoria& tabla, int precio1, int precio2, QObject* parent)
        : ModeloTablaMemoria(tabla, parent)
        , m_campoPrecio1(tabla.indiceCampo(QStringLiteral("pr_") + QString::number(precio1)))
        , m_campoPrecio2(tabla.indiceCampo(QStringLiteral("pr_") + QString::number(precio2)))
    {
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // A view column maps to a table field; Clave, Articulo and Linea are shown in upper case
        // whatever case is stored.
        const int campo = columnas().at(index.column()).campo;
        if (role == Qt::DisplayRole &&
            (campo == ListaArticulos::Clave || campo == ListaArticulos::Articulo || campo == ListaArticulos::Linea))
            return ModeloTablaMemoria::data(index, role).toString().toUpper();
        // Only fields from kPrimerPrecio on are prices; a price column that matches neither
        // capture list gets the base model's colouring.
        if (role == Qt::BackgroundRole && campo >= ListaArticulos::kPrimerPrecio) {
            if (campo == m_campoPrecio1)
                return kCielo;
            if (campo == m_campoPrecio2)
                return kVerdeDinero;
        }
        return ModeloTablaMemoria::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Price captions are centred; the bounds check keeps columnas().at valid for any section
        // the view asks about.
        if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal && section >= 0 &&
            section < columnas().size() && columnas().at(section).campo >= ListaArticulos::kPrimerPrecio)
            return int(Qt::AlignCenter);
        return ModeloTablaMemoria::headerData(section, orientation, role);
    }

private:
    int m_campoPrecio1;
    int m_campoPrecio2;
};

// With "Todo" each row has its words painted where that row matched, the
// alternate key included; otherwise in the searched column.
class DelegadoArticulos : public DelegadoResaltado {
public:
    DelegadoArticulos(const ListaArticulos& lista, const ModeloTablaMemoria& modelo, QObject* parent)
        : DelegadoResaltado(parent)
        , m_lista(lista)
        , m_modelo(modelo)
    {
    }

protected:
    int columnaResaltada(const QModelIndex& index) const override
    {
        if (m_lista.eleccion() != ListaArticulos::Eleccion::Todo)
            return DelegadoResaltado::columnaResaltada(index);
        // The row is mapped to its record, and the list says which field matched; -1 means nothing
        // is painted in that row.
        const int campo = m_lista.campoCoincidencia(m_lista.mArt().registroDeFila(index.row()));
        return campo < 0 ? -1 : m_modelo.columnaDe(campo);
    }

private:
    const ListaArticulos& m_lista;
    const ModeloTablaMemoria& m_modelo;
};

} // namespace

Tfov_lista::Tfov_lista(Sesion& sesion, QWidget* parent)
    : TMForm(parent)
    , m_sesion(sesion)
{
    setWindowTitle(QStringLiteral("Artículos"));
    CloseAllowed = true;
}

// A child of the capture window, but Qt::Window makes it a separate window, and WindowModal blocks
// only that capture window while it is open.
Tfov_lista::Tfov_lista(Sesion& sesion, Tfov_detalle* forma)
    : Tfov_lista(sesion, static_cast<QWidget*>(forma))
{
    m_forma = forma;
    Tag = -1;
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::WindowModal);
}

Tfov_lista::~Tfov_lista() = default;

Tfov_lista* Tfov_lista::abreSobre(Sesion& sesion, Tfov_detalle& forma)
{
    // Only a direct child is reused, which gives one list per capture window; the parent owns it.
    auto* lista = forma.findChild<Tfov_lista*>(QString(), Qt::FindDirectChildrenOnly);
    if (!lista) {
        lista = new Tfov_lista(sesion, &forma);
        lista->resize(forma.size()); // until the window manager maximises it
    }
    lista->show();
    lista->raise();
    lista->activateWindow();
    return lista;
}

void Tfov_lista::showEvent(QShowEvent* evento)
{
    TMForm::showEvent(evento);
    // Shows from the window system, such as a restore from minimised, skip both the setup and the
    // refresh below.
    if (evento->spontaneous())
        return;
    if (m_primera) {
        m_primera = false;
        // Without a capture window, the warehouse is 0.
        const ContextoCaptura* c = m_forma ? &m_forma->captura().contexto() : nullptr;
        // The list must exist before creaGrid, which reads its table and its price lists.
        m_lista = std::make_unique<ListaArticulos>(m_sesion, c ? c->AlmID : 0);
        EjecutaConAviso([this] { m_lista->CargaPrecios(); });
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(0);
        creaGrid();
        columna->addWidget(cxGrid, 1);
        columna->addWidget(creaPanel());
        vBusca->setFocus();
        // The load is delayed so the window is on screen, and maximised if it is top-level, before
        // Carga runs inside this call.
        QTimer::singleShot(100, this, [this] {
            if (isWindow())
                setWindowState(windowState() | Qt::WindowMaximized);
            Carga();
        });
    }
    // The overlay is re-centred on every show, since the size may have changed.
    pCargando->move((width() - pCargando->width()) / 2, (height() - pCargando->height()) / 2);
    EjecutaConAviso([this] { m_lista->LeeNoBaja(); });
}

void Tfov_lista::creaGrid()
{
    cxGrid = new QTableView(this);
    const ContextoCaptura* c = m_forma ? &m_forma->captura().contexto() : nullptr;
    // The price colours follow the capture's Precio1 and Precio2, or 0 for both when there is no
    // capture window.
    m_modelo = new ModeloArticulos(m_lista->mArt(), c ? c->Precio1 : 0, c ? c->Precio2 : 0, this);
    creaColumnas();
    cxGrid->setModel(m_modelo);
    m_delegado = new DelegadoArticulos(*m_lista, *m_modelo, this);
    cxGrid->setItemDelegate(m_delegado);
    cxGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid->setTabKeyNavigation(false);
    cxGrid->verticalHeader()->hide();
    cxGrid->verticalHeader()->setDefaultSectionSize(kPixelesPorFila + 3);
    cxGrid->horizontalHeader()->setHighlightSections(false);
    cxGrid->horizontalHeader()->setSectionsMovable(false);
    // The focused row keeps its colours when the grid loses the focus.
    QPalette paleta = cxGrid->palette();
    for (QPalette::ColorRole rol : {QPalette::Highlight, QPalette::HighlightedText})
        paleta.setColor(QPalette::Inactive, rol, paleta.color(QPalette::Active, rol));
    cxGrid->setPalette(paleta);
    // These widths belong to the five fixed columns that creaColumnas puts first.
    const int anchos[] = {115, 115, 449, 100, 255};
    // A price column is 75 pixels, or as wide as its caption needs.
    const QFontMetrics encabezado(cxGrid->horizontalHeader()->font());
    // For example, a 70-pixel caption gives a width of 86, while a 40-pixel caption stays at 75.
    for (int i = 0; i < m_modelo->columnCount(); ++i)
        cxGrid->setColumnWidth(i, i < 5 ? anchos[i]
                                        : std::max(75, encabezado.horizontalAdvance(
                                                           m_modelo->headerData(i, Qt::Horizontal).toString())
                                                           + 16));
    // The filter sees the grid's keys before the view handles them.
    cxGrid->installEventFilter(this);
    connect(cxGrid, &QTableView::doubleClicked, this, &Tfov_lista::agrega);
    // After a reset, or when the table moves, the view's row follows the table's.
    // muestraFilaActual skips the change when both agree, which stops the echo through
    // currentRowChanged.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &Tfov_lista::muestraFilaActual);
    connect(&m_lista->mArt(), &TablaMemoria::filaActualCambiada, this, &Tfov_lista::muestraFilaActual);
    // In the other direction, a click or an arrow key in the view moves the table's current row.
    connect(cxGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& fila) {
        if (fila.isValid())
            m_lista->mArt().irAFila(fila.row());
    });

    // A framed overlay with a running count, shown only while Carga runs.
    pCargando = new QFrame(this);
    auto* marco = static_cast<QFrame*>(pCargando);
    marco->setFrameShape(QFrame::Panel);
    marco->setAutoFillBackground(true);
    auto* filas = new QVBoxLayout(pCargando);
    auto* titulo = new QLabel(QStringLiteral("Cargando artículos"), pCargando);
    lCuenta = new QLabel(QStringLiteral("0"), pCargando);
    for (QLabel* l : {titulo, lCuenta}) {
        l->setAlignment(Qt::AlignCenter);
        filas->addWidget(l);
    }
    pCargando->setFixedSize(220, 70);
    pCargando->hide();
}

void Tfov_lista::creaColumnas()
{
    // The fixed columns come in the order of the widths in creaGrid, then one column per price
    // list, with the i-th list as field kPrimerPrecio + i.
    QList<ModeloTablaMemoria::Columna> columnas{{ListaArticulos::Clave, QStringLiteral("Clave")},
                                                {ListaArticulos::ClaveA, QStringLiteral("Clave alterna")},
                                                {ListaArticulos::Articulo, QStringLiteral("Artículo")},
                                                {ListaArticulos::Localizacion, QStringLiteral("Localización")},
                                                {ListaArticulos::Linea, QStringLiteral("Línea")}};
    const auto& precios = m_lista->mprecios();
    for (int i = 0; i < precios.size(); ++i)
        columnas.append({ListaArticulos::kPrimerPrecio + i, precios.at(i).nombre_mostrar});
    m_modelo->setColumnas(columnas);
}

QWidget* Tfov_lista::creaPanel()
{
    auto* panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    QPalette cielo = panel->palette();
    cielo.setColor(QPalette::Window, kCielo);
    panel->setPalette(cielo);
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(8, 4, 8, 6);
    rClave = new QRadioButton(QStringLiteral("&Clave"), panel);
    rLinea = new QRadioButton(QStringLiteral("&Línea"), panel);
    rNombre = new QRadioButton(QStringLiteral("&Nombre"), panel);
    rTodo = new QRadioButton(QStringLiteral("Todo"), panel);
    rTodo->setChecked(true);
    for (QRadioButton* r : {rClave, rLinea, rNombre, rTodo}) {
        fila->addWidget(r);
        connect(r, &QRadioButton::clicked, this, &Tfov_lista::eleccion);
    }
    vBusca = new QLineEdit(panel);
    vBusca->installEventFilter(this);
    fila->addWidget(vBusca, 1);
    bActualizar = new QPushButton(QStringLiteral("Actuali&zar"), panel);
    bIrDoc = new QPushButton(QStringLiteral("Ir al documento"), panel);
    bIrDoc->setToolTip(QStringLiteral("Ctrl + O"));
    // With no capture window there is no document to go back to.
    bIrDoc->setEnabled(m_forma != nullptr);
    for (QPushButton* b : {bActualizar, bIrDoc}) {
        // NoFocus leaves the focus in the search box or the grid when a button is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        fila->addWidget(b);
    }
    // Typing is upper-cased as it happens, and vBuscaChange relies on that.
    MayusculasAlEscribir(vBusca);
    connect(vBusca, &QLineEdit::textChanged, this, &Tfov_lista::vBuscaChange);
    connect(bActualizar, &QPushButton::clicked, this, &Tfov_lista::Carga);
    connect(bIrDoc, &QPushButton::clicked, this, &Tfov_lista::IrAlDocumento);
    return panel;
}

void Tfov_lista::Carga()
{
    // The overlay is repainted directly, here and in the count callback, so it shows while the
    // load runs inside this call.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cxGrid->setUpdatesEnabled(false);
    lCuenta->setText(QStringLiteral("0"));
    pCargando->move((width() - pCargando->width()) / 2, (height() - pCargando->height()) / 2);
    pCargando->show();
    pCargando->raise();
    pCargando->repaint();
    // A failed load is reported, and the cursor, the updates and the search are restored either
    // way.
    EjecutaConAviso([this] {
        m_lista->Carga([this](int cuenta) {
            lCuenta->setText(QString::number(cuenta));
            pCargando->repaint();
        });
    });
    pCargando->hide();
    cxGrid->setUpdatesEnabled(true);
    {
        // The box is cleared with its signals blocked, so vBuscaChange does not run for the
        // change.
        const QSignalBlocker bloqueo(vBusca);
        vBusca->clear();
    }
    eleccion();
    QApplication::restoreOverrideCursor();
}

// The radio button chosen: what is searched, what is painted, the order.
void Tfov_lista::eleccion()
{
    using E = ListaArticulos::Eleccion;
    const E e = rClave->isChecked() ? E::Clave : rLinea->isChecked() ? E::Linea : rNombre->isChecked() ? E::Nombre : E::Todo;
    m_lista->setEleccion(e);
    const int campo = e == E::Clave ? ListaArticulos::Clave : e == E::Linea ? ListaArticulos::Linea : ListaArticulos::Articulo;
    m_delegado->setColumna(m_modelo->columnaDe(campo));
    cxGrid->viewport()->update();
    if (vBusca->isVisible())
        vBusca->setFocus();
}

void Tfov_lista::vBuscaChange()
{
    const QString mayusculas = vBusca->text(); // in capitals already
    // The list filters by the text and keeps its words in ListaP, which the delegate paints.
    m_lista->busca(mayusculas);
    m_delegado->setPalabras(m_lista->ListaP());
    cxGrid->viewport()->update();
}

void Tfov_lista::muestraFilaActual()
{
    const int fila = m_lista->mArt().filaActual();
    // Nothing is set while the table has no current row.
    if (fila >= 0 && cxGrid->currentIndex().row() != fila)
        cxGrid->setCurrentIndex(m_modelo->index(fila, 0));
}

void Tfov_lista::agrega()
{
    const int id = m_lista->idActual();
    // A row id under 1, or no capture window, adds nothing.
    if (!m_forma || id < 1)
        return;
    // Errors from AgregaArt are shown instead of thrown, and the list stays open.
    EjecutaConAviso([this, id] { m_forma->captura().AgregaArt(id); });
}

void Tfov_lista::IrAlDocumento()
{
    if (!m_forma)
        return;
    close();
    m_forma->activateWindow();
}

bool Tfov_lista::teclaRejilla(QKeyEvent* tecla)
{
    const QString texto = tecla->text();
    // A single printable character other than a space, typed on the grid: a letter starts a new
    // search with that letter, and anything else is swallowed.
    if (texto.size() == 1 && texto.at(0).isPrint() && texto.at(0) != QLatin1Char(' ')) {
        const QChar c = texto.at(0);
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))) {
            vBusca->setFocus();
            vBusca->setText(texto);
            // The cursor goes to the end so further typing appends.
            vBusca->setCursorPosition(int(vBusca->text().size()));
        }
        // Other characters would jump to a row by its first letters.
        return true;
    }
    return false;
}

bool Tfov_lista::teclaBusqueda(QKeyEvent* tecla)
{
    TablaMemoria& filas = m_lista->mArt();
    switch (tecla->key()) {
    case Qt::Key_Escape:
        // Clearing the box fires textChanged, so vBuscaChange runs with empty text.
        vBusca->clear();
        return true;
    default:
        // Other keys move the table's row, with a page set to the grid height divided by
        // kPixelesPorFila and at least 1; a 380-pixel grid gives 20. Keys that mueveConTecla
        // declines reach the line edit.
        return filas.mueveConTecla(tecla->key(), qMax(1, cxGrid->height() / kPixelesPorFila));
    }
}

bool Tfov_lista::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && (objeto == cxGrid || objeto == vBusca)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Enter and Ctrl+O work the same from the grid and from the search box.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            agrega();
            return true;
        }
        if (tecla->key() == Qt::Key_O && tecla->modifiers() == Qt::ControlModifier) {
            IrAlDocumento();
            return true;
        }
        return objeto == cxGrid ? teclaRejilla(tecla) : teclaBusqueda(tecla);
    }
    return TMForm::eventFilter(objeto, evento);
}
