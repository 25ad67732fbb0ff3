#pragma once

#include "lists/busqueda_cotizaciones.h"

#include <QDate>

#include <memory>
#include <utility>
#include <vector>

// The search of documents whose lines are imported into a capture, without
// its window: the kind of document, its documents in a range of dates, the
// lines of the focused one, the word search on folio, name or observations,
// and whether the focused document can be picked.
class BusquedaDocumento : public BusquedaConLineas {
public:
    // The quote search's fields first, so that the same grid models serve;
    // EXTRA before FOLIOOV, as the queries give it, FOLIOOV is never filled.
    // FOLIO_NUMERO holds a quote's folio as a number, to order quotes by it
    // ("9" before "10"); the ERP's folios are text and keep their order.
    struct Documento {
        enum Campo { FOLIO, FECHA, NOMBRE, TOTAL, USUARIO, OBSERVACIONES, ESTATUS, TIPO_PRECIO, EXTRA, FOLIOOV, FOLIO_NUMERO };
    };
    // The article id goes last for the same reason.
    struct Linea {
        enum Campo { CLAVE_ARTICULO, NOMBRE, UNIDAD_VENTA, UNIDADES, PRECIO_UNITARIO_IMPTO, PCTJE_DSCTO, IVA, ID };
    };

    // Where the documents of a kind are kept.
    enum class Origen { Ventas, Cotizaciones, Compras, Inventario, InventarioFisico, Traspasos, Solicitudes };
    struct Tipo {
        QString nombre;           // entry of "&Documento:"
        Origen origen;
        QString letra;            // tipo_docto, or the nature of an inventory document
        QString columnaNombre;
        QString columnaExtra;
        QString columnaDescuento; // caption of the lines' discount column
    };
    static const std::vector<Tipo>& Tipos();
    static constexpr int kCotizacion = 4;

    // Reads "precio captura con iva" (throws db::Error). Starts on quotes,
    // sorted by folio.
    explicit BusquedaDocumento(Sesion& sesion);
    ~BusquedaDocumento() override;

    // The kind searched (index in Tipos()); takes effect at the next load.
    void setTipo(int tipo);
    int tipo() const { return m_tipo; }
    const Tipo& tipoActual() const { return Tipos().at(size_t(m_tipo)); }

    // The documents of the kind dated within the range; the last row is
    // focused and the search words still apply. Throws db::Error.
    void carga(const std::pair<QDate, QDate>& rango) override;

    // Article id and quantity of every line of the focused document, in order.
    std::vector<std::pair<int, double>> lineasImportadas() const;

private:
    int campoOrden() const override;
    void leeLineas(int registro) override;

    int m_tipo = kCotizacion;
    int m_tipoCargado = kCotizacion; // kind of the documents in the table
};

static_assert(int(BusquedaDocumento::Documento::TIPO_PRECIO) == int(BusquedaCotizaciones::Cotizacion::TIPO_PRECIO));
static_assert(int(BusquedaDocumento::Linea::IVA) == int(BusquedaCotizaciones::Linea::IVA));
