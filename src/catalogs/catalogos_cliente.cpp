/*
 * Loads the customer catalog's pick lists from the database: cities joined with their state and
 * country, payment terms and salespeople through one shared reader, and tax regimes for a person
 * type from the metadata database. Each list records a default id when a row is marked as default,
 * or -1 otherwise. A city is the default only when its city, state and country are all marked.
 */
#include "catalogs/catalogos_cliente.h"

#include "db/query.h"
#include "shell/sesion.h"

namespace {

// Reads id, name and es_predet; the last default row read wins.
QList<OpcionCliente> leeOpciones(Sesion& sesion, const QString& sql, int* predet)
{
    db::Query q(sesion.fbDatabase, sesion.fbViewTrans);
    q.setTrimText(true);
    q.prepare(sql);
    q.execute();
    QList<OpcionCliente> opciones;
    *predet = -1;
    while (q.next()) {
        opciones.append({q.toInt(0), q.string(1)});
        if (q.string(2) == QLatin1String("S"))
            *predet = q.toInt(0);
    }
    return opciones;
}

} // namespace

void CatalogosCliente::Carga(Sesion& sesion)
{
    // Called before any query here, since these readers use the session's view transaction.
    sesion.IniciaTransacciones();
    db::Query q(sesion.fbDatabase, sesion.fbViewTrans);
    q.setTrimText(true);
    q.prepare(QStringLiteral("select c.nombre,e.nombre,p.nombre,c.ciudad_id,e.estado_id,p.pais_id,\n"
                             "  iif(c.es_predet='S',1,0)+iif(e.es_predet='S',1,0)+iif(p.es_predet='S',1,0)\n"
                             "from ciudades c\n"
                             "  join estados e on c.estado_id=e.estado_id\n"
                             "  join paises p on e.pais_id=p.pais_id\n"
                             "order by 1,2,3"));
    q.execute();
    // Cleared, together with the default, so a repeated Carga replaces the list instead of
    // appending to it.
    m_ciudades.clear();
    m_ciudadPredet = -1;
    while (q.next()) {
        m_ciudades.append({q.string(0), q.string(1), q.string(2), q.toInt(3), q.toInt(4), q.toInt(5), q.toInt(6)});
        // Only a row scoring 3 points becomes the default; if several do, the last one in name
        // order wins.
        if (m_ciudades.last().puntos == 3)
            m_ciudadPredet = m_ciudades.last().cd_id;
    }
    m_plazos = leeOpciones(sesion, QStringLiteral("select cond_pago_id,nombre,es_predet\nfrom condiciones_pago"),
                           &m_plazoPredet);
    m_vendedores = leeOpciones(sesion, QStringLiteral("SELECT vendedor_id, nombre,es_predet\nFROM vendedores"),
                               &m_vendedorPredet);
}

void CatalogosCliente::CargaRegimenes(Sesion& sesion, const QString& tipoPersona)
{
    // Regimes are read from the metadata database and its transaction, not from the data database
    // that Carga uses.
    db::Query q(sesion.fbMetadatos, sesion.fbMetaTrans);
    q.setTrimText(true);
    q.prepare(tipoPersona == QLatin1String("F")
                  ? QStringLiteral("SELECT Clave,Nombre\nFROM Sat_Regimen_Fiscal\nWhere Fisica='Sí'")
                  : QStringLiteral("SELECT Clave,Nombre\nFROM Sat_Regimen_Fiscal\nWhere Moral='Sí'"));
    q.execute();
    m_regimenes.clear();
    while (q.next())
        m_regimenes.append({q.string(0), q.string(1)});
}

// Linear search that returns null for an unknown id such as -1. EdicionCliente::valida uses this
// to reject an unset city.
const CiudadCliente* CatalogosCliente::ciudad(int cd_id) const
{
    for (const CiudadCliente& c : m_ciudades)
        if (c.cd_id == cd_id)
            return &c;
    return nullptr;
}
