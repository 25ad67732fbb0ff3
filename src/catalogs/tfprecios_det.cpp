/*
 * A modal editor of one price policy held by `EdicionPolitica`. It has a header with name, active
 * flag and validity dates, and three tabs (groups, lines, articles). Each tab is a `QTableView`
 * over a `ModeloNiveles` with a `DelegadoNiveles`. Header widgets write straight into `m_edicion`
 * as they change, and `muestraEncabezado` copies the values back with signals blocked.
 * `aplicaModo` sets read-only state, edit triggers and toolbar actions from `Editando()` and the
 * `Puede*` queries. An event filter on the three views handles focus-in, Enter, row deletion and
 * opening the article list. Save, delete and navigation run through `EjecutaConAviso`, and a
 * refused save returns a `FocoPolitica` that `enfoca` uses to place the cursor.
 */
#include "catalogs/tfprecios_det.h"

#include "catalogs/delegado_niveles.h"
#include "catalogs/edicion_politica.h"
#include "catalogs/modelo_niveles.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/lista_busqueda.h"
#include "comun/tflista.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kAltoFila = 22;

// `Unidades`, and any value outside the switch, fall through to 90.
int anchoColumna(ColumnaNivel columna)
{
    switch (columna) {
    case ColumnaNivel::Clave:
        return 110;
    case ColumnaNivel::Nombre:
        return 280;
    case ColumnaNivel::Precio:
        return 170;
    case ColumnaNivel::Unidades:
        break;
    }
    return 90;
}

bool esEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// Keys that open the article pick list from the articles' "Nombre" cell.
bool abreLista(const QKeyEvent* e)
{
    // F2, F4 and Alt+Down always open the list. Otherwise any printable character typed without
    // Ctrl or Alt opens it, with Shift allowed. So typing a letter in that cell starts the pick
    // list instead of editing the cell.
    if (e->key() == Qt::Key_F2 || e->key() == Qt::Key_F4)
        return true;
    if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))
        return true;
    return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !e->text().isEmpty() && e->text().at(0).isPrint();
}

} // namespace

TfPrecios_det::TfPrecios_det(EdicionPolitica& edicion, QWidget* parent)
    : QDialog(parent)
    , m_edicion(edicion)
{
    setWindowTitle(QStringLiteral("Políticas"));
    pPestanas = new QTabWidget(this);
    // `m_grids` is indexed by `int(pestana)`, and the tabs are added in this order. So tab index
    // 0, which `Guarda` returns to, is the groups grid.
    creaGrid(Pestana::Grupos, QStringLiteral("Grupos de líneas"));
    creaGrid(Pestana::Lineas, QStringLiteral("Líneas de artículos"));
    creaGrid(Pestana::Articulos, QStringLiteral("Artículos"));

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 6);
    columna->addWidget(creaBarra());
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(8, 4, 8, 0);
    cuerpo->addWidget(creaEncabezado());
    cuerpo->addWidget(pPestanas, 1);
    columna->addLayout(cuerpo, 1);
    resize(800, 480);

    // Both calls need the header widgets and toolbar actions built above. The header is filled
    // first, then enabled or disabled by mode.
    muestraEncabezado();
    aplicaModo();
}

QWidget* TfPrecios_det::creaBarra()
{
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->setIconSize(QSize(20, 20));
    const auto icono = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
    bGuardarCerrar = barra->addAction(icono(QStyle::SP_DialogSaveButton), QStringLiteral("Guardar y cerrar"));
    bGuardarNuevo = barra->addAction(icono(QStyle::SP_FileDialogNewFolder), QStringLiteral("Guardar y nuevo"));
    barra->addSeparator();
    bEditar = barra->addAction(icono(QStyle::SP_FileDialogDetailedView), QStringLiteral("Editar tienda"));
    // The checked state carries the requested mode into `bEditarClick`.
    bEditar->setCheckable(true);
    bEliminar = barra->addAction(icono(QStyle::SP_TrashIcon), QStringLiteral("Eliminar tienda"));
    barra->addSeparator();
    bArriba = barra->addAction(icono(QStyle::SP_ArrowUp), QStringLiteral("Arriba"));
    bAbajo = barra->addAction(icono(QStyle::SP_ArrowDown), QStringLiteral("Abajo"));

    connect(bGuardarCerrar, &QAction::triggered, this, [this] { Guarda(true); });
    connect(bGuardarNuevo, &QAction::triggered, this, [this] { Guarda(false); });
    connect(bEditar, &QAction::triggered, this, &TfPrecios_det::bEditarClick);
    connect(bEliminar, &QAction::triggered, this, &TfPrecios_det::bEliminarClick);
    connect(bArriba, &QAction::triggered, this, [this] { Navega(false); });
    connect(bAbajo, &QAction::triggered, this, [this] { Navega(true); });
    return barra;
}

