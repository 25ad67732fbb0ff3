/*
 * Builds and drives the security-design window: a tree of menu entries loaded recursively from
 * DisenoSeguridad, a key and title editor with new, edit, delete, save and cancel buttons, and two
 * grids for the modules under the selected entry and the options of the current module. The
 * widgets hold no data of their own: each action calls into m_diseno and then EstadoBotones, which
 * recomputes which buttons are enabled and, while browsing, reloads the module grid for the
 * current node. The first show loads the tags and the tree. The grids follow the data's current
 * rows and push user picks back to it, and m_refrescando keeps a reload from counting as a pick.
 */
#include "admin/tfsis_diseno.h"

#include "admin/tfcheckbutton.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/lista_busqueda.h"
#include "comun/modelo_tabla_memoria.h"
#include "comun/tabla_memoria.h"
#include "comun/tflista.h"
#include "shell/sesion.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role under which each tree node keeps its menu key; Clave reads it back and nodo
// searches by it.
constexpr int kClave = Qt::UserRole; // the menu key of a tree node

// Creates a tool button parented to padre, with a standard style icon and a tooltip, that can take
// focus from both tab and click.
QToolButton* boton(QWidget* padre, QStyle::StandardPixmap icono, const QString& hint)
{
    auto* b = new QToolButton(padre);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// Builds a read-only table over modelo with single whole-row selection; anchos gives the starting
// widths of the first columns in order, and the last column stretches to fill the rest.
QTableView* rejilla(QWidget* padre, ModeloTablaMemoria* modelo, const QList<int>& anchos)
{
    auto* g = new QTableView(padre);
    g->setModel(modelo);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSortingEnabled(false);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionsMovable(false);
    g->horizontalHeader()->setHighlightSections(false);
    g->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < anchos.size(); ++i)
        g->setColumnWidth(i, anchos[i]);
    return g;
}

} // namespace

