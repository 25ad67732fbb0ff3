#include "lists/tfov_buscacotiz.h"

#include "comun/delegado_resaltado.h"
#include "comun/entrada_mayusculas.h"
#include "comun/ejecuta_con_aviso.h"
#include "lists/busqueda_cotizaciones.h"
#include "lists/modelo_cotizaciones.h"
#include "lists/modelo_lineas_cotizacion.h"
#include "lists/panel_fechas.h"

#include <QAction>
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

using Campo = BusquedaCotizaciones::Cotizacion;

// Page Up and Page Down in the search box move this many rows.
constexpr int kFilasPorPagina = 10;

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
    Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QApplication::restoreOverrideCursor(); }
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;
};

} // namespace

Tfov_BuscaCOTIZ::Tfov_BuscaCOTIZ(Sesion& sesion, QWidget* parent, const QDate& hoy)
    : QDialog(parent)
    , m_busqueda(std::make_unique<BusquedaCotizaciones>(sesion))
    , m_hoy(hoy)
{
    setWindowTitle(QStringLiteral("Seleccione una cotización"));
    creaRejillas();
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(cxCotizaciones, 3);
    columna->addWidget(cxLineas, 2);
    columna->addWidget(creaPanelBusqueda());
    resize(900, 600);
}

Tfov_BuscaCOTIZ::~Tfov_BuscaCOTIZ() = default;

std::optional<int> Tfov_BuscaCOTIZ::elige(Sesion& sesion, QWidget* parent, const QDate& hoy)
{
    Tfov_BuscaCOTIZ dialogo(sesion, parent, hoy);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.FOLIO();
}

std::optional<int> Tfov_BuscaCOTIZ::FOLIO() const
{
    return m_busqueda->folioActual();
}

void Tfov_BuscaCOTIZ::creaRejillas()
{
    m_modelo = new ModeloCotizaciones(m_busqueda->cotizaciones(), this);
    cxCotizaciones = rejilla(m_modelo, {62, 90, 240, 90, 170, 90}, this);
    m_delegado = new DelegadoResaltado(this);
    cxCotizaciones->setItemDelegate(m_delegado);
    mEliminar = new QAction(QStringLiteral("Eliminar"), cxCotizaciones);
    cxCotizaciones->addAction(mEliminar);
    cxCotizaciones->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(mEliminar, &QAction::triggered, this, &Tfov_BuscaCOTIZ::bEliminarClick);
    connect(cxCotizaciones, &QTableView::doubleClicked, this, [this] {
        if (bAceptar->isEnabled())
            bAceptarClick();
    });
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &Tfov_BuscaCOTIZ::muestraActual);
    connect(cxCotizaciones->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& fila) {
                if (fila.isValid() && fila.row() != m_busqueda->cotizaciones().filaActual())
                    enfoca(fila.row());
            });

    m_modeloLineas = new ModeloLineasCotizacion(m_busqueda->lineas(), this);
    cxLineas = rejilla(m_modeloLineas, {100, 300, 80, 70, 60}, this);
    cxLineas->setFocusPolicy(Qt::NoFocus);
}