QWidget* TfPrecios_det::creaEncabezado()
{
    auto* panel = new QWidget(this);
    vNombre = new QLineEdit(panel);
    vNombre->setMaxLength(50);
    auto* etiqueta = new QLabel(QStringLiteral("Nombre:"), panel);
    etiqueta->setBuddy(vNombre);
    cActiva = new QCheckBox(QStringLiteral("Activa"), panel);
    cVigencia = new QCheckBox(QStringLiteral("Vigencia"), panel);
    dInicio = new QDateEdit(panel);
    dFin = new QDateEdit(panel);
    for (QDateEdit* fecha : {dInicio, dFin}) {
        fecha->setCalendarPopup(true);
        fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }

    auto* rejilla = new QGridLayout(panel);
    rejilla->setContentsMargins(0, 0, 0, 4);
    rejilla->addWidget(etiqueta, 0, 0);
    rejilla->addWidget(vNombre, 0, 1, 1, 6);
    rejilla->addWidget(cActiva, 1, 1);
    rejilla->addWidget(cVigencia, 1, 2);
    rejilla->addWidget(dInicio, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("al"), panel), 1, 4);
    rejilla->addWidget(dFin, 1, 5);
    rejilla->setColumnStretch(6, 1);

    // `textEdited` fires only for user typing. So `setText` here and in `muestraEncabezado` does
    // not re-enter `vNombreEdited`.
    connect(vNombre, &QLineEdit::textEdited, this, &TfPrecios_det::vNombreEdited);
    connect(cActiva, &QCheckBox::toggled, this, [this](bool activa) { m_edicion.Activa = activa; });
    // Turning validity on or off also enables or disables the two dates through `aplicaModo`.
    connect(cVigencia, &QCheckBox::toggled, this, [this](bool vigencia) {
        m_edicion.Vigencia = vigencia;
        aplicaModo();
    });
    connect(dInicio, &QDateEdit::dateChanged, this, [this](QDate fecha) { m_edicion.VigenciaIni = fecha; });
    connect(dFin, &QDateEdit::dateChanged, this, [this](QDate fecha) { m_edicion.VigenciaFin = fecha; });
    return panel;
}

void TfPrecios_det::creaGrid(Pestana pestana, const QString& titulo)
{
    Grid& g = m_grids[int(pestana)];
    g.vista = new QTableView(pPestanas);
    g.modelo = new ModeloNiveles(m_edicion, pestana, this);
    g.delegado = new DelegadoNiveles(*g.modelo, this);
    g.vista->setModel(g.modelo);
    g.vista->setItemDelegate(g.delegado);
    g.vista->setSelectionMode(QAbstractItemView::SingleSelection);
    g.vista->verticalHeader()->hide();
    g.vista->verticalHeader()->setDefaultSectionSize(kAltoFila);
    g.vista->horizontalHeader()->setHighlightSections(false);
    g.vista->horizontalHeader()->setStretchLastSection(true);
    // Each column's width comes from its kind, not its position, so every tab gets the same widths
    // for the same columns.
    for (int c = 0; c < g.modelo->columnCount(); ++c)
        g.vista->setColumnWidth(c, anchoColumna(g.modelo->columna(c)));
    // The filter sits on the view itself; `gridDe` matches the view pointer to find its `Grid`.
    g.vista->installEventFilter(this);
    pPestanas->addTab(g.vista, titulo);

    // The lambdas capture a pointer to this tab's `Grid` entry, not a copy.
    const Grid* grid = &g;
    connect(g.delegado, &DelegadoNiveles::enterConfirmado, this, [this, grid] { GridEnter(*grid); });
    connect(g.vista, &QTableView::doubleClicked, this, [this, grid](const QModelIndex& celda) {
        // Only the name cell of the articles tab reacts. `AbreListaArticulos` also requires edit
        // mode.
        if (grid->modelo->pestana() == Pestana::Articulos && grid->modelo->columna(celda.column()) == ColumnaNivel::Nombre)
            AbreListaArticulos(*grid);
    });
}

QTableView* TfPrecios_det::grid(Pestana pestana) const
{
    return m_grids[int(pestana)].vista;
}

const TfPrecios_det::Grid* TfPrecios_det::gridDe(const QObject* vista) const
{
    // Returns null for any object that is not one of the three views.
    for (const Grid& g : m_grids) {
        if (g.vista == vista)
            return &g;
    }
    return nullptr;
}

void TfPrecios_det::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    vNombre->setFocus();
}

