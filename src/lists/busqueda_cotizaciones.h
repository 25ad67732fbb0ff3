#pragma once

#include "lists/busqueda_con_lineas.h"

#include <QDate>

#include <memory>
#include <optional>
#include <utility>

namespace db {
class Query;
}

// The quote search without its window: the quotes of a range of dates, the
// lines of the focused one, the word search on folio, customer or
// observations, whether the focused quote can be picked, and deletion.
class BusquedaCotizaciones : public BusquedaConLineas {
public:
    // Field order of the quotes table (the search names fields by position).
    struct Cotizacion {
        enum Campo { FOLIO, FECHA, NOMBRE, TOTAL, USUARIO, OBSERVACIONES, ESTATUS, TIPO_PRECIO, FOLIOOV };
    };
    struct Linea {
        enum Campo { CLAVE_ARTICULO, NOMBRE, UNIDAD_VENTA, UNIDADES, PRECIO_UNITARIO_IMPTO, PCTJE_DSCTO, IVA };
    };

    // Reads "precio captura con iva" (throws db::Error). The quotes are
    // sorted by folio.
    explicit BusquedaCotizaciones(Sesion& sesion);
    ~BusquedaCotizaciones() override;

    // The quotes dated within the range; the last row is focused and the
    // search words still apply. Throws db::Error.
    void carga(const std::pair<QDate, QDate>& rango) override;

    std::optional<int> folioActual() const;

    // Deletes the focused quote with its lines once the user confirms, then
    // reloads. Messages through Mensaje; false when nothing was deleted.
    // Throws db::Error when the reload fails.
    bool Elimina();

private:
    void leeLineas(int registro) override;

    std::pair<QDate, QDate> m_rango;
    std::unique_ptr<db::Query> m_consultaCotizaciones;
    std::unique_ptr<db::Query> m_consultaLineas;
};

static_assert(int(BusquedaCotizaciones::Cotizacion::TIPO_PRECIO) == int(BusquedaConLineas::Comun::TIPO_PRECIO));
