#include "lists/tfbuscadocumento.h"

#include "comun/delegado_resaltado.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/entrada_mayusculas.h"
#include "lists/modelo_cotizaciones.h"
#include "lists/modelo_lineas_cotizacion.h"
#include "lists/panel_fechas.h"

#include <QApplication>
#include <QComboBox>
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

using Campo = BusquedaDocumento::Documento;
using CampoLinea = BusquedaDocumento::Linea;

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

TfBuscaDocumento::TfBuscaDocumento(Sesion& sesion, QWidget* parent, const QDate& hoy)
    : QDialog(parent)
    , m_busqueda(std::make_unique<BusquedaDocumento>(sesion))
    , m_hoy(hoy)
{
    setWindowTitle(QStringLiteral("Buscar documento"));
    creaRejillas();
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(cxDocumentos, 3);
    columna->addWidget(cxLineas, 2);
    columna->addWidget(creaPanelBusqueda());
    resize(1000, 620);
}

TfBuscaDocumento::~TfBuscaDocumento() = default;

std::vector<std::pair<int, double>> TfBuscaDocumento::elige(Sesion& sesion, QWidget* parent,
                                                                      const QDate& hoy)
{
    TfBuscaDocumento dialogo(sesion, parent, hoy);
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.m_busqueda->lineasImportadas();
}

void TfBuscaDocumento::creaRejillas()
{
    m_modelo = new ModeloCotizaciones(m_busqueda->documentos(), this);
    m_modelo->setColumnas({{Campo::FOLIO, QStringLiteral("Folio")},
                           {Campo::FECHA, QStringLiteral("Fecha")},
                           {Campo::NOMBRE, QStringLiteral("Cliente")},
                           {Campo::TOTAL, QStringLiteral("Total")},
                           {Campo::OBSERVACIONES, QStringLiteral("Observaciones")},
                           {Campo::USUARIO, QStringLiteral("Usuario")},
                           {Campo::ESTATUS, QStringLiteral("Estatus")},
                           {Campo::EXTRA, QStringLiteral("Extra")}});
    cxDocumentos = rejilla(m_modelo, {90, 90, 230, 90, 170, 90, 70}, this);
    m_delegado = new DelegadoResaltado(this);
    cxDocumentos->setItemDelegate(m_delegado);
    connect(cxDocumentos, &QTableView::doubleClicked, this, [this] {
        if (bAceptar->isEnabled())
            bAceptarClick();
    });
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &TfBuscaDocumento::muestraActual);
    connect(cxDocumentos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& fila) {
                if (fila.isValid() && fila.row() != m_busqueda->documentos().filaActual())
                    enfoca(fila.row());
            });

    m_modeloLineas = new ModeloLineasCotizacion(m_busqueda->lineas(), this);
    cxLineas = rejilla(m_modeloLineas, {100, 300, 80, 70, 60}, this);
    cxLineas->setFocusPolicy(Qt::NoFocus);
}