void TfPrecios_det::muestraEncabezado()
{
    // Blocking stops the `toggled` and `dateChanged` lambdas from writing back into `m_edicion`,
    // and stops `aplicaModo` from running midway. `vNombre` needs no blocker because it listens
    // only to `textEdited`.
    const QSignalBlocker a(cActiva), v(cVigencia), i(dInicio), f(dFin);
    vNombre->setText(m_edicion.Nombre);
    cActiva->setChecked(m_edicion.Activa);
    cVigencia->setChecked(m_edicion.Vigencia);
    dInicio->setDate(m_edicion.VigenciaIni);
    dFin->setDate(m_edicion.VigenciaFin);
}

void TfPrecios_det::aplicaModo()
{
    const bool editando = m_edicion.Editando();
    vNombre->setReadOnly(!editando);
    cActiva->setEnabled(editando);
    cVigencia->setEnabled(editando);
    dInicio->setEnabled(editando && m_edicion.Vigencia);
    dFin->setEnabled(editando && m_edicion.Vigencia);
    // Outside edit mode no key or double-click opens a cell editor, in any of the three tabs.
    const auto disparadores = editando ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                             | QAbstractItemView::AnyKeyPressed
                                       : QAbstractItemView::NoEditTriggers;
    for (const Grid& g : m_grids)
        g.vista->setEditTriggers(disparadores);
    bGuardarCerrar->setEnabled(m_edicion.PuedeGuardarYCerrar());
    bGuardarNuevo->setEnabled(m_edicion.PuedeGuardar());
    bEditar->setEnabled(m_edicion.PuedeEditar());
    bEditar->setChecked(editando);
    bEliminar->setEnabled(m_edicion.PuedeEliminar());
    bArriba->setEnabled(m_edicion.PuedeNavegar());
    bAbajo->setEnabled(m_edicion.PuedeNavegar());
}

void TfPrecios_det::vNombreEdited(const QString& texto)
{
    // `setText` moves the cursor to the end, so its old position is restored. For example, typing
    // "a" into "AB|C" gives "ABA|C", not "ABAC|".
    const QString mayusculas = texto.toUpper();
    if (mayusculas != texto) {
        const int cursor = vNombre->cursorPosition();
        vNombre->setText(mayusculas);
        vNombre->setCursorPosition(cursor);
    }
    m_edicion.Nombre = mayusculas;
}

bool TfPrecios_det::confirmaCeldas()
{
    // An open editor in any grid's current cell must pass `confirma`. The first refusal stops the
    // loop and returns false.
    for (const Grid& g : m_grids) {
        QWidget* editor = g.vista->indexWidget(g.vista->currentIndex());
        if (editor && !g.delegado->confirma(editor))
            return false;
    }
    return true;
}

void TfPrecios_det::enfoca(const FocoPolitica& foco)
{
    switch (foco.control) {
    case FocoPolitica::Control::Nombre:
        vNombre->setFocus();
        return;
    case FocoPolitica::Control::FechaInicial:
        dInicio->setFocus();
        return;
    case FocoPolitica::Control::Celda:
        break;
    }
    // For a cell, the tab is selected and focused. A negative row leaves the current cell as it
    // is.
    const Grid& g = m_grids[int(foco.pestana)];
    pPestanas->setCurrentWidget(g.vista);
    g.vista->setFocus();
    if (foco.fila >= 0)
        g.vista->setCurrentIndex(g.modelo->index(foco.fila, g.modelo->columnaDe(foco.columna)));
}

void TfPrecios_det::Guarda(bool cerrar)
{
    // Nothing is saved while the action is not allowed or an open cell will not confirm.
    if (!(cerrar ? m_edicion.PuedeGuardarYCerrar() : m_edicion.PuedeGuardar()) || !confirmaCeldas())
        return;
    FocoPolitica foco;
    bool guardada = false;
    if (!EjecutaConAviso([&] { guardada = m_edicion.Guarda(&foco); }))
        return;
    // A refused save returns the control to focus in `foco`.
    if (!guardada) {
        enfoca(foco);
        return;
    }
    if (cerrar) {
        accept();
        return;
    }
    // "Guardar y nuevo" clears the policy, refreshes the header and mode, and goes back to the
    // first tab and the name.
    m_edicion.PreparaNueva();
    muestraEncabezado();
    aplicaModo();
    pPestanas->setCurrentIndex(0);
    vNombre->setFocus();
}

void TfPrecios_det::bEditarClick(bool editando)
{
    // When Qt unchecks the action and an open cell will not confirm, the check is put back and
    // edit mode stays on.
    if (!editando && !confirmaCeldas()) {
        bEditar->setChecked(true);
        return;
    }
    m_edicion.setEditando(editando);
    aplicaModo();
}

void TfPrecios_det::bEliminarClick()
{
    bool eliminada = false;
    // The dialog closes only when the call succeeds and `Elimina` reports a deletion.
    if (EjecutaConAviso([&] { eliminada = m_edicion.Elimina(); }) && eliminada)
        accept();
}