Tfsis_diseno::Tfsis_diseno(Sesion& sesion, QWidget* parent)
    : TMForm(parent)
    , m_sesion(sesion)
    , m_diseno(sesion)
{
    setWindowTitle(QStringLiteral("Diseño de la seguridad"));
    // The module number used on each show to look up this form's access level in the session.
    Tag = 10;

    Lista = new QTreeWidget(this);
    Lista->setHeaderHidden(true);
    Lista->setColumnCount(1);
    Lista->setFixedHeight(277);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* lClave = new QLabel(QStringLiteral("Clave:"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignRight);
    Edit1->setMaximumWidth(90);
    lClave->setBuddy(Edit1);
    auto* lTitulo = new QLabel(QStringLiteral("&Título:"), this);
    Edit2 = new QLineEdit(this);
    Edit2->setReadOnly(true);
    lTitulo->setBuddy(Edit2);

    bNew = boton(this, QStyle::SP_FileIcon, QStringLiteral("Nuevo"));
    bEdit = boton(this, QStyle::SP_FileDialogDetailedView, QStringLiteral("Modificar"));
    bDel = boton(this, QStyle::SP_TrashIcon, QStringLiteral("Borrar"));
    bSave = boton(this, QStyle::SP_DialogSaveButton, QStringLiteral("Guardar"));
    bCancel = boton(this, QStyle::SP_DialogCancelButton, QStringLiteral("Cancelar"));
    // The add menu offers either a child of the selected entry or a top-level entry; bNewClick
    // enables the first only when the tree has entries.
    pmAdd = new QMenu(this);
    mAdd = pmAdd->addAction(QStringLiteral("&Agregar"));
    mAddInd = pmAdd->addAction(QStringLiteral("Agregar &independiente"));

    auto* entrada = new QGridLayout;
    entrada->addWidget(lClave, 0, 0);
    entrada->addWidget(Edit1, 0, 1, Qt::AlignLeft);
    entrada->addWidget(lTitulo, 1, 0);
    entrada->addWidget(Edit2, 1, 1);
    auto* botonesEntrada = new QHBoxLayout;
    for (QToolButton* b : {bNew, bEdit, bDel, bSave, bCancel})
        botonesEntrada->addWidget(b);
    botonesEntrada->addStretch(1);
    entrada->addLayout(botonesEntrada, 2, 1);

    auto* lBotones = new QLabel(QStringLiteral("Botones:"), this);
    QFont negrita = lBotones->font();
    negrita.setBold(true);
    lBotones->setFont(negrita);
    m_modelModulos = new ModeloTablaMemoria(m_diseno.btnQuery(), this);
    m_modelModulos->setColumnas({{0, QStringLiteral("tag")}, {1, QStringLiteral("título")}});
    gBotones = rejilla(this, m_modelModulos, {50, 335});
    bAddServ = boton(this, QStyle::SP_ArrowRight, QStringLiteral("Agregar módulo"));
    bDelServ = boton(this, QStyle::SP_DialogDiscardButton, QStringLiteral("Quitar módulo"));
    // Both module buttons stay off until EstadoBotones decides from the design state.
    bAddServ->setEnabled(false);
    bDelServ->setEnabled(false);

    m_modelOpciones = new ModeloTablaMemoria(m_diseno.qTags(), this);
    // The option grid shows the query's column 1 (place) before its column 0 (title), reversing
    // their order in the query.
    m_modelOpciones->setColumnas({{1, QStringLiteral("lugar")}, {0, QStringLiteral("título")}});
    gOpciones = rejilla(this, m_modelOpciones, {46, 202});
    BitBtn1 = boton(this, QStyle::SP_FileIcon, QStringLiteral("Agregar opción"));
    BitBtn2 = boton(this, QStyle::SP_TrashIcon, QStringLiteral("Borrar opción"));
    BitBtn3 = boton(this, QStyle::SP_FileDialogDetailedView, QStringLiteral("Cambiar nombre de la opción"));

    auto* modulos = new QGridLayout;
    modulos->addWidget(lBotones, 0, 0);
    modulos->addWidget(gBotones, 1, 0);
    auto* botonesModulo = new QVBoxLayout;
    botonesModulo->addWidget(bAddServ);
    botonesModulo->addWidget(bDelServ);
    botonesModulo->addStretch(1);
    modulos->addLayout(botonesModulo, 1, 1);
    modulos->addWidget(gOpciones, 2, 0);
    auto* botonesOpcion = new QVBoxLayout;
    botonesOpcion->addWidget(BitBtn1);
    botonesOpcion->addWidget(BitBtn2);
    botonesOpcion->addWidget(BitBtn3);
    botonesOpcion->addStretch(1);
    modulos->addLayout(botonesOpcion, 2, 1);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Lista);
    columna->addLayout(entrada);
    columna->addLayout(modulos, 1);
    resize(480, 760);

    connect(Lista, &QTreeWidget::currentItemChanged, this, [this] { EjecutaConAviso([this] { ListaChange(); }); });
    connect(bNew, &QToolButton::clicked, this, &Tfsis_diseno::bNewClick);
    connect(bEdit, &QToolButton::clicked, this, &Tfsis_diseno::bEditClick);
    connect(bSave, &QToolButton::clicked, this, &Tfsis_diseno::bSaveClick);
    connect(bCancel, &QToolButton::clicked, this, &Tfsis_diseno::bCancelClick);
    connect(bDel, &QToolButton::clicked, this, &Tfsis_diseno::bDelClick);
    connect(bAddServ, &QToolButton::clicked, this, &Tfsis_diseno::bAddServClick);
    connect(bDelServ, &QToolButton::clicked, this, &Tfsis_diseno::bDelServClick);
    connect(BitBtn1, &QToolButton::clicked, this, &Tfsis_diseno::BitBtn1Click);
    connect(BitBtn2, &QToolButton::clicked, this, &Tfsis_diseno::BitBtn2Click);
    connect(BitBtn3, &QToolButton::clicked, this, &Tfsis_diseno::BitBtn3Click);
    // Picking a module row moves the button query to that row, reloads its options and reselects
    // the option row the data now points at. Rows set by RefrescaModulos itself are ignored
    // through m_refrescando, and an invalid index does nothing.
    connect(gBotones->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& fila) {
        if (m_refrescando || !fila.isValid())
            return;
        m_diseno.btnQuery().irAFila(fila.row());
        EjecutaConAviso([this] { m_diseno.RefrescaOpciones(); });
        muestraFilaOpcion();
    });
    // Keeps the tags query on the option row the user picked, so that later option actions start
    // from that row.
    connect(gOpciones->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& fila) {
        if (fila.isValid())
            m_diseno.qTags().irAFila(fila.row());
    });
}

