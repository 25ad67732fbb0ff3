/*
 * Builds the window that lists one kind of ERP document for the chosen period and status, and
 * opens documents from it in the capture window. The ListaDocumentos owned here holds the rows
 * (mOyC), the period and the search. ModeloListaDocumentos shows them in the grid, and the current
 * row is kept in step both ways between grid and row table. The first show loads the list and
 * applies the checked status, which reloads it. Later reloads come from SetDate, run by the
 * refresh action, a new status, a stored period or the capture window. Subclasses supply
 * bNuevoClick, bAbrirClick and recupera.
 */
#include "lists/tflista_documentos.h"

#include "capture/contexto_captura.h"
#include "capture/tfov_detalle.h"
#include "capture/captura.h"
#include "capture/diario_captura.h"
#include "comun/delegado_resaltado.h"
#include "comun/entrada_mayusculas.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/mensaje.h"
#include "lists/lista_documentos.h"
#include "lists/modelo_lista_documentos.h"
#include "lists/preparacion_captura.h"
#include "lists/tfbuscadocumento.h"
#include "lists/tfov_buscacotiz.h"
#include "lists/tfov_lista.h"
#include "lists/tfperiodo.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Page Up / Page Down move by the grid's height over this many pixels.
constexpr int kPixelesPorFila = 19;

// The loading notice, the hourglass and the grid's updates last as long as a reload.
class Carga {
public:
    // repaint draws the notice at once, since the reload runs before the event loop could paint
    // it.
    Carga(QLabel* aviso, QWidget* grid)
        : m_aviso(aviso)
        , m_grid(grid)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_aviso->show();
        m_aviso->raise();
        m_aviso->repaint();
        // The grid stops painting while rows change under it.
        m_grid->setUpdatesEnabled(false);
    }
    // Undone in reverse order on leaving the scope, also when the scope is left by an exception.
    ~Carga()
    {
        m_grid->setUpdatesEnabled(true);
        m_aviso->hide();
        QApplication::restoreOverrideCursor();
    }
    // A copy would undo the cursor and the notice twice.
    Carga(const Carga&) = delete;
    Carga& operator=(const Carga&) = delete;

private:
    QLabel* m_aviso;
    QWidget* m_grid;
};

} // namespace

TfLista_documentos::TfLista_documentos(Sesion& sesion, std::unique_ptr<ListaDocumentos> lista, const QString& titulo,
                                       const QList<Estatus>& estatus, QWidget* parent)
    : TMForm(parent)
    , m_sesion(sesion)
    , m_lista(std::move(lista))
{
    setWindowTitle(titulo);
    CloseAllowed = true;
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    creaBarra(estatus);
    creaGrid();
    // The toolbar is found as a child because creaBarra does not return it.
    columna->addWidget(findChild<QToolBar*>());
    columna->addWidget(cxGrid, 1);
    columna->addWidget(creaPanelBusqueda());

    // Created after the grid so it stacks above it; showEvent centres it.
    pCargando = new QLabel(QStringLiteral("Cargando el listado\npor favor espere"), this);
    pCargando->setAlignment(Qt::AlignCenter);
    pCargando->setFrameShape(QFrame::Panel);
    pCargando->setAutoFillBackground(true);
    pCargando->setFixedSize(220, 60);
    pCargando->hide();
}

TfLista_documentos::~TfLista_documentos() = default;