void TfPrecios_det::Navega(bool abajo)
{
    EjecutaConAviso([&] {
        if (abajo)
            m_edicion.Abajo();
        else
            m_edicion.Arriba();
    });
    // The header and mode are refreshed even when the move fails, so they show whatever
    // `m_edicion` now holds.
    muestraEncabezado();
    aplicaModo();
}

void TfPrecios_det::GridEnter(const Grid& grid)
{
    const QModelIndex actual = grid.vista->currentIndex();
    if (!actual.isValid())
        return;
    // Enter moves right until the last column, then to column 0 of the next row.
    if (actual.column() + 1 < grid.modelo->columnCount()) {
        grid.vista->setCurrentIndex(actual.sibling(actual.row(), actual.column() + 1));
        return;
    }
    int siguiente = actual.row() + 1;
    // In edit mode `agregaEnBlanco` gives the row to go to. For example, Enter on the last column
    // of row 4 goes to the row it returns instead of row 5.
    if (m_edicion.Editando())
        siguiente = grid.modelo->niveles().agregaEnBlanco();
    // Past the last row, the current cell stays where it is.
    if (siguiente < grid.modelo->rowCount())
        grid.vista->setCurrentIndex(grid.modelo->index(siguiente, 0));
}

void TfPrecios_det::GridBorraFila(const Grid& grid)
{
    const QModelIndex actual = grid.vista->currentIndex();
    if (!m_edicion.Editando() || !actual.isValid())
        return;
    NivelesPolitica& niveles = grid.modelo->niveles();
    niveles.elimina(actual.row());
    // At least one row is kept so the grid always has a cell to edit.
    if (niveles.vacio())
        niveles.agregaEnBlanco();
    // The same row keeps the focus, or the new last row if the last one was deleted. For example,
    // deleting row 3 of 4 leaves 3 rows and selects min(3, 2) = 2.
    grid.vista->setCurrentIndex(grid.modelo->index(qMin(actual.row(), niveles.filas() - 1), actual.column()));
}

void TfPrecios_det::GridEntra(const Grid& grid)
{
    // A blank first row is seeded only in edit mode and only when this tab has no rows.
    if (!m_edicion.Editando() || !grid.modelo->niveles().vacio())
        return;
    grid.modelo->niveles().agregaEnBlanco();
    grid.vista->setCurrentIndex(grid.modelo->index(0, 0));
}

void TfPrecios_det::AbreListaArticulos(const Grid& grid)
{
    const QModelIndex celda = grid.vista->currentIndex();
    if (!m_edicion.Editando() || !celda.isValid())
        return;
    TablaMemoria* articulos = nullptr;
    // Getting the article catalog can fail; the list is then not shown.
    if (!EjecutaConAviso([&] { articulos = &m_edicion.catalogos().mArtNom(); }))
        return;
    // `ColumnasLista` is set right before `ListaMemoria`, which receives only the table and a
    // title.
    ColumnasLista = QStringList{QStringLiteral("Clave,,Clave,100"), QStringLiteral("Nombre,,Nombre,300")};
    // Any result other than 1 leaves the cell unchanged.
    if (ListaMemoria(*articulos, QStringLiteral("Lista de artículos")) != 1)
        return;
    m_edicion.AsignaArticuloElegido(celda.row());
    // The current index is restored because the list dialog moved focus. Then the cursor advances
    // as Enter would.
    grid.vista->setCurrentIndex(celda);
    GridEnter(grid);
}

bool TfPrecios_det::eventFilter(QObject* objeto, QEvent* evento)
{
    const Grid* g = gridDe(objeto);
    if (!g)
        return QDialog::eventFilter(objeto, evento);
    // Returning false lets the view still take focus after a blank row may have been added.
    if (evento->type() == QEvent::FocusIn) {
        GridEntra(*g);
        return false;
    }
    // Other events on the views pass through untouched, without going to the dialog's filter.
    if (evento->type() != QEvent::KeyPress)
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    // Enter is consumed so neither the view nor the dialog acts on it.
    if (esEnter(tecla->key())) {
        GridEnter(*g);
        return true;
    }
    const bool control = tecla->modifiers() & Qt::ControlModifier;
    // Ctrl+Delete and Ctrl+B both delete the current row; `GridBorraFila` ignores them outside
    // edit mode.
    if (control && (tecla->key() == Qt::Key_Delete || tecla->key() == Qt::Key_B)) {
        GridBorraFila(*g);
        return true;
    }
    const QModelIndex actual = g->vista->currentIndex();
    const bool nombreDeArticulo = g->modelo->pestana() == Pestana::Articulos && actual.isValid()
                                  && g->modelo->columna(actual.column()) == ColumnaNivel::Nombre;
    if (nombreDeArticulo && m_edicion.Editando() && abreLista(tecla)) {
        AbreListaArticulos(*g);
        return true;
    }
    return false;
}