QWidget* Tfov_BuscaCOTIZ::creaPanelBusqueda()
{
    auto* panel = new QWidget(this);
    vBusca = new QLineEdit(panel);
    vBusca->installEventFilter(this);
    auto* etiqueta = new QLabel(QStringLiteral("&Buscar:"), panel);
    etiqueta->setBuddy(vBusca);
    MayusculasAlEscribir(vBusca);
    connect(vBusca, &QLineEdit::textChanged, this, &Tfov_BuscaCOTIZ::vBuscaChange);

    rFolio = new QRadioButton(QStringLiteral("fol&io"), panel);
    rCliente = new QRadioButton(QStringLiteral("C&liente"), panel);
    rObservaciones = new QRadioButton(QStringLiteral("&observaciones"), panel);
    rFolio->setChecked(true);
    const std::pair<QRadioButton*, int> campos[] = {
        {rFolio, Campo::FOLIO}, {rCliente, Campo::NOMBRE}, {rObservaciones, Campo::OBSERVACIONES}};
    auto* radios = new QHBoxLayout;
    for (const auto& [boton, campo] : campos) {
        radios->addWidget(boton);
        connect(boton, &QRadioButton::clicked, this, [this, campo = campo] { campoBusqueda(campo); });
    }
    radios->addStretch();

    auto* busqueda = new QGridLayout;
    busqueda->addWidget(etiqueta, 0, 0);
    busqueda->addWidget(vBusca, 0, 1);
    busqueda->addLayout(radios, 1, 1);
    busqueda->setRowStretch(2, 1);

    pFechas = new PanelFechas(m_hoy, panel);
    auto* pagina = new QTabWidget(panel);
    pagina->addTab(pFechas, QStringLiteral("Fecha"));
    connect(pFechas, &PanelFechas::rangoCambiado, this, &Tfov_BuscaCOTIZ::carga);

    bAceptar = new QPushButton(QStringLiteral("&Aceptar"), panel);
    bAceptar->setDefault(true);
    bCancelar = new QPushButton(QStringLiteral("&Cancelar"), panel);
    bEliminar = new QPushButton(QStringLiteral("Eliminar"), panel);
    for (QPushButton* b : {bCancelar, bEliminar})
        b->setAutoDefault(false);
    connect(bAceptar, &QPushButton::clicked, this, &Tfov_BuscaCOTIZ::bAceptarClick);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bEliminar, &QPushButton::clicked, this, &Tfov_BuscaCOTIZ::bEliminarClick);
    auto* botones = new QVBoxLayout;
    botones->addWidget(bAceptar);
    botones->addWidget(bCancelar);
    botones->addStretch();
    botones->addWidget(bEliminar);

    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addLayout(busqueda, 1);
    fila->addWidget(pagina);
    fila->addLayout(botones);
    return panel;
}

void Tfov_BuscaCOTIZ::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_mostrado)
        return;
    m_mostrado = true;
    carga();
    campoBusqueda(Campo::FOLIO);
}

void Tfov_BuscaCOTIZ::carga()
{
    {
        const Espera espera;
        EjecutaConAviso([this] { m_busqueda->carga(pFechas->rango()); });
    }
    muestraActual();
    vBusca->setFocus();
}

void Tfov_BuscaCOTIZ::campoBusqueda(int campo)
{
    EjecutaConAviso([this, campo] { m_busqueda->setCampoBusqueda(campo); });
    m_delegado->setPalabras({});
    m_delegado->setColumna(m_modelo->columnaDe(campo));
    {
        const QSignalBlocker silencio(vBusca);
        vBusca->clear();
    }
    muestraActual();
    vBusca->setFocus();
}

void Tfov_BuscaCOTIZ::vBuscaChange()
{
    const QString mayusculas = vBusca->text(); // in capitals already
    EjecutaConAviso([this, &mayusculas] { m_busqueda->busca(mayusculas); });
    m_delegado->setPalabras(m_busqueda->ListaP());
    cxCotizaciones->viewport()->update();
    muestraActual();
}

void Tfov_BuscaCOTIZ::enfoca(int fila)
{
    EjecutaConAviso([this, fila] { m_busqueda->enfoca(fila); });
    muestraActual();
}

void Tfov_BuscaCOTIZ::muestraActual()
{
    const int fila = m_busqueda->cotizaciones().filaActual();
    if (fila >= 0 && cxCotizaciones->currentIndex().row() != fila)
        cxCotizaciones->setCurrentIndex(m_modelo->index(fila, 0));
    bAceptar->setEnabled(m_busqueda->aceptarHabilitado());
}

void Tfov_BuscaCOTIZ::bAceptarClick()
{
    if (m_busqueda->aceptarHabilitado())
        accept();
}

void Tfov_BuscaCOTIZ::bEliminarClick()
{
    EjecutaConAviso([this] { m_busqueda->Elimina(); });
    muestraActual();
    vBusca->setFocus();
}

bool Tfov_BuscaCOTIZ::teclaBusqueda(QKeyEvent* tecla)
{
    const int actual = m_busqueda->cotizaciones().filaActual();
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
        enfoca(m_busqueda->cotizaciones().filas() - 1);
        return true;
    case Qt::Key_Up:
        enfoca(actual - 1);
        return true;
    case Qt::Key_Down:
        enfoca(actual + 1);
        return true;
    default:
        return false;
    }
}

bool Tfov_BuscaCOTIZ::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == vBusca && evento->type() == QEvent::KeyPress && teclaBusqueda(static_cast<QKeyEvent*>(evento)))
        return true;
    return QDialog::eventFilter(objeto, evento);
}