void TfLista_documentos::creaBarra(const QList<Estatus>& estatus)
{
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->setIconSize(QSize(20, 20));
    bNuevo = barra->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Nuevo"));
    bAbrir = barra->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Abrir"));
    // The period button has no text; the read-only box beside it shows the caption.
    bPeriodo = barra->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString());
    vPeriodo = new QLineEdit(barra);
    vPeriodo->setReadOnly(true);
    vPeriodo->setFocusPolicy(Qt::NoFocus);
    vPeriodo->setStyleSheet(QStringLiteral("color: red;"));
    barra->addWidget(vPeriodo);

    bEstatus = new QToolButton(barra);
    bEstatus->setPopupMode(QToolButton::InstantPopup);
    bEstatus->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(bEstatus);
    m_estatus = new QActionGroup(this);
    for (const Estatus& e : estatus) {
        QAction* a = menu->addAction(e.first);
        a->setCheckable(true);
        a->setData(int(e.second));
        m_estatus->addAction(a);
    }
    // The last status given is checked at the start, so the list of statuses must not be empty.
    m_estatus->actions().constLast()->setChecked(true); // "Todos"
    bEstatus->setMenu(menu);
    barra->addWidget(bEstatus);

    bActualizar = barra->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Actualizar"));
    // Every action of the bar has a key, named in its tooltip.
    const auto tecla = [this](QAction* accion, const QKeySequence& teclas, const QString& que) {
        accion->setShortcut(teclas);
        // The keys work while focus is anywhere inside this window.
        accion->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        accion->setToolTip(QStringLiteral("%1 (%2)").arg(que, teclas.toString(QKeySequence::NativeText)));
        addAction(accion);
    };
    tecla(bNuevo, QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("Nuevo documento"));
    tecla(bPeriodo, QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("Periodo que se muestra"));
    tecla(bActualizar, QKeySequence(Qt::Key_F5), QStringLiteral("Actualizar la lista"));
    // An action with no button of its own gives Ctrl+T to the status menu and lends its tooltip to
    // the tool button.
    auto* menuEstatus = new QAction(this);
    tecla(menuEstatus, QKeySequence(Qt::CTRL | Qt::Key_T), QStringLiteral("Estatus que se muestra"));
    bEstatus->setToolTip(menuEstatus->toolTip());
    connect(menuEstatus, &QAction::triggered, bEstatus, &QToolButton::showMenu);

    // bNuevoClick runs under EjecutaConAviso. The Abrir action goes through abre, which first
    // checks that there is a row.
    connect(bNuevo, &QAction::triggered, this, [this] { EjecutaConAviso([this] { bNuevoClick(); }); });
    connect(bAbrir, &QAction::triggered, this, &TfLista_documentos::abre);
    connect(bPeriodo, &QAction::triggered, this, &TfLista_documentos::bPeriodoClick);
    connect(m_estatus, &QActionGroup::triggered, this, &TfLista_documentos::estatusElegido);
    connect(bActualizar, &QAction::triggered, this, &TfLista_documentos::SetDate);
}

void TfLista_documentos::creaGrid()
{
    cxGrid = new QTableView(this);
    m_modelo = new ModeloListaDocumentos(*m_lista, this);
    cxGrid->setModel(m_modelo);
    m_delegado = new DelegadoResaltado(this);
    cxGrid->setItemDelegate(m_delegado);
    cxGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid->verticalHeader()->hide();
    // Rows are 3 pixels taller than the kPixelesPorFila used to count a page.
    cxGrid->verticalHeader()->setDefaultSectionSize(kPixelesPorFila + 3);
    cxGrid->horizontalHeader()->setHighlightSections(false);
    cxGrid->horizontalHeader()->setStretchLastSection(true);
    // The classic widths, widened where this font would cut a date or an amount.
    const QFontMetrics letra(cxGrid->font());
    const QFontMetrics encabezado(cxGrid->horizontalHeader()->font());
    const struct {
        int ancho;
        QString muestra;
    } columnas[] = {{62, QStringLiteral("A0000000")}, {71, QStringLiteral("00/00/0000")}, {345, QString()},
                    {76, QStringLiteral("000,000.00")}, {100, QStringLiteral("Cancelada")}, {90, QString()}};
    // Each of the first six columns takes the largest of its classic width, its sample text plus
    // 12 and its title plus 16. A date sample measuring 66 pixels gives 78, wider than 71.
    for (int c = 0; c < 6; ++c) {
        const int texto = letra.horizontalAdvance(columnas[c].muestra) + 12;
        const int titulo = encabezado.horizontalAdvance(m_modelo->headerData(c, Qt::Horizontal).toString()) + 16;
        cxGrid->setColumnWidth(c, std::max({columnas[c].ancho, texto, titulo}));
    }
    // The document kind column is hidden; subclasses still read the kind from the row table.
    cxGrid->setColumnHidden(m_modelo->columnaDe(ListaDocumentos::TipoDoc), true);
    cxGrid->installEventFilter(this);
    connect(cxGrid, &QTableView::doubleClicked, this, [this] { abre(); });
    // The grid follows the row table after a reset and whenever the table's current row moves.
    // muestraFilaActual sets the grid only when it differs, so the grid-to-table link below does
    // not loop.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &TfLista_documentos::muestraFilaActual);
    connect(&m_lista->mOyC(), &TablaMemoria::filaActualCambiada, this, &TfLista_documentos::muestraFilaActual);
    // A row picked in the grid becomes the row table's current row.
    connect(cxGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& fila) {
        if (fila.isValid())
            m_lista->mOyC().irAFila(fila.row());
    });
}

