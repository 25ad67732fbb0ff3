// The pages of the configuration window.
#include "admin/banderas_configuracion.h"
#include "admin/modelo_precios_mostrados.h"
#include "admin/tfconfiguracion.h"
#include "comun/modelo_tabla_memoria.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The label is created under the control's parent and made its buddy, so the label's mnemonic
// moves focus to the control; adding both to a layout reparents them anyway.
QLabel* etiqueta(const QString& texto, QWidget* control)
{
    auto* l = new QLabel(texto, control->parentWidget());
    l->setBuddy(control);
    return l;
}

// An italic, word-wrapped hint in the placeholder colour, used as a full-width form row above the
// field it explains.
QLabel* nota(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setItalic(true);
    l->setFont(f);
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

// A page whose content keeps its natural height at the top.
QWidget* pagina(QWidget* padre, QLayout** contenido)
{
    auto* p = new QWidget(padre);
    auto* columna = new QVBoxLayout(p);
    columna->setContentsMargins(12, 12, 12, 12);
    columna->setSpacing(10);
    *contenido = columna;
    return p;
}

// Gives the group box title for each flag group; a value outside the six cases yields an empty
// title.
QString tituloGrupo(BanderaConfiguracion::Grupo grupo)
{
    using G = BanderaConfiguracion::Grupo;
    switch (grupo) {
    case G::Captura:
        return QStringLiteral("Captura");
    case G::Precios:
        return QStringLiteral("Precios y descuentos");
    case G::Existencias:
        return QStringLiteral("Existencias");
    case G::Clientes:
        return QStringLiteral("Clientes");
    case G::Documentos:
        return QStringLiteral("Órdenes y cotizaciones");
    case G::Impresion:
        return QStringLiteral("Impresión");
    }
    return {};
}

// Shared grid look: whole-row single selection, hidden row numbers with fixed 24-pixel rows and
// alternating colours.
void preparaRejilla(QTableView* vista)
{
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    vista->verticalHeader()->hide();
    vista->verticalHeader()->setDefaultSectionSize(24);
    vista->horizontalHeader()->setHighlightSections(false);
    vista->setAlternatingRowColors(true);
}

} // namespace

// Combos are created under the window and reparented when placed in a form. The placeholder text
// shows while no item is current, and the width is sized for 26 characters of content.
QComboBox* TfConfiguracion::lista(const QString& vacio)
{
    auto* c = new QComboBox(this);
    c->setPlaceholderText(vacio);
    c->setMinimumContentsLength(26);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// Only the two actions exist; bEdit is checkable, so one button toggles the window between
// read-only and editing.
QWidget* TfConfiguracion::creaBarra()
{
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->setIconSize(QSize(20, 20));
    bSave = barra->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Guardar y cerrar"));
    bSave->setToolTip(QStringLiteral("Guardar la configuración y cerrar la ventana"));
    bEdit = barra->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Modificar"));
    bEdit->setCheckable(true);
    bEdit->setToolTip(QStringLiteral("Permitir cambios en la configuración"));
    return barra;
}

// Top row: prices and clients stacked on the left with stretch below, the cash-register group on
// the right, both at factor 1, so the two columns share the width equally. The prices grid below
// gets stretch 1, so it takes any extra height.
QWidget* TfConfiguracion::creaPaginaOrdenes()
{
    QLayout* contenido = nullptr;
    QWidget* p = pagina(this, &contenido);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(10);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(creaGrupoPrecios());
    izquierda->addWidget(creaGrupoClientes());
    izquierda->addStretch(1);
    arriba->addLayout(izquierda, 1);
    arriba->addWidget(creaGrupoCaja(), 1);
    static_cast<QVBoxLayout*>(contenido)->addLayout(arriba);

    auto* grupo = new QGroupBox(QStringLiteral("Precios que se mostrarán en la lista de búsqueda:"), p);
    gPrecios = new QTableView(grupo);
    // The model works over m_edicion.Precios, so the grid shows the prices held in the editing
    // state.
    m_modeloPrecios = new ModeloPreciosMostrados(m_edicion.Precios, this);
    gPrecios->setModel(m_modeloPrecios);
    preparaRejilla(gPrecios);
    // The name and "show as" columns share the spare width; the show, net and order columns stay
    // fixed at 90 pixels.
    gPrecios->horizontalHeader()->setSectionResizeMode(ModeloPreciosMostrados::Nombre, QHeaderView::Stretch);
    gPrecios->horizontalHeader()->setSectionResizeMode(ModeloPreciosMostrados::MostrarComo, QHeaderView::Stretch);
    gPrecios->setColumnWidth(ModeloPreciosMostrados::Mostrar, 90);
    gPrecios->setColumnWidth(ModeloPreciosMostrados::Neto, 90);
    gPrecios->setColumnWidth(ModeloPreciosMostrados::Orden, 90);
    gPrecios->setMinimumHeight(150);
    auto* columna = new QVBoxLayout(grupo);
    columna->addWidget(gPrecios);
    static_cast<QVBoxLayout*>(contenido)->addWidget(grupo, 1);
    return p;
}

// Cash and credit default price pickers, each preceded by a hint row.
QWidget* TfConfiguracion::creaGrupoPrecios()
{
    auto* grupo = new QGroupBox(QStringLiteral("Precios"), this);
    vPrecio1 = lista(QString());
    vPrecios2 = lista(QString());
    auto* f = new QFormLayout(grupo);
    f->addRow(nota(QStringLiteral("Precio predeterminado para la venta de contado"), grupo));
    f->addRow(etiqueta(QStringLiteral("Precio contado:"), vPrecio1), vPrecio1);
    f->addRow(nota(QStringLiteral("Precio predeterminado para las ventas de crédito"), grupo));
    f->addRow(etiqueta(QStringLiteral("Precio crédito:"), vPrecios2), vPrecios2);
    return grupo;
}

QWidget* TfConfiguracion::creaGrupoClientes()
{
    auto* grupo = new QGroupBox(QStringLiteral("Clientes"), this);
    vClientes = new QLineEdit(grupo);
    // The default client is chosen only through bBuscaCliente; the field itself cannot be typed
    // into.
    vClientes->setReadOnly(true);
    bBuscaCliente = new QToolButton(grupo);
    bBuscaCliente->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    bBuscaCliente->setToolTip(QStringLiteral("Buscar el cliente predeterminado"));
    auto* cliente = new QHBoxLayout;
    cliente->setSpacing(2);
    cliente->addWidget(vClientes, 1);
    cliente->addWidget(bBuscaCliente);
    edSerieC = new QLineEdit(grupo);
    // The client-key prefix accepts only ASCII letters and digits, any length including empty.
    edSerieC->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]*")), edSerieC));
    edSerieC->setMaximumWidth(120);
    auto* f = new QFormLayout(grupo);
    f->addRow(etiqueta(QStringLiteral("Cliente predeterminado:"), vClientes), cliente);
    f->addRow(etiqueta(QStringLiteral("Prefijo para la clave de clientes:"), edSerieC), edSerieC);
    return grupo;
}

