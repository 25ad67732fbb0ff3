/*
 * Security module window: pick a user, then view or change that user's permissions module by
 * module. The left tree mirrors the menu hierarchy loaded by EdicionPermisos. Selecting a node
 * fills a fixed pool of TSafeCheckGroup boxes, stacked by hand inside a scroll area. Each box
 * records its module in the "Tag" property and, in m_lugares, the Lugar of each of its options, so
 * a checkbox index can be turned into a permission. Nothing is loaded until the window is first
 * shown and the configuration reconnects. Checkboxes are enabled only between Modificar and
 * Guardar.
 */
#include "admin/tfmodseguridad.h"

#include "admin/tsafecheckgroup.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/lista_busqueda.h"
#include "comun/tflista.h"
#include "shell/sesion.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Text the user field shows before any user has been picked.
const QString kSinUsuario = QStringLiteral(" < Seleccione un usuario >");
constexpr int kClave = Qt::UserRole; // the menu key of a tree node

// Box height from its number of options: 0 or 1 gives 40, 2 gives 65, up to 5 it is 25 each (4
// gives 100), beyond that 22 each (6 gives 132).
int alturaGrupo(int opciones)
{
    if (opciones <= 1)
        return 40;
    if (opciones == 2)
        return 65;
    return opciones * (opciones <= 5 ? 25 : 22);
}

} // namespace

TfModSeguridad::TfModSeguridad(Sesion& sesion, QWidget* parent)
    : TMForm(parent)
    , m_sesion(sesion)
    , m_edicion(sesion)
{
    setWindowTitle(QStringLiteral("Módulo de Seguridad"));
    resize(760, 520);

    auto* barra = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("&Usuario:"), this);
    vUsuario = new QLineEdit(kSinUsuario, this);
    vUsuario->setReadOnly(true);
    vUsuario->setMinimumWidth(240);
    etiqueta->setBuddy(vUsuario);
    bPers = new QToolButton(this);
    bPers->setText(QStringLiteral("..."));
    bPers->setToolTip(QStringLiteral("Seleccionar usuario (F4)"));
    bEditUsr = new QPushButton(QStringLiteral("&Modificar"), this);
    bSaveUsr = new QPushButton(QStringLiteral("&Guardar"), this);
    bCancelUsr = new QPushButton(QStringLiteral("Cancelar"), this);
    // All three buttons stay disabled until a user is chosen in bPersClick.
    bEditUsr->setEnabled(false);
    bSaveUsr->setEnabled(false);
    bCancelUsr->setEnabled(false);
    barra->addWidget(etiqueta);
    barra->addWidget(vUsuario);
    barra->addWidget(bPers);
    barra->addStretch(1);
    barra->addWidget(bEditUsr);
    barra->addWidget(bSaveUsr);
    barra->addWidget(bCancelUsr);

    tvMenus = new QTreeWidget(this);
    tvMenus->setHeaderHidden(true);
    tvMenus->setColumnCount(1);

    auto* derecha = new QWidget(this);
    auto* columna = new QVBoxLayout(derecha);
    columna->setContentsMargins(0, 0, 0, 0);
    lTitulo = new QLabel(derecha);
    QFont negrita = lTitulo->font();
    negrita.setBold(true);
    lTitulo->setFont(negrita);
    sbGrupos = new QScrollArea(derecha);
    // The scroll area does not resize its content, so anchoGrupos and tvMenusChange set
    // m_contenido's size themselves.
    m_contenido = new QWidget;
    sbGrupos->setWidget(m_contenido);
    sbGrupos->setWidgetResizable(false);
    columna->addWidget(lTitulo);
    columna->addWidget(sbGrupos, 1);

    auto* division = new QSplitter(this);
    division->addWidget(tvMenus);
    division->addWidget(derecha);
    division->setStretchFactor(1, 1);
    division->setSizes({220, 520});

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(barra);
    principal->addWidget(division, 1);

    creaGrupos();

    // The tree and user-picker handlers run inside EjecutaConAviso; the edit and save buttons are
    // connected directly.
    connect(tvMenus, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* nodo) { EjecutaConAviso([&] { tvMenusChange(nodo); }); });
    connect(bPers, &QToolButton::clicked, this, [this] { EjecutaConAviso([this] { bPersClick(); }); });
    connect(bEditUsr, &QPushButton::clicked, this, &TfModSeguridad::bEditUsrClick);
    connect(bSaveUsr, &QPushButton::clicked, this, &TfModSeguridad::bSaveUsrClick);
}