QWidget* TfLista_documentos::creaPanelBusqueda()
{
    auto* panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    QPalette cielo = panel->palette();
    cielo.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    panel->setPalette(cielo);
    rFolio = new QRadioButton(QStringLiteral("&Folio"), panel);
    rCliente = new QRadioButton(QStringLiteral("&Cliente"), panel);
    rReferencia = new QRadioButton(QStringLiteral("&Referencia"), panel);
    const std::pair<QRadioButton*, int> botones[] = {
        {rFolio, ListaDocumentos::Folio}, {rCliente, ListaDocumentos::Nombre}, {rReferencia, ListaDocumentos::Referencia}};
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(8, 4, 8, 6);
    for (const auto& [boton, campo] : botones) {
        // Each button keeps its field in a "Tag" property as well as in its slot.
        boton->setProperty("Tag", campo);
        fila->addWidget(boton);
        // Choosing a field restarts the search on it.
        connect(boton, &QRadioButton::clicked, this, [this, campo = campo] { campoBusqueda(campo); });
    }
    rFolio->setChecked(true);
    vBusca = new QLineEdit(panel);
    vBusca->installEventFilter(this);
    fila->addWidget(vBusca, 1);
    // Typed text turns to capitals, so vBuscaChange gets capitals.
    MayusculasAlEscribir(vBusca);
    connect(vBusca, &QLineEdit::textChanged, this, &TfLista_documentos::vBuscaChange);
    // The highlight starts on the folio column to match rFolio being checked.
    m_delegado->setColumna(m_modelo->columnaDe(ListaDocumentos::Folio));
    return panel;
}

void TfLista_documentos::showEvent(QShowEvent* evento)
{
    TMForm::showEvent(evento);
    // Centred on every show, since the window may have been resized.
    pCargando->move((width() - pCargando->width()) / 2, (height() - pCargando->height()) / 2);
    if (m_mostrada)
        return;
    // The rest runs on the first show only.
    m_mostrada = true;
    // With Acceso 0 the user can neither create nor open documents.
    bNuevo->setEnabled(Acceso != 0);
    bAbrir->setEnabled(Acceso != 0);
    EjecutaConAviso([this] { m_lista->muestra(); });
    muestraPeriodo();
    // Applying the checked status runs SetDate, which is the first load of rows.
    estatusElegido(m_estatus->checkedAction());
    vBusca->setFocus();
}

void TfLista_documentos::SetDate()
{
    {
        // The Carga scope ends before muestraFilaActual, so the grid paints again and the notice
        // is gone before the row is selected.
        const Carga carga(pCargando, cxGrid);
        EjecutaConAviso([this] { m_lista->SetDate(); });
        // A reload drops the search text, and the change runs vBuscaChange with an empty text.
        vBusca->clear();
    }
    muestraFilaActual();
}

void TfLista_documentos::estatusElegido(QAction* accion)
{
    // The action's data holds the status letter a subclass gave, such as 'T' for all.
    const char letra = char(accion->data().toInt());
    bEstatus->setText(ListaDocumentos::tituloEstatus(letra));
    m_lista->AplicaEstatus(letra);
    SetDate();
}

