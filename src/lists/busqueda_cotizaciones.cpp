/*
 * Quote search over the quotes table and its detail table. carga binds the date range to a query
 * prepared once and reused, fills the documents table from it and hands over to
 * documentosCargados. The base class then calls leeLineas for the focused quote, which reads its
 * lines with a second query, also prepared only once. Elimina deletes the focused quote and
 * reloads the last range.
 */
#include "lists/busqueda_cotizaciones.h"

#include "comun/carga_tabla_memoria.h"
#include "comun/mensaje.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/actualizacion.h"
#include "shell/sesion.h"

BusquedaCotizaciones::BusquedaCotizaciones(Sesion& sesion)
    : BusquedaConLineas(sesion, QMetaType::Int)
{
    // FOLIOOV follows the eight common fields, as in Cotizacion::Campo; the quotes query selects
    // only the eight common columns.
    documentos().agregaCampo(QStringLiteral("FOLIOOV"), QMetaType::QString);
}

BusquedaCotizaciones::~BusquedaCotizaciones() = default;

void BusquedaCotizaciones::carga(const std::pair<QDate, QDate>& rango)
{
    // Kept so that Elimina can reload the same range.
    m_rango = rango;
    if (!m_consultaCotizaciones) {
        m_consultaCotizaciones = m_sesion.creaQuery(true);
        m_consultaCotizaciones->prepare(QStringLiteral("select m.folio, m.fecha, c.nombre, m.total, u_modifica,\n"
                                                       "  m.observaciones, m.estatus, m.tipo_precio\n"
                                                       "from zrt_ov_cotiza m\n"
                                                       "  join clientes c on m.cliente_id=c.cliente_id\n"
                                                       "where m.fecha between :fecha1 and :fecha2"));
    }
    m_consultaCotizaciones->setParam(QStringLiteral("fecha1"), rango.first);
    m_consultaCotizaciones->setParam(QStringLiteral("fecha2"), rango.second);
    CargaTablaMemoria(documentos(), *m_consultaCotizaciones);
    documentosCargados();
}

std::optional<int> BusquedaCotizaciones::folioActual() const
{
    const int registro = documentos().registroActual();
    if (registro < 0)
        return std::nullopt;
    return documentos().valorRegistro(registro, Cotizacion::FOLIO).toInt();
}

void BusquedaCotizaciones::leeLineas(int registro)
{
    const int folio = documentos().valorRegistro(registro, Cotizacion::FOLIO).toInt();
    // toInt yields 0 for a null or non-numeric folio, so such a record shows no lines.
    if (folio <= 0)
        return;
    if (!m_consultaLineas) {
        m_consultaLineas = m_sesion.creaQuery(true);
        // The columns follow agregaLineas's layout from column 0. The price is precio1 when the
        // quote's tipo_precio is 1, and precio2 otherwise.
        m_consultaLineas->prepare(QStringLiteral("select d.clave_articulo, a.nombre, a.unidad_venta, d.cantidad, d.descuento,\n"
                                                 "  case when c.tipo_precio=1 then d.precio1 else d.precio2 end precio,d.IVA\n"
                                                 "from zrt_ov_cotiza_det d\n"
                                                 "  join articulos a on a.articulo_id=d.articulo_id\n"
                                                 "  join zrt_ov_cotiza c on c.folio=d.folio\n"
                                                 "where d.folio=:folio\n"
                                                 "order by partida"));
    }
    m_consultaLineas->setParam(QStringLiteral("folio"), folio);
    m_consultaLineas->execute();
    agregaLineas(*m_consultaLineas, 0);
}

bool BusquedaCotizaciones::Elimina()
{
    const std::optional<int> folio = folioActual();
    if (!folio) {
        Mensaje(QStringLiteral("Seleccione un cotización a eliminar."), kAvisoSistema, mb::Ok | mb::IconInformation);
        return false;
    }
    // DefButton2 makes No the default, so pressing Enter does not delete.
    if (Mensaje(QStringLiteral("¿Desea eliminar los documentos seleccionados?"), QStringLiteral("Eliminar"),
                mb::YesNo | mb::IconQuestion | mb::DefButton2)
        != mb::IdYes)
        return false;
    try {
        // The header and detail rows are removed inside one Actualizacion, confirmed only after
        // both statements succeed.
        Actualizacion borrado(m_sesion);
        db::Query q(m_sesion.fbDatabase, m_sesion.fbUpdateTrans);
        const QVariantHash parametros{{QStringLiteral("folio"), *folio}};
        q.exec(QStringLiteral("DELETE FROM zrt_ov_cotiza\nWHERE Folio = :folio"), parametros);
        q.exec(QStringLiteral("DELETE FROM zrt_ov_cotiza_det\nWHERE Folio = :folio"), parametros);
        borrado.Confirma();
    } catch (const db::Error& e) {
        Mensaje(e.message(), kError, mb::Ok | mb::IconError);
        return false;
    }
    // Outside the try: a failing reload throws db::Error to the caller after the deletion was
    // already confirmed.
    carga(m_rango);
    Mensaje(QStringLiteral("La eliminación se ha efectuado satisfactoriamente."), kAvisoSistema, mb::Ok | mb::IconInformation);
    return true;
}