// A null node, or one with no key stored, gives 0, the same key agregaHijos uses as the parent of
// top-level entries.
int Tfsis_diseno::Clave(const QTreeWidgetItem* nodo)
{
    return nodo ? nodo->data(0, kClave).toInt() : 0;
}

int Tfsis_diseno::claveSeleccionada() const
{
    return Clave(Lista->currentItem());
}

void Tfsis_diseno::showEvent(QShowEvent* evento)
{
    TMForm::showEvent(evento);
    // The access level is read again on every show; a Tag outside 0 to kModulos-1 gives 0. It is
    // copied into m_diseno so that its Puede checks use the same level.
    Acceso = (Tag >= 0 && Tag < kModulos) ? m_sesion.AccesoModulos[size_t(Tag)] : 0;
    m_diseno.Acceso = Acceso;
    // FirstTime makes the tags and the tree load only once, on the first show rather than in the
    // constructor.
    if (FirstTime) {
        FirstTime = false;
        EjecutaConAviso([this] { PrimeraActivacion(); });
    }
    EstadoBotones();
}

void Tfsis_diseno::PrimeraActivacion()
{
    m_diseno.LlenaTags();
    CargaArbol();
}

// Reloads the menu data and rebuilds the tree with its signals blocked, so clearing and refilling
// fire no ListaChange per node. The first top-level node is selected before sorting, so the
// selected node is the first one loaded, not necessarily the first one shown.
void Tfsis_diseno::CargaArbol()
{
    m_diseno.CargaMenus();
    Lista->setUpdatesEnabled(false);
    {
        const QSignalBlocker bloqueo(Lista);
        Lista->clear();
        agregaHijos(nullptr, 0);
    }
    Lista->setUpdatesEnabled(true);
    if (Lista->topLevelItemCount() > 0) {
        Lista->setCurrentItem(Lista->topLevelItem(0));
        ListaChange();
    }
    Lista->sortItems(0, Qt::AscendingOrder);
    EstadoBotones();
}

// Depth first: for each child entry of depende, creates a node under padre, or at the top level
// when padre is null, then recurses with that entry's key. For example, key 0 gives the top-level
// entries and an entry with key 5 gets its children next.
void Tfsis_diseno::agregaHijos(QTreeWidgetItem* padre, int depende)
{
    for (const DisenoSeguridad::Entrada& e : m_diseno.Hijos(depende)) {
        auto* n = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(Lista);
        n->setText(0, e.Titulo);
        n->setData(0, kClave, e.Clave);
        agregaHijos(n, e.Clave);
    }
}

// Linear search over the nodes at every depth; returns the first node with that key, or null when
// none has it.
QTreeWidgetItem* Tfsis_diseno::nodo(int clave) const
{
    for (QTreeWidgetItemIterator it(Lista); *it; ++it) {
        if (Clave(*it) == clave)
            return *it;
    }
    return nullptr;
}

// With no current node, both boxes keep the text they had.
void Tfsis_diseno::ListaChange()
{
    if (QTreeWidgetItem* n = Lista->currentItem()) {
        Edit1->setText(QString::number(Clave(n)));
        Edit2->setText(n->text(0));
    }
    EstadoBotones();
}