QWidget* TfConfiguracion::creaGrupoCaja()
{
    auto* grupo = new QGroupBox(QStringLiteral("Usuario y caja"), this);
    vUsuario = lista(QStringLiteral("< Seleccione un usuario >"));
    vCaja = lista(QString());
    chCajaDisplay = new QCheckBox(QStringLiteral("Caja con display"), grupo);
    vPtoTorre = lista(QString());
    // The port combo overrides the 26-character width set by lista with 8, so it fits beside the
    // checkbox.
    vPtoTorre->setMinimumContentsLength(8);
    vCajero = lista(QString());
    vAlmac = lista(QStringLiteral(" < Seleccione un almacén >"));
    vSucursal = lista(QStringLiteral("<--Seleccione una sucursal-->"));
    auto* display = new QHBoxLayout;
    display->addWidget(chCajaDisplay);
    display->addSpacing(12);
    display->addWidget(etiqueta(QStringLiteral("Puerto:"), vPtoTorre));
    display->addWidget(vPtoTorre);
    display->addStretch(1);
    auto* f = new QFormLayout(grupo);
    lUsuario = etiqueta(QStringLiteral("Usuario:"), vUsuario);
    f->addRow(lUsuario, vUsuario);
    f->addRow(etiqueta(QStringLiteral("Caja:"), vCaja), vCaja);
    // An empty label keeps the display checkbox and its port aligned with the other fields instead
    // of spanning the form.
    f->addRow(QString(), display);
    f->addRow(etiqueta(QStringLiteral("Cajero:"), vCajero), vCajero);
    f->addRow(etiqueta(QStringLiteral("&Sucuarsal:"), vSucursal), vSucursal);
    f->addRow(nota(QStringLiteral("Almacén para localización de artículo y existencias."), grupo));
    f->addRow(etiqueta(QStringLiteral("Almacén:"), vAlmac), vAlmac);
    return grupo;
}

