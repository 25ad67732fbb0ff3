/*
 * Shows a ListaBusqueda in a modal dialog: a grid over the list's TablaMemoria, one radio button
 * per search item and a search box; the entry functions answer 1 when accepted and 2 otherwise.
 * The current row lives in the TablaMemoria: the grid's selection follows filaActualCambiada and
 * model resets, and the user's moves in the grid go back to the table, with m_actualizar breaking
 * the loop. Each search goes through the list, then despuesDeBuscar refreshes the highlight, the
 * Aceptar button and the shown row. A static counter of shown dialogs is kept so that a second
 * list is refused.
 */
#include "comun/tflista.h"

#include "comun/delegado_resaltado.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/lista_busqueda.h"
#include "comun/mensaje.h"
#include "comun/modelo_tabla_memoria.h"
#include "comun/tabla_memoria.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

// Dialogs shown and not yet hidden or destroyed, kept by cuentaVisible.
int TFLista::s_visibles = 0;

namespace {

// The page size of PageUp and PageDown typed in the search box.
constexpr int kFilasPorPagina = 14;
constexpr int kAltoVentana = 420;
// Compact rows, so that a screen shows many.
constexpr int kAltoFila = 20;

int muestra(ListaBusqueda& lista, const QString& titulo, int indice)
{
    TFLista ventana(lista, titulo, indice, QApplication::activeWindow());
    // Accepted gives 1; Cancelar, Esc or closing the window give 2.
    return ventana.exec() == QDialog::Accepted ? 1 : 2;
}

bool puedeMostrarse()
{
    // Without columns there is nothing to show; the answer is 2, as for a cancel.
    if (ColumnasLista.isEmpty())
        return false;
    // Only one list at a time: the user is warned and the answer is 2.
    if (TFLista::hayUnaVisible()) {
        Mensaje(QStringLiteral("Cierre una o más ventanas del sistema para mostrar la lista"), QStringLiteral("Lista"),
                mb::Ok | mb::IconWarning);
        return false;
    }
    return true;
}

} // namespace

int ListaMemoria(TablaMemoria& tabla, const QString& titulo, int indice)
{
    if (!puedeMostrarse())
        return 2;
    // The list lives on the stack for as long as the dialog, which keeps a reference to it.
    ListaBusqueda lista(ColumnasLista, tabla);
    return muestra(lista, titulo, indice);
}

int ListaTabla(db::Attachment& base, db::Transaction& transaccion, const QString& tabla, const QString& titulo,
               const QString& condicion, int indice)
{
    if (!puedeMostrarse())
        return 2;
    ListaBusqueda lista(ColumnasLista, base, transaccion, tabla, condicion);
    return muestra(lista, titulo, indice);
}

TFLista::TFLista(ListaBusqueda& lista, const QString& titulo, int indice, QWidget* parent)
    : QDialog(parent)
    , m_lista(lista)
{
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Lista") : titulo);

    Lista = new QTableView(this);
    m_modelo = new ModeloTablaMemoria(lista.tabla(), this);
    m_modelo->setColumnas(lista.columnasModelo());
    Lista->setModel(m_modelo);
    m_delegado = new DelegadoResaltado(this);
    Lista->setItemDelegate(m_delegado);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->verticalHeader()->hide();
    // Rows are at least 20 pixels, or the font height plus 4 when that is taller.
    const int alto = qMax(kAltoFila, Lista->fontMetrics().height() + 4);
    Lista->verticalHeader()->setMinimumSectionSize(alto);
    Lista->verticalHeader()->setDefaultSectionSize(alto);
    Lista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Lista->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Lista->horizontalHeader()->setHighlightSections(false);
    for (int i = 0; i < lista.columnas().size(); ++i)
        Lista->setColumnWidth(i, lista.columnas().at(i).ancho);

    auto* grupo = new QGroupBox(QStringLiteral("Búsqueda rápida"), this);
    auto* filaRadios = new QHBoxLayout(grupo);
    Busqueda = new QButtonGroup(this);
    const QStringList elementos = lista.elementosBusqueda();
    for (int i = 0; i < elementos.size(); ++i) {
        auto* radio = new QRadioButton(elementos.at(i), grupo);
        Busqueda->addButton(radio, i);
        filaRadios->addWidget(radio);
    }
    Busca = new QLineEdit(this);
    Busca->installEventFilter(this);
    bAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    bAceptar->setDefault(true);
    bCancelar = new QPushButton(QStringLiteral("Ca&ncelar"), this);

    auto* panel = new QHBoxLayout;
    panel->addWidget(Busca, 1);
    panel->addWidget(bAceptar);
    panel->addWidget(bCancelar);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(Lista, 1);
    disposicion->addWidget(grupo);
    disposicion->addLayout(panel);

    const int elemento = lista.elementoInicial(indice);
    // elementoInicial returns -1 when there is no search: the group and the box are hidden, and
    // showEvent gives the focus to the grid.
    grupo->setVisible(elemento >= 0);
    Busca->setVisible(elemento >= 0);
    Busca->setEnabled(elemento >= 0);
    if (elemento >= 0)
        Busqueda->button(elemento)->setChecked(true);

    const QScreen* pantalla = parent ? parent->screen() : QGuiApplication::primaryScreen();
    resize(lista.anchoVentana(pantalla->availableGeometry().width()), kAltoVentana);

    connect(Busqueda, &QButtonGroup::idClicked, this, &TFLista::BusquedaClick);
    connect(Busca, &QLineEdit::textChanged, this, &TFLista::BuscaChange);
    connect(bAceptar, &QPushButton::clicked, this, &TFLista::bAceptarClick);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Lista, &QTableView::doubleClicked, this, &TFLista::ListaDblClick);
    // A reset loses the grid's selection, so the table's current row is selected again.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &TFLista::muestraFilaActual);
    connect(&lista.tabla(), &TablaMemoria::filaActualCambiada, this, &TFLista::muestraFilaActual);
    connect(Lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                // Only user moves reach the table; while the code sets the selection itself,
                // m_actualizar is false.
                if (m_actualizar && actual.isValid())
                    m_lista.tabla().irAFila(actual.row());
            });

    // Runs before m_actualizar turns true, so signals raised while setting up do not search again.
    m_lista.seleccionaElemento(elemento);
    despuesDeBuscar();
    m_actualizar = true;
}