void TfLista_documentos::campoBusqueda(int campo)
{
    m_lista->setCampoBusqueda(campo);
    m_delegado->setColumna(m_modelo->columnaDe(campo));
    vBusca->clear();
    // Focus moves only when the box can take it.
    if (vBusca->isEnabled() && vBusca->isVisible())
        vBusca->setFocus();
}

void TfLista_documentos::vBuscaChange()
{
    const QString mayusculas = vBusca->text(); // in capitals already
    m_lista->busca(mayusculas);
    m_delegado->setPalabras(m_lista->ListaP());
    // Repaints so the delegate highlights the new words.
    cxGrid->viewport()->update();
}

void TfLista_documentos::muestraPeriodo()
{
    vPeriodo->setText(m_lista->periodo().titulo());
    // The box is as wide as its caption plus 15 pixels.
    vPeriodo->setFixedWidth(vPeriodo->fontMetrics().horizontalAdvance(vPeriodo->text()) + 15);
}

void TfLista_documentos::bPeriodoClick()
{
    TfPeriodo dialogo(this);
    dialogo.muestra(m_lista->periodo().periodo());
    // Nothing changes when the dialog is cancelled or the configuration database cannot be
    // reconnected.
    if (dialogo.exec() != QDialog::Accepted || !m_sesion.ReconectaConfig())
        return;
    // The new period is in force and shown even when storing it fails, but rows are reloaded only
    // when it was stored.
    const bool guardado = m_lista->periodo().elige(dialogo.eleccion());
    muestraPeriodo();
    if (guardado)
        SetDate();
}

void TfLista_documentos::muestraFilaActual()
{
    const int fila = m_lista->mOyC().filaActual();
    // A negative row means none. An equal row is left alone, so selection signals don't bounce
    // back.
    if (fila >= 0 && cxGrid->currentIndex().row() != fila)
        cxGrid->setCurrentIndex(m_modelo->index(fila, 0));
}

void TfLista_documentos::abre()
{
    // Enter and double-click come here too, so they respect a disabled Abrir and an empty list.
    if (!bAbrir->isEnabled() || !m_lista->hayActual())
        return;
    EjecutaConAviso([this] { bAbrirClick(); });
}

// Checks run in order and stop at the first that fails: a client key prefix in the registry,
// readable ids, an existing cash register and cashier, an existing branch, then the capture
// context. Only then is the branch copied in.
bool TfLista_documentos::preparaNuevo(ContextoCaptura& contexto, const QString& sinConfigurar)
{
    const auto aviso = [](const QString& texto) {
        Mensaje(texto, kAvisoSistema, mb::Ok | mb::IconInformation);
        return false;
    };
    if (m_sesion.registro().lee(QStringLiteral("SerieCliente")).trimmed().isEmpty())
        return aviso(QStringLiteral("Debe cofigurar un prefijo para la clave del cliente."));
    PreparacionCaptura preparacion(m_sesion);
    if (!preparacion.ValidaConfiguracion())
        return false;
    if (!preparacion.caja || !preparacion.cajero)
        return aviso(QStringLiteral("Primero debe configurar un cajero o caja."));
    if (!preparacion.Sucursal)
        return aviso(QStringLiteral("Primero debe configurar una sucursal."));
    if (!preparacion.PreparaCaptura(contexto, sinConfigurar))
        return false;
    contexto.suc_id = preparacion.Sucursalid;
    return true;
}

QString TfLista_documentos::claveDiario(const QString& archivo)
{
    // Keys of the journal of unsaved documents are this prefix followed by the file name.
    return QStringLiteral("diario:") + archivo;
}

void TfLista_documentos::DoIt(const QString& Clave)
{
    const QString prefijo = claveDiario(QString());
    // Keys without the prefix belong to something else and are ignored.
    if (!Clave.startsWith(prefijo))
        return;
    const QString archivo = Clave.mid(prefijo.size());
    const std::optional<DocumentoCaptura> documento = DiarioCaptura::lee(archivo);
    // A journal file that can't be read gives a notice and opens nothing.
    if (!documento) {
        Mensaje(QStringLiteral("No se pudo leer el documento sin guardar de %1").arg(archivo), kAvisoSistema);
        return;
    }
    EjecutaConAviso([&] { recupera(*documento); });
}