// General flags page: six group boxes laid out two per row in the order of orden. Row is n / 2 and
// column n % 2, so Existencias (n = 2) lands at row 1, column 0 and Impresión (n = 5) at row 2,
// column 1.
QWidget* TfConfiguracion::creaPaginaGeneral()
{
    QLayout* contenido = nullptr;
    QWidget* p = pagina(this, &contenido);
    auto* titulo = new QLabel(QStringLiteral("Configuracón General:"), p);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    negrita.setPointSizeF(negrita.pointSizeF() * 1.2);
    titulo->setFont(negrita);
    contenido->addWidget(titulo);

    using G = BanderaConfiguracion::Grupo;
    QHash<G, QVBoxLayout*> grupos;
    auto* rejilla = new QGridLayout;
    rejilla->setSpacing(10);
    const G orden[] = {G::Captura, G::Precios, G::Existencias, G::Clientes, G::Documentos, G::Impresion};
    int n = 0;
    for (G g : orden) {
        auto* caja = new QGroupBox(tituloGrupo(g), p);
        grupos.insert(g, new QVBoxLayout(caja));
        // Qt::AlignTop keeps a short box at the top of its cell when its neighbour in the same row
        // is taller.
        rejilla->addWidget(caja, n / 2, n % 2, Qt::AlignTop);
        ++n;
    }
    // Each flag's checkbox goes into the box of its group, in the order BanderasConfiguracion
    // lists them, and into cBanderas under its settings key.
    for (const BanderaConfiguracion& b : BanderasConfiguracion()) {
        auto* check = new QCheckBox(b.texto, p);
        cBanderas.insert(b.clave, check);
        grupos.value(b.grupo)->addWidget(check);
    }
    // The report name field goes at the bottom of the Impresión box, after that group's
    // checkboxes.
    edNombre = new QLineEdit(p);
    auto* reporte = new QHBoxLayout;
    reporte->addWidget(etiqueta(QStringLiteral("Nombre del reporte:"), edNombre));
    reporte->addWidget(edNombre, 1);
    grupos.value(G::Impresion)->addLayout(reporte);
    // Equal column stretch gives both columns the same width; the trailing stretch keeps the grid
    // at the top of the page.
    rejilla->setColumnStretch(0, 1);
    rejilla->setColumnStretch(1, 1);
    static_cast<QVBoxLayout*>(contenido)->addLayout(rejilla);
    static_cast<QVBoxLayout*>(contenido)->addStretch(1);
    return p;
}

// Sender account page; the port field accepts digits only, and the whole group is capped at 640
// pixels wide.
QWidget* TfConfiguracion::creaPaginaCorreo()
{
    QLayout* contenido = nullptr;
    QWidget* p = pagina(this, &contenido);
    auto* grupo = new QGroupBox(QStringLiteral("Envío de correo: "), p);
    vCorreoRem = new QLineEdit(grupo);
    vCorreoRem->setToolTip(QStringLiteral("Puede escribir varias direcciones separadas por \";\""));
    vPass = new QLineEdit(grupo);
    vPass->setEchoMode(QLineEdit::Password);
    vHost = new QLineEdit(grupo);
    vPuerto = new QLineEdit(grupo);
    vPuerto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), vPuerto));
    vPuerto->setMaximumWidth(90);
    CBTipoCorreo = new QComboBox(grupo);
    // Item order matters to whatever reads the index: 0 is "Normal", 1 is "Google-OAuth 2.0".
    CBTipoCorreo->addItems({QStringLiteral("Normal"), QStringLiteral("Google-OAuth 2.0")});
    btnGoogle = new QPushButton(QStringLiteral("Google"), grupo);
    // The Google button starts disabled.
    btnGoogle->setEnabled(false);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(CBTipoCorreo);
    tipo->addWidget(btnGoogle);
    tipo->addStretch(1);
    auto* f = new QFormLayout(grupo);
    f->addRow(etiqueta(QStringLiteral("E-Mail del remitente:"), vCorreoRem), vCorreoRem);
    f->addRow(etiqueta(QStringLiteral("Pass:"), vPass), vPass);
    f->addRow(etiqueta(QStringLiteral("Host:"), vHost), vHost);
    f->addRow(etiqueta(QStringLiteral("Puerto:"), vPuerto), vPuerto);
    f->addRow(etiqueta(QStringLiteral("Tipo:"), CBTipoCorreo), tipo);
    grupo->setMaximumWidth(640);
    contenido->addWidget(grupo);
    static_cast<QVBoxLayout*>(contenido)->addStretch(1);
    return p;
}

// Exempt articles page: the grid shows only column 1 of the rows in m_edicion.mArticulos(), under
// the heading "Artículos".
QWidget* TfConfiguracion::creaPaginaArticulos()
{
    QLayout* contenido = nullptr;
    QWidget* p = pagina(this, &contenido);
    auto* grupo = new QGroupBox(QStringLiteral("Artículos a exceptuar en cambio de condición de pago."), p);
    gArticulos = new QTableView(grupo);
    m_modeloArticulos = new ModeloTablaMemoria(m_edicion.mArticulos(), this);
    m_modeloArticulos->setColumnas({{1, QStringLiteral("Artículos")}});
    gArticulos->setModel(m_modeloArticulos);
    preparaRejilla(gArticulos);
    // Cells are not editable in place; rows change only through the add and delete buttons below.
    gArticulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gArticulos->horizontalHeader()->setStretchLastSection(true);
    bAddArt = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QStringLiteral("Agregar una línea"), grupo);
    bDelArt = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Borrar una línea"), grupo);
    auto* botones = new QHBoxLayout;
    botones->addWidget(bAddArt);
    botones->addWidget(bDelArt);
    botones->addStretch(1);
    auto* columna = new QVBoxLayout(grupo);
    columna->addWidget(gArticulos, 1);
    columna->addLayout(botones);
    grupo->setMaximumWidth(720);
    contenido->addWidget(grupo);
    return p;
}