// Outside browsing, save and cancel are on and the title can be typed. While browsing with a node
// selected, the modules of that node are reloaded; otherwise the module data are closed. The
// module buttons are set after that reload, so they reflect the state just loaded.
void Tfsis_diseno::EstadoBotones()
{
    const bool navegando = m_diseno.Navegando();
    const bool hayEntradas = Lista->topLevelItemCount() > 0;
    bNew->setEnabled(m_diseno.PuedeAgregar());
    bEdit->setEnabled(m_diseno.PuedeModificar(hayEntradas));
    bDel->setEnabled(m_diseno.PuedeBorrar(hayEntradas));
    bSave->setEnabled(!navegando);
    bCancel->setEnabled(!navegando);
    Edit2->setReadOnly(navegando);
    if (navegando && Lista->currentItem())
        EjecutaConAviso([this] { RefrescaModulos(); });
    else
        m_diseno.CierraModulos();
    bAddServ->setEnabled(m_diseno.PuedeAgregarModulo());
    bDelServ->setEnabled(m_diseno.PuedeQuitarModulo());
}

// The Fin guard clears m_refrescando on every way out, including an exception from the reload, so
// that the module grid's selection handler does not stay muted.
void Tfsis_diseno::RefrescaModulos()
{
    m_refrescando = true;
    struct Fin {
        Tfsis_diseno* v;
        ~Fin() { v->m_refrescando = false; }
    } fin{this};
    gOpciones->setUpdatesEnabled(false);
    m_diseno.RefrescaModulos(claveSeleccionada());
    gOpciones->setUpdatesEnabled(true);
    muestraFilaModulo();
}

// Runs with m_refrescando set, so selecting the row here does not trigger the module grid's
// handler. A current row of -1 leaves the grid's selection as it was.
void Tfsis_diseno::muestraFilaModulo()
{
    const int fila = m_diseno.btnQuery().filaActual();
    if (fila >= 0)
        gBotones->setCurrentIndex(m_modelModulos->index(fila, 0));
    muestraFilaOpcion();
}

void Tfsis_diseno::muestraFilaOpcion()
{
    const int fila = m_diseno.qTags().filaActual();
    if (fila >= 0)
        gOpciones->setCurrentIndex(m_modelOpciones->index(fila, 0));
}

void Tfsis_diseno::bNewClick()
{
    mAdd->setEnabled(Lista->topLevelItemCount() > 0);
    // Chosen once the menu has closed, so that the title box keeps the focus.
    QAction* elegida = pmAdd->exec(bNew->mapToGlobal(bNew->rect().bottomLeft()));
    if (elegida == mAdd)
        Agregar(claveSeleccionada());
    else if (elegida == mAddInd)
        Agregar(0);
}

// A depende of 0 adds an independent top-level entry. The proposed key is shown only when Agrega
// ran without failing, and EstadoBotones runs either way so the buttons match the mode the design
// ended in.
void Tfsis_diseno::Agregar(int depende)
{
    int propuesta = 0;
    const bool leida = EjecutaConAviso([&] { propuesta = m_diseno.Agrega(depende); });
    EstadoBotones();
    if (leida)
        Edit1->setText(QString::number(propuesta));
    Edit2->setFocus();
}

void Tfsis_diseno::bEditClick()
{
    m_diseno.Modifica();
    EstadoBotones();
    Edit2->setFocus();
}

