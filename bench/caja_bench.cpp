/*
 * Makes sure SYSDBA's user values name an existing cash register that numbers sales orders, an
 * existing cashier and an existing branch, and builds from them the context for capturing a sales
 * order. configuraCaja keeps values that already exist, replaces the others with the lowest
 * matching id, and writes them back. contextoDeCaja then reads those values and adds the
 * register's warehouse and the price lists. Calling configuraCaja first is what lets
 * contextoDeCaja find the register in cajas.
 */
#include "caja_bench.h"

#include "db/query.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"

#include <stdexcept>

namespace {

const QString kUsuario = QStringLiteral("SYSDBA");
const QString kUsuarioId = QStringLiteral("0");

// An id of 0 or below counts as missing without a query; otherwise the row exists when the query
// returns a non-null value.
bool existe(Sesion& sesion, const QString& sql, int id)
{
    return id > 0 && !sesion.creaQuery(true)->scalar(sql, {{QStringLiteral("id"), id}}).isNull();
}

// Returns the first value of the query, or throws with the falta message when it is null.
int primero(Sesion& sesion, const QString& sql, const char* falta)
{
    const QVariant id = sesion.creaQuery(true)->scalar(sql);
    if (id.isNull())
        throw std::runtime_error(falta);
    return id.toInt();
}

} // namespace

// Returns an empty string when all three values were already valid, and otherwise a line
// describing the values written.
QString configuraCaja(Sesion& sesion)
{
    ValoresUsuario v = leeValoresUsuario(sesion, kUsuarioId, kUsuario);
    const bool caja = existe(sesion, QStringLiteral("select 1 from folios_cajas where caja_id = :id and tipo_docto = 'O'"),
                             v.caja);
    const bool cajero = existe(sesion, QStringLiteral("select 1 from cajeros where cajero_id = :id"), v.cajero);
    const bool sucursal = existe(sesion, QStringLiteral("select 1 from sucursales where sucursal_id = :id"), v.sucursal);
    if (caja && cajero && sucursal)
        return {};
    // A register qualifies only if some folio series of type 'O' refers to it; the lowest such
    // caja_id is chosen.
    if (!caja)
        v.caja = primero(sesion,
                         QStringLiteral("select first 1 c.caja_id from cajas c\n"
                                        "where exists (select 1 from folios_cajas f\n"
                                        "              where f.caja_id = c.caja_id and f.tipo_docto = 'O')\n"
                                        "order by c.caja_id"),
                         "el ERP no tiene una caja que numere órdenes de venta");
    if (!cajero)
        v.cajero = primero(sesion, QStringLiteral("select first 1 cajero_id from cajeros order by cajero_id"),
                           "el ERP no tiene cajeros");
    if (!sucursal)
        v.sucursal = primero(sesion, QStringLiteral("select first 1 sucursal_id from sucursales order by sucursal_id"),
                             "el ERP no tiene sucursales");
    // A negative warehouse becomes 0, which contextoDeCaja reads as using the register's own
    // warehouse.
    v.almacen = qMax(v.almacen, 0);
    escribeValoresUsuario(sesion, kUsuarioId, kUsuario, v);
    return QStringLiteral("Configurados para SYSDBA: caja %1, cajero %2, sucursal %3").arg(v.caja).arg(v.cajero).arg(v.sucursal);
}

ContextoCaptura contextoDeCaja(Sesion& sesion)
{
    const ValoresUsuario v = leeValoresUsuario(sesion, kUsuarioId, kUsuario);
    auto q = sesion.creaQuery(true);
    q->exec(QStringLiteral("select almacen_id from cajas where caja_id = :id"), {{QStringLiteral("id"), v.caja}});
    if (!q->next())
        throw std::runtime_error("SYSDBA no tiene una caja configurada");
    ContextoCaptura c;
    c.CajaID = v.caja;
    c.CajeroID = v.cajero;
    c.suc_id = v.sucursal;
    c.AlmID = q->toInt(0);
    // For example, with almacen 0 and the register's almacen_id 3, IDAlmacen is 3.
    c.IDAlmacen = v.almacen > 0 ? v.almacen : c.AlmID;
    // Closed before the same query object is reused for the price list lookup.
    q->close();
    c.PrecioLista = q->scalar(QStringLiteral("select PRECIO_EMPRESA_ID from PRECIOS_EMPRESA where Nombre like '%Precio de lista'"))
                        .toInt();
    Registro& r = sesion.registro();
    // A setting that is missing, blank or not a positive number falls back to the list price: ""
    // converts to 0, so PrecioLista is used.
    const int precio1 = r.lee(QStringLiteral("precio1")).trimmed().toInt();
    const int precio2 = r.lee(QStringLiteral("precio2")).trimmed().toInt();
    c.Precio1 = precio1 > 0 ? precio1 : c.PrecioLista;
    c.Precio2 = precio2 > 0 ? precio2 : c.PrecioLista;
    c.PrecIVA = r.leeSN(QStringLiteral("precio captura con iva"));
    c.NuevoD = true;
    c.EsOV = true;
    return c;
}
