#pragma once

#include "comun/tabla_memoria.h"

#include <QDate>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class Sesion;
namespace db {
class Query;
}

// The quote search without its window: the quotes of a range of dates, the
// lines of the focused one, the word search on folio, customer or
// observations, whether the focused quote can be picked, and deletion.
class BusquedaCotizaciones {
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
    ~BusquedaCotizaciones();
    BusquedaCotizaciones(const BusquedaCotizaciones&) = delete;
    BusquedaCotizaciones& operator=(const BusquedaCotizaciones&) = delete;

    TablaMemoria& cotizaciones() { return m_cotizaciones; }
    const TablaMemoria& cotizaciones() const { return m_cotizaciones; }
    TablaMemoria& lineas() { return m_lineas; }
    const TablaMemoria& lineas() const { return m_lineas; }
    bool cIVA() const { return m_cIVA; }

    // The quotes dated within the range; the last row is focused and the
    // search words still apply. Throws db::Error.
    void carga(const std::pair<QDate, QDate>& rango);

    // Focuses a row (clamped) and shows its lines. Throws db::Error.
    void enfoca(int fila);

    // Searched field (FOLIO, NOMBRE or OBSERVACIONES): the table is sorted
    // by it and the words are cleared. Throws db::Error.
    void setCampoBusqueda(int campo);
    int FieldIndex() const { return m_campoBusqueda; }
    // A change of the search box. Blanks in a row give no empty word.
    // Throws db::Error.
    void busca(const QString& texto);
    const QStringList& ListaP() const { return m_palabras; }

    // A quote is focused and it has not become an order.
    bool aceptarHabilitado() const;
    std::optional<int> folioActual() const;

    // Deletes the focused quote with its lines once the user confirms, then
    // reloads. Messages through Mensaje; false when nothing was deleted.
    // Throws db::Error when the reload fails.
    bool Elimina();

private:
    bool pasaFiltro(int registro) const;
    // Reads the lines of the focused quote when another one is focused.
    void sincronizaLineas();
    void leeLineas(int folio);

    Sesion& m_sesion;
    TablaMemoria m_cotizaciones;
    TablaMemoria m_lineas;
    bool m_cIVA = false;
    int m_campoBusqueda = Cotizacion::FOLIO;
    QStringList m_palabras;
    std::pair<QDate, QDate> m_rango;
    std::unique_ptr<db::Query> m_consultaCotizaciones;
    std::unique_ptr<db::Query> m_consultaLineas;
    static constexpr int kLineasPorLeer = -2;
    int m_registroLineas = kLineasPorLeer; // record whose lines are shown; -1: none
};