// The mode is read before Guarda so that the tree update below matches the operation that was
// saved. SinTitulo changes nothing and returns focus to the title box. After Guardado, an edit
// renames the current node, while an addition goes under the node holding Depende's key, or at the
// top level and selected when that key is 0 or not in the tree. Other results only refresh the
// buttons.
void Tfsis_diseno::bSaveClick()
{
    const bool adding = m_diseno.Adding();
    QString titulo = Edit2->text();
    int clave = 0;
    const DisenoSeguridad::Resultado r = m_diseno.Guarda(titulo, claveSeleccionada(), &clave);
    if (r == DisenoSeguridad::Resultado::SinTitulo) {
        Edit2->setFocus();
        return;
    }
    Edit2->setText(titulo);
    if (r == DisenoSeguridad::Resultado::Guardado) {
        if (!adding) {
            if (QTreeWidgetItem* n = Lista->currentItem())
                n->setText(0, titulo);
        } else if (QTreeWidgetItem* padre = m_diseno.Depende() != 0 ? nodo(m_diseno.Depende()) : nullptr) {
            // Under the entry the row names, wherever the selection went meanwhile.
            auto* n = new QTreeWidgetItem(padre);
            n->setText(0, titulo);
            n->setData(0, kClave, clave);
            padre->setExpanded(true);
        } else {
            auto* n = new QTreeWidgetItem(Lista);
            n->setText(0, titulo);
            n->setData(0, kClave, clave);
            Lista->setCurrentItem(n);
        }
    }
    EstadoBotones();
}

// ListaChange refills both boxes from the current node, dropping a typed title or a proposed key.
void Tfsis_diseno::bCancelClick()
{
    m_diseno.Cancela();
    EstadoBotones();
    ListaChange();
}

// The node leaves the tree only when Borra returns a non-empty string; deleting the item also
// removes its child nodes.
void Tfsis_diseno::bDelClick()
{
    QTreeWidgetItem* n = Lista->currentItem();
    if (!n)
        return;
    if (!m_diseno.Borra(Clave(n), n->text(0)).isEmpty())
        delete n;
    EstadoBotones();
}

// Sets the picker's columns before it opens; only a result of 1 goes on, and then ResultadoClave
// and ResultadoNombre give the module placed under the selected entry.
void Tfsis_diseno::bAddServClick()
{
    ColumnasLista = QStringList{QStringLiteral("tag,,&Tag,70"), QStringLiteral("titulo,,Tit&ulo,300")};
    if (ListaMemoria(m_diseno.mTags(), QStringLiteral("Lista de módulos")) != 1)
        return;
    m_diseno.AgregaModulo(claveSeleccionada(), ResultadoClave.toInt(), ResultadoNombre);
    EstadoBotones();
}

// A null tag means there is no current module row, so nothing is removed, though the buttons are
// still refreshed.
void Tfsis_diseno::bDelServClick()
{
    const QVariant tag = m_diseno.TagActual();
    if (!tag.isNull())
        m_diseno.QuitaModulo(claveSeleccionada(), tag.toInt());
    EstadoBotones();
}

// The module grid is reloaded only when AgregaOpcion reports success, and nothing happens without
// a current module.
void Tfsis_diseno::BitBtn1Click()
{
    const QVariant tag = m_diseno.TagActual();
    if (tag.isNull())
        return;
    TfCheckButton dialogo(this);
    if (dialogo.exec() == QDialog::Accepted && m_diseno.AgregaOpcion(tag.toInt(), dialogo.vValor->text()))
        EjecutaConAviso([this] { RefrescaModulos(); });
    EstadoBotones();
}

// Needs both a current module and a current option place, and removes it without asking first.
void Tfsis_diseno::BitBtn2Click()
{
    const QVariant tag = m_diseno.TagActual();
    const QVariant lugar = m_diseno.LugarActual();
    if (tag.isNull() || lugar.isNull())
        return;
    if (m_diseno.BorraOpcion(tag.toInt(), lugar.toInt()))
        EjecutaConAviso([this] { RefrescaModulos(); });
}

// Keeps the option's place and changes only its title, which comes from the same dialog used to
// add options.
void Tfsis_diseno::BitBtn3Click()
{
    const QVariant tag = m_diseno.TagActual();
    const QVariant lugar = m_diseno.LugarActual();
    if (tag.isNull() || lugar.isNull())
        return;
    TfCheckButton dialogo(this);
    if (dialogo.exec() == QDialog::Accepted && m_diseno.RenombraOpcion(tag.toInt(), lugar.toInt(), dialogo.vValor->text()))
        EjecutaConAviso([this] { RefrescaModulos(); });
}