void TfLista_documentos::abreCaptura(const ContextoCaptura& contexto, const QString& titulo)
{
    ContextoCaptura c = contexto;
    // A list with a positive Tag stamps its module on the context.
    c.modulo = Tag > 0 ? Tag : c.modulo;
    // Lets the capture window step through this list. When navega finds no row at that offset,
    // nullopt is returned.
    c.navegaLista = [this](int desplazamiento) -> std::optional<FilaLista> {
        int id = 0;
        QString folio;
        if (!m_lista->navega(desplazamiento, id, folio))
            return std::nullopt;
        return FilaLista{id, folio, m_lista->surtidaActual(), m_lista->canceladaActual()};
    };
    // Search dialogs open over whatever modal window is active, which is the capture window while
    // it runs.
    c.eligeCotizacion = [this] { return Tfov_BuscaCOTIZ::elige(m_sesion, QApplication::activeModalWidget()); };
    c.abreArticulos = [this](Tfov_detalle& captura) { Tfov_lista::abreSobre(m_sesion, captura); };
    c.eligeDocumento = [this] { return TfBuscaDocumento::elige(m_sesion, QApplication::activeModalWidget()); };
    // The QPointer becomes null when the window deletes itself on close.
    QPointer<Tfov_detalle> ventana = new Tfov_detalle(m_sesion, c, this);
    ventana->setWindowTitle(titulo);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    ventana->setWindowFlags(Qt::Window);
    ventana->setWindowModality(Qt::ApplicationModal);
    // A saved order shows up in this list at once, for browsing.
    connect(&ventana->captura(), &Captura::guardadoTerminado, this, [this](bool guardado) {
        if (guardado)
            SetDate();
    });
    // A local event loop keeps this call waiting until the window is destroyed, so the list
    // reloads only after capture ends. WA_DeleteOnClose makes the window's own close destroy it.
    QEventLoop espera;
    connect(ventana, &QObject::destroyed, &espera, &QEventLoop::quit);
    ventana->show();
    espera.exec();
    // Reloads after every capture session, saved or not.
    SetDate();
}

int TfLista_documentos::filasPorPagina() const
{
    // A 380 pixel grid gives 20 rows, and never fewer than 1.
    return qMax(1, cxGrid->height() / kPixelesPorFila);
}

bool TfLista_documentos::teclaRejilla(QKeyEvent* tecla)
{
    const QString texto = tecla->text();
    // A key that starts a search moves focus to the box and starts the search with that character,
    // cursor at the end.
    if (texto.size() == 1 && ListaDocumentos::IniciaBusqueda(texto.at(0))) {
        vBusca->setFocus();
        vBusca->setText(texto);
        vBusca->setCursorPosition(int(vBusca->text().size()));
        return true;
    }
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        abre();
        return true;
    // Esc in the grid clears the search and moves focus to the box.
    case Qt::Key_Escape:
        vBusca->clear();
        vBusca->setFocus();
        return true;
    default:
        return false;
    }
}

bool TfLista_documentos::teclaBusqueda(QKeyEvent* tecla)
{
    TablaMemoria& filas = m_lista->mOyC();
    switch (tecla->key()) {
    case Qt::Key_Escape:
        vBusca->clear();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        abre();
        return true;
    default:
        // Other keys go to the row table, which moves the current row for the keys it handles; its
        // answer says whether the key was used.
        return filas.mueveConTecla(tecla->key(), filasPorPagina());
    }
}

bool TfLista_documentos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (objeto == cxGrid)
            return teclaRejilla(tecla);
        if (objeto == vBusca)
            return teclaBusqueda(tecla);
    }
    // Events the two filters don't take go on to TMForm.
    return TMForm::eventFilter(objeto, evento);
}
