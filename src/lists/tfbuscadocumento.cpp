/*
 * Builds the document search dialog on DialogoBusqueda, with a BusquedaDocumento as its search and
 * a combo box of document kinds above the shared fields. Changing the kind sets it on the search
 * and reloads. After each load, cargado retitles the name, extra and discount columns for that
 * kind. elige runs the dialog modally and returns the lines of the accepted document.
 */
#include "lists/tfbuscadocumento.h"

#include "lists/modelo_cotizaciones.h"
#include "lists/modelo_lineas_cotizacion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTableView>

namespace {

using Campo = BusquedaDocumento::Documento;
using CampoLinea = BusquedaDocumento::Linea;

} // namespace

TfBuscaDocumento::TfBuscaDocumento(Sesion& sesion, QWidget* parent, const QDate& hoy)
    : DialogoBusqueda(std::make_unique<BusquedaDocumento>(sesion),
                      {QStringLiteral("Buscar documento"),
                       QStringLiteral("C&liente/Proveedor"),
                       {{Campo::FOLIO, QStringLiteral("Folio")},
                        {Campo::FECHA, QStringLiteral("Fecha")},
                        {Campo::NOMBRE, QStringLiteral("Cliente")},
                        {Campo::TOTAL, QStringLiteral("Total")},
                        {Campo::OBSERVACIONES, QStringLiteral("Observaciones")},
                        {Campo::USUARIO, QStringLiteral("Usuario")},
                        {Campo::ESTATUS, QStringLiteral("Estatus")},
                        {Campo::EXTRA, QStringLiteral("Extra")}},
                       {90, 90, 230, 90, 170, 90, 70},
                       QSize(1000, 620)},
                      parent, hoy)
{
    vDocumento = new QComboBox(this);
    // Combo indexes follow the order of Tipos, so an index is passed straight to setTipo and
    // tipo() can preselect the item.
    for (const BusquedaDocumento::Tipo& t : BusquedaDocumento::Tipos())
        vDocumento->addItem(t.nombre);
    vDocumento->setCurrentIndex(busqueda().tipo());
    // Every kind is visible without scrolling.
    vDocumento->setMaxVisibleItems(int(BusquedaDocumento::Tipos().size()));
    auto* etiqueta = new QLabel(QStringLiteral("&Documento:"), this);
    etiqueta->setBuddy(vDocumento);
    connect(vDocumento, &QComboBox::currentIndexChanged, this, &TfBuscaDocumento::vDocumentoChange);
    m_campos->addWidget(etiqueta, 0, 0);
    m_campos->addWidget(vDocumento, 0, 1);
    // Tab goes from the documents to the kind, then to the search box.
    setTabOrder(cxDocumentos, vDocumento);
}

TfBuscaDocumento::~TfBuscaDocumento() = default;

std::vector<std::pair<int, double>> TfBuscaDocumento::elige(Sesion& sesion, QWidget* parent, const QDate& hoy)
{
    TfBuscaDocumento dialogo(sesion, parent, hoy);
    // A cancelled dialog returns an empty vector rather than the focused document's lines.
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.busqueda().lineasImportadas();
}

BusquedaDocumento& TfBuscaDocumento::busqueda() const
{
    // The constructor hands DialogoBusqueda a BusquedaDocumento, which is what makes this cast
    // hold.
    return static_cast<BusquedaDocumento&>(busquedaComun());
}

void TfBuscaDocumento::vDocumentoChange(int tipo)
{
    busqueda().setTipo(tipo);
    // The search is set to the new kind before the reload, so the rows and then cargado's captions
    // follow it.
    carga();
}

void TfBuscaDocumento::cargado()
{
    const BusquedaDocumento::Tipo& t = busqueda().tipoActual();
    // Column indexes come from the model, so the captions land on the right columns whatever their
    // order.
    m_modelo->setTitulo(m_modelo->columnaDe(Campo::NOMBRE), t.columnaNombre);
    m_modelo->setTitulo(m_modelo->columnaDe(Campo::EXTRA), t.columnaExtra);
    m_modeloLineas->setTitulo(m_modeloLineas->columnaDe(CampoLinea::PCTJE_DSCTO), t.columnaDescuento);
}