// All kGrupos boxes are created once, hidden, and reused for every node; Tag 0 marks a box not
// assigned to any module.
void TfModSeguridad::creaGrupos()
{
    for (int i = 0; i < kGrupos; ++i) {
        auto* grupo = new TSafeCheckGroup(m_contenido);
        grupo->hide();
        QFont negrita = grupo->font();
        negrita.setBold(true);
        grupo->setFont(negrita);
        grupo->setProperty("Tag", 0);
        connect(grupo, &TSafeCheckGroup::OnButtonClick, this,
                [this, grupo](int indice, bool marcado) { GrupoButtonClick(grupo, indice, marcado); });
        m_grupos.append(grupo);
    }
}

// Tests isHidden rather than isVisible, so it gives the boxes in use even while the window itself
// is hidden.
QList<TSafeCheckGroup*> TfModSeguridad::gruposVisibles() const
{
    QList<TSafeCheckGroup*> visibles;
    for (TSafeCheckGroup* g : m_grupos) {
        if (!g->isHidden())
            visibles.append(g);
    }
    return visibles;
}

void TfModSeguridad::showEvent(QShowEvent* evento)
{
    TMForm::showEvent(evento);
    // The setup below runs only on the first show; Acceso is passed to the editing state before
    // the tree is loaded.
    if (m_mostrada)
        return;
    m_mostrada = true;
    m_edicion.Acceso = Acceso;
    Conectado = m_sesion.ReconectaConfig();
    if (Conectado)
        EjecutaConAviso([this] { CreaArbol(); });
}

// F4 is ignored while bPers is disabled, that is, while a user's permissions are being edited.
void TfModSeguridad::keyPressEvent(QKeyEvent* evento)
{
    // F4 picks the user from anywhere in the window, as in the lookup fields.
    if (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::NoModifier && bPers->isEnabled()) {
        bPers->click();
        return;
    }
    TMForm::keyPressEvent(evento);
}

void TfModSeguridad::resizeEvent(QResizeEvent* evento)
{
    TMForm::resizeEvent(evento);
    anchoGrupos();
}

void TfModSeguridad::anchoGrupos()
{
    // Boxes fill the viewport width minus 35, never below 100: a 400-pixel viewport gives
    // 365-pixel boxes and 375-pixel content.
    const int ancho = std::max(100, sbGrupos->viewport()->width() - 35);
    for (TSafeCheckGroup* g : m_grupos)
        g->setGeometry(5, g->y(), ancho, g->height());
    m_contenido->resize(ancho + 10, m_contenido->height());
}

// Editing stays true while clearing and filling the tree, so the currentItemChanged signals this
// causes do not rebuild the boxes. Selecting the first root afterwards then fills them once.
void TfModSeguridad::CreaArbol()
{
    Editing = true;
    tvMenus->clear();
    m_edicion.CargaMenus();
    agregaHijos(nullptr, 0);
    tvMenus->expandAll();
    Editing = false;
    if (tvMenus->topLevelItemCount() > 0)
        tvMenus->setCurrentItem(tvMenus->topLevelItem(0));
}

// Builds the tree recursively; key 0 gives the roots, and each entry's key is also stored on its
// node for tvMenusChange.
void TfModSeguridad::agregaHijos(QTreeWidgetItem* padre, int clave)
{
    for (const EdicionPermisos::EntradaMenu& e : m_edicion.Hijos(clave)) {
        auto* nodo = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(tvMenus);
        nodo->setText(0, e.Nombre);
        nodo->setData(0, kClave, e.Clave);
        agregaHijos(nodo, e.Clave);
    }
}