TFLista::~TFLista()
{
    cuentaVisible(false);
}

void TFLista::cuentaVisible(bool visible)
{
    // m_contada stops double counting: shown counts 1, hidden goes back to 0, and the destructor
    // after a hide leaves 0.
    if (visible != m_contada)
        s_visibles += visible ? 1 : -1;
    m_contada = visible;
}

void TFLista::showEvent(QShowEvent* evento)
{
    cuentaVisible(true);
    QDialog::showEvent(evento);
    const QRect area = screen()->availableGeometry();
    // Centred horizontally on its screen; the vertical position stays.
    move(area.left() + (area.width() - width()) / 2, y());
    if (Busca->isEnabled())
        Busca->setFocus();
    else
        Lista->setFocus();
}

void TFLista::hideEvent(QHideEvent* evento)
{
    cuentaVisible(false);
    QDialog::hideEvent(evento);
}

void TFLista::BusquedaClick(int elemento)
{
    // Clicking the element already in use does nothing; m_actualizar is false so that clearing the
    // box does not run a search through BuscaChange.
    if (!m_actualizar || elemento == m_lista.elemento())
        return;
    m_actualizar = false;
    Busca->clear();
    EjecutaConAviso([&] { m_lista.seleccionaElemento(elemento); });
    despuesDeBuscar();
    m_actualizar = true;
    Busca->setFocus();
}

void TFLista::BuscaChange(const QString& texto)
{
    // Ignores text changes made by the code itself, such as the clear in BusquedaClick.
    if (!m_actualizar)
        return;
    EjecutaConAviso([&] { m_lista.busca(texto); });
    despuesDeBuscar();
}

void TFLista::despuesDeBuscar()
{
    m_delegado->setColumna(m_lista.columnaResaltada());
    m_delegado->setPalabras(m_lista.palabras());
    bAceptar->setEnabled(m_lista.aceptarHabilitado());
    muestraFilaActual();
    Lista->viewport()->update();
}

void TFLista::muestraFilaActual()
{
    const int fila = m_lista.tabla().filaActual();
    const QModelIndex actual = Lista->currentIndex();
    // Nothing to do when the view is empty or the grid is already on that row.
    if (fila < 0 || (actual.isValid() && actual.row() == fila))
        return;
    const bool antes = m_actualizar;
    m_actualizar = false;
    // Keeps the grid's current column, or column 0 when there is none.
    const QModelIndex destino = m_modelo->index(fila, qMax(0, actual.column()));
    Lista->selectionModel()->setCurrentIndex(destino, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Lista->scrollTo(destino);
    // Restores the previous value, not true, because this also runs from the constructor and
    // despuesDeBuscar while it is false.
    m_actualizar = antes;
}

bool TFLista::eventFilter(QObject* objeto, QEvent* evento)
{
    // Navigation keys typed in the search box move the table's current row instead of the text
    // cursor; filaActualCambiada then moves the grid. Returning true consumes the key.
    if (objeto == Busca && evento->type() == QEvent::KeyPress) {
        TablaMemoria& tabla = m_lista.tabla();
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_Up:
            tabla.mueve(-1);
            return true;
        case Qt::Key_Down:
            tabla.mueve(1);
            return true;
        case Qt::Key_PageUp:
            tabla.mueve(-kFilasPorPagina);
            return true;
        case Qt::Key_PageDown:
            tabla.mueve(kFilasPorPagina);
            return true;
        case Qt::Key_Home:
            tabla.primero();
            return true;
        case Qt::Key_End:
            tabla.ultimo();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFLista::bAceptarClick()
{
    // Returns without accepting while Aceptar is disabled.
    if (!bAceptar->isEnabled())
        return;
    m_lista.acepta();
    accept();
}

void TFLista::ListaDblClick()
{
    // A double click accepts only when Aceptar is enabled, through the same path as the button.
    if (bAceptar->isEnabled())
        bAceptar->click();
}
