#include "lists/busqueda_cotizaciones.h"

#include "comun/busqueda_palabras.h"
#include "comun/carga_tabla_memoria.h"
#include "comun/mensaje.h"
#include "db/error.h"
#include "db/query.h"
#include "money/money.h"
#include "shell/actualizacion.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QSignalBlocker>

namespace {

const QMetaType::Type kMoney = QMetaType::Type(qMetaTypeId<Money>());

} // namespace

BusquedaCotizaciones::BusquedaCotizaciones(Sesion& sesion)
    : m_sesion(sesion)
{
    m_cotizaciones.agregaCampo(QStringLiteral("FOLIO"), QMetaType::Int);
    m_cotizaciones.agregaCampo(QStringLiteral("FECHA"), QMetaType::QDate);
    m_cotizaciones.agregaCampo(QStringLiteral("NOMBRE"), QMetaType::QString);
    m_cotizaciones.agregaCampo(QStringLiteral("TOTAL"), kMoney);
    m_cotizaciones.agregaCampo(QStringLiteral("USUARIO"), QMetaType::QString);
    m_cotizaciones.agregaCampo(QStringLiteral("OBSERVACIONES"), QMetaType::QString);
    m_cotizaciones.agregaCampo(QStringLiteral("ESTATUS"), QMetaType::QString);
    m_cotizaciones.agregaCampo(QStringLiteral("TIPO_PRECIO"), QMetaType::Int);
    m_cotizaciones.agregaCampo(QStringLiteral("FOLIOOV"), QMetaType::QString);
    m_cotizaciones.setFiltroRegistro([this](const TablaMemoria&, int registro) { return pasaFiltro(registro); });
    m_cotizaciones.setFiltrado(true);
    m_cotizaciones.ordenaPor(m_campoBusqueda);

    m_lineas.agregaCampo(QStringLiteral("CLAVE_ARTICULO"), QMetaType::QString);
    m_lineas.agregaCampo(QStringLiteral("NOMBRE"), QMetaType::QString);
    m_lineas.agregaCampo(QStringLiteral("UNIDAD_VENTA"), QMetaType::QString);
    m_lineas.agregaCampo(QStringLiteral("UNIDADES"), kMoney);
    m_lineas.agregaCampo(QStringLiteral("PRECIO_UNITARIO_IMPTO"), kMoney);
    m_lineas.agregaCampo(QStringLiteral("PCTJE_DSCTO"), QMetaType::Double);
    m_lineas.agregaCampo(QStringLiteral("IVA"), QMetaType::Double);

    m_cIVA = m_sesion.registro().leeSN(QStringLiteral("precio captura con iva"));
}

BusquedaCotizaciones::~BusquedaCotizaciones() = default;

void BusquedaCotizaciones::carga(const std::pair<QDate, QDate>& rango)
{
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
    CargaTablaMemoria(m_cotizaciones, *m_consultaCotizaciones);
    m_cotizaciones.ultimo();
    m_registroLineas = kLineasPorLeer; // the records are new, whatever their numbers
    sincronizaLineas();
}

void BusquedaCotizaciones::enfoca(int fila)
{
    m_cotizaciones.irAFila(fila);
    sincronizaLineas();
}

void BusquedaCotizaciones::setCampoBusqueda(int campo)
{
    m_campoBusqueda = campo;
    m_palabras.clear();
    m_cotizaciones.ordenaPor(campo);
    m_cotizaciones.refresca();
    sincronizaLineas();
}

void BusquedaCotizaciones::busca(const QString& texto)
{
    m_palabras = PalabrasBusqueda(texto);
    m_palabras.removeAll(QString());
    m_cotizaciones.refresca();
    sincronizaLineas();
}

bool BusquedaCotizaciones::pasaFiltro(int registro) const
{
    return m_palabras.isEmpty()
        || PasaFiltroPalabras(TextoBusqueda(m_cotizaciones.textoRegistro(registro, m_campoBusqueda)), m_palabras);
}

bool BusquedaCotizaciones::aceptarHabilitado() const
{
    const int registro = m_cotizaciones.registroActual();
    return registro >= 0 && m_cotizaciones.textoRegistro(registro, Cotizacion::ESTATUS) != QLatin1String("S");
}

std::optional<int> BusquedaCotizaciones::folioActual() const
{
    const int registro = m_cotizaciones.registroActual();
    if (registro < 0)
        return std::nullopt;
    return m_cotizaciones.valorRegistro(registro, Cotizacion::FOLIO).toInt();
}

void BusquedaCotizaciones::sincronizaLineas()
{
    const int registro = m_cotizaciones.registroActual();
    if (registro == m_registroLineas)
        return;
    m_lineas.vacia();
    m_registroLineas = kLineasPorLeer;
    const int folio = registro < 0 ? 0 : m_cotizaciones.valorRegistro(registro, Cotizacion::FOLIO).toInt();
    if (folio > 0)
        leeLineas(folio);
    m_registroLineas = registro;
}

void BusquedaCotizaciones::leeLineas(int folio)
{
    if (!m_consultaLineas) {
        m_consultaLineas = m_sesion.creaQuery(true);
        m_consultaLineas->prepare(QStringLiteral("select d.clave_articulo, a.nombre, a.unidad_venta, d.cantidad, d.descuento,\n"
                                                 "  case when c.tipo_precio=1 then d.precio1 else d.precio2 end precio,d.IVA\n"
                                                 "from zrt_ov_cotiza_det d\n"
                                                 "  join articulos a on a.articulo_id=d.articulo_id\n"
                                                 "  join zrt_ov_cotiza c on c.folio=d.folio\n"
                                                 "where d.folio=:folio\n"
                                                 "order by partida"));
    }
    db::Query& q = *m_consultaLineas;
    q.setParam(QStringLiteral("folio"), folio);
    q.execute();
    QList<QVariantList> filas;
    while (q.next()) {
        const Money precio = q.isNull(5) ? Money{} : q.toMoney(5);
        const double iva = q.isNull(6) ? 0.0 : q.toDouble(6);
        filas.append({q.string(0), q.string(1), q.string(2), QVariant::fromValue(q.isNull(3) ? Money{} : q.toMoney(3)),
                      QVariant::fromValue(m_cIVA ? precio * (1 + iva) : precio), q.isNull(4) ? 0.0 : q.toDouble(4), iva});
    }
    {
        const QSignalBlocker silencio(m_lineas);
        for (const QVariantList& fila : filas)
            m_lineas.agregaRegistro(fila);
    }
    m_lineas.refresca();
}

bool BusquedaCotizaciones::Elimina()
{
    const std::optional<int> folio = folioActual();
    if (!folio) {
        Mensaje(QStringLiteral("Seleccione un cotización a eliminar."), kAvisoSistema, mb::Ok | mb::IconInformation);
        return false;
    }
    if (Mensaje(QStringLiteral("¿Desea eliminar los documentos seleccionados?"), QStringLiteral("Eliminar"),
                mb::YesNo | mb::IconQuestion | mb::DefButton2)
        != mb::IdYes)
        return false;
    try {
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
    carga(m_rango);
    Mensaje(QStringLiteral("La eliminación se ha efectuado satisfactoriamente."), kAvisoSistema, mb::Ok | mb::IconInformation);
    return true;
}