// Boxes are stacked from y = 4 with a 10-pixel gap. Two modules of 3 options (75 each) land at 4
// and 89, and the content becomes 174 pixels tall. Modules beyond the size of the pool are not
// shown.
void TfModSeguridad::tvMenusChange(QTreeWidgetItem* nodo)
{
    if (Editing)
        return;
    int top = 4;
    int usados = 0;
    const QList<EdicionPermisos::ModuloMenu> modulos =
        nodo ? m_edicion.Modulos(nodo->data(0, kClave).toInt()) : QList<EdicionPermisos::ModuloMenu>();
    for (const EdicionPermisos::ModuloMenu& m : modulos) {
        if (usados == m_grupos.size())
            break;
        TSafeCheckGroup* grupo = m_grupos[usados++];
        grupo->setProperty("Tag", m.Tag);
        grupo->setTitle(m.Titulo);
        QStringList items;
        QList<int> lugares;
        for (const EdicionPermisos::Opcion& o : m.Opciones) {
            items << o.Titulo;
            lugares << o.Lugar;
        }
        m_lugares.insert(grupo, lugares);
        grupo->setItems(items);
        const int alto = alturaGrupo(int(items.size()));
        grupo->setGeometry(5, top, grupo->width(), alto);
        grupo->show();
        top += alto + 10;
    }
    // Leftover boxes are hidden and reset to Tag 0, so MuestraValores and habilitaGrupos see only
    // the current node's modules.
    for (int i = usados; i < m_grupos.size(); ++i) {
        m_grupos[i]->hide();
        m_grupos[i]->setProperty("Tag", 0);
    }
    m_contenido->resize(m_contenido->width(), top);
    anchoGrupos();
    MuestraValores();
    habilitaGrupos();

    // The title is the node's text, followed by " - " and its root's text when the node is not a
    // root and the two texts differ.
    QString titulo;
    if (usados > 0 && nodo) {
        QTreeWidgetItem* raiz = nodo;
        while (raiz->parent())
            raiz = raiz->parent();
        titulo = nodo->text(0);
        if (raiz != nodo && raiz->text(0) != nodo->text(0))
            titulo += QStringLiteral(" - ") + raiz->text(0);
    }
    lTitulo->setText(titulo);
}

void TfModSeguridad::MuestraValores()
{
    // Option i of a box shows the permission at lugares[i] of that box's module for the chosen
    // user.
    for (TSafeCheckGroup* g : gruposVisibles()) {
        const int modulo = g->property("Tag").toInt();
        const QList<int> lugares = m_lugares.value(g);
        for (int i = 0; i < lugares.size(); ++i)
            g->setMarcado(i, m_edicion.Marcado(modulo, lugares[i]));
    }
}

void TfModSeguridad::habilitaGrupos()
{
    // Boxes are enabled only while Guardar is enabled and OkEnabled is set by bEditUsrClick.
    const bool habilitados = bSaveUsr->isEnabled() && OkEnabled;
    for (TSafeCheckGroup* g : m_grupos)
        g->setEnabled(habilitados);
}

void TfModSeguridad::GrupoButtonClick(TSafeCheckGroup* grupo, int indice, bool marcado)
{
    const QList<int> lugares = m_lugares.value(grupo);
    // Indexes outside the box's option list are ignored rather than passed to Marca.
    if (indice >= 0 && indice < lugares.size())
        m_edicion.Marca(grupo->property("Tag").toInt(), lugares[indice], marcado);
}

void TfModSeguridad::bPersClick()
{
    // The user list is loaded once, the first time the picker opens with a live connection.
    if (Conectado && !m_edicion.Cargado())
        m_edicion.CargaUsuarios();
    ColumnasLista = QStringList{QStringLiteral("nombre,,&Nombre,400")};
    // Only a ListaMemoria result of 1 continues, and the chosen name is then read from
    // ResultadoClave.
    if (ListaMemoria(m_edicion.mUsuarios(), QStringLiteral("Lista de usuarios")) != 1)
        return;
    if (tvMenus->topLevelItemCount() == 0 && Conectado)
        CreaArbol();
    const QString nombre = ResultadoClave;
    vUsuario->setText(nombre);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every exit from here, even if EligeUsuario throws.
    struct Restaura {
        ~Restaura() { QApplication::restoreOverrideCursor(); }
    } restaura;
    m_edicion.EligeUsuario(nombre);
    MuestraValores();
    bEditUsr->setEnabled(m_edicion.PuedeModificar());
}

// Enters edit mode: picking another user is blocked until save, and the first checkbox of the
// first visible box gets focus when there is one.
void TfModSeguridad::bEditUsrClick()
{
    bPers->setEnabled(false);
    bEditUsr->setEnabled(false);
    bSaveUsr->setEnabled(true);
    OkEnabled = m_edicion.PuedeModificar();
    m_edicion.Modificar();
    habilitaGrupos();
    if (QCheckBox* primera = gruposVisibles().isEmpty() ? nullptr : gruposVisibles().first()->boton(0))
        primera->setFocus();
}

// After saving, the boxes are disabled again and reloaded from the editing state, so they show
// what Guarda left there.
void TfModSeguridad::bSaveUsrClick()
{
    m_edicion.Guarda();
    bEditUsr->setEnabled(m_edicion.PuedeModificar());
    bPers->setEnabled(true);
    bSaveUsr->setEnabled(false);
    habilitaGrupos();
    MuestraValores();
}