QWidget* TfBuscaDocumento::creaPanelBusqueda()
{
    auto* panel = new QWidget(this);
    vDocumento = new QComboBox(panel);
    for (const BusquedaDocumento::Tipo& t : BusquedaDocumento::Tipos())
        vDocumento->addItem(t.nombre);
    vDocumento->setCurrentIndex(m_busqueda->tipo());
    vDocumento->setMaxVisibleItems(int(BusquedaDocumento::Tipos().size()));
    auto* etiquetaDocumento = new QLabel(QStringLiteral("&Documento:"), panel);
    etiquetaDocumento->setBuddy(vDocumento);
    connect(vDocumento, &QComboBox::currentIndexChanged, this, &TfBuscaDocumento::vDocumentoChange);

    vBusca = new QLineEdit(panel);
    vBusca->installEventFilter(this);
    auto* etiqueta = new QLabel(QStringLiteral("&Buscar:"), panel);
    etiqueta->setBuddy(vBusca);
    MayusculasAlEscribir(vBusca);
    connect(vBusca, &QLineEdit::textChanged, this, &TfBuscaDocumento::vBuscaChange);

    rFolio = new QRadioButton(QStringLiteral("fol&io"), panel);
    rCliente = new QRadioButton(QStringLiteral("C&liente/Proveedor"), panel);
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
    busqueda->addWidget(etiquetaDocumento, 0, 0);
    busqueda->addWidget(vDocumento, 0, 1);
    busqueda->addWidget(etiqueta, 1, 0);
    busqueda->addWidget(vBusca, 1, 1);
    busqueda->addLayout(radios, 2, 1);
    busqueda->setRowStretch(3, 1);

    pFechas = new PanelFechas(m_hoy, panel);
    auto* pagina = new QTabWidget(panel);
    pagina->addTab(pFechas, QStringLiteral("Fecha"));
    connect(pFechas, &PanelFechas::rangoCambiado, this, &TfBuscaDocumento::carga);

    bAceptar = new QPushButton(QStringLiteral("&Aceptar"), panel);
    bAceptar->setDefault(true);
    bCancelar = new QPushButton(QStringLiteral("&Cancelar"), panel);
    bCancelar->setAutoDefault(false);
    connect(bAceptar, &QPushButton::clicked, this, &TfBuscaDocumento::bAceptarClick);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botones = new QVBoxLayout;
    botones->addWidget(bAceptar);
    botones->addWidget(bCancelar);
    botones->addStretch();

    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addLayout(busqueda, 1);
    fila->addWidget(pagina);
    fila->addLayout(botones);
    return panel;
}

void TfBuscaDocumento::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_mostrado)
        return;
    m_mostrado = true;
    carga();
    campoBusqueda(Campo::FOLIO);
}

void TfBuscaDocumento::vDocumentoChange(int tipo)
{
    m_busqueda->setTipo(tipo);
    carga();
}

void TfBuscaDocumento::carga()
{
    {
        const Espera espera;
        EjecutaConAviso([this] { m_busqueda->carga(pFechas->rango()); });
    }
    // The captions follow the kind whose documents are shown.
    const BusquedaDocumento::Tipo& t = m_busqueda->tipoActual();
    m_modelo->setTitulo(m_modelo->columnaDe(Campo::NOMBRE), t.columnaNombre);
    m_modelo->setTitulo(m_modelo->columnaDe(Campo::EXTRA), t.columnaExtra);
    m_modeloLineas->setTitulo(m_modeloLineas->columnaDe(CampoLinea::PCTJE_DSCTO), t.columnaDescuento);
    muestraActual();
    vBusca->setFocus();
}

void TfBuscaDocumento::campoBusqueda(int campo)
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

void TfBuscaDocumento::vBuscaChange()
{
    const QString mayusculas = vBusca->text(); // in capitals already
    EjecutaConAviso([this, &mayusculas] { m_busqueda->busca(mayusculas); });
    m_delegado->setPalabras(m_busqueda->ListaP());
    cxDocumentos->viewport()->update();
    muestraActual();
}

void TfBuscaDocumento::enfoca(int fila)
{
    EjecutaConAviso([this, fila] { m_busqueda->enfoca(fila); });
    muestraActual();
}

void TfBuscaDocumento::muestraActual()
{
    const int fila = m_busqueda->documentos().filaActual();
    if (fila >= 0 && cxDocumentos->currentIndex().row() != fila)
        cxDocumentos->setCurrentIndex(m_modelo->index(fila, 0));
    bAceptar->setEnabled(m_busqueda->aceptarHabilitado());
}

void TfBuscaDocumento::bAceptarClick()
{
    if (m_busqueda->aceptarHabilitado())
        accept();
}

bool TfBuscaDocumento::teclaBusqueda(QKeyEvent* tecla)
{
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
        return false;
    }
}

bool TfBuscaDocumento::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == vBusca && evento->type() == QEvent::KeyPress && teclaBusqueda(static_cast<QKeyEvent*>(evento)))
        return true;
    return QDialog::eventFilter(objeto, evento);
}
