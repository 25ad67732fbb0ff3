/*
 * Holds the column lists for six ERP document tables. Each list is built once in a function-local
 * static on the first call and returned by const reference, so every generator that fills a table
 * binds its values in the same order. The order of each list is the order in which callers must
 * pass values to InsertStatement::insert.
 */
#include "erp_document_columns.h"

const QStringList& salesLineColumns()
{
    // Built on the first call. Later calls return the same object, so the reference stays valid
    // for the rest of the program and callers share one list rather than getting a copy.
    static const QStringList columns{
        QStringLiteral("docto_ve_det_id"), QStringLiteral("docto_ve_id"), QStringLiteral("clave_articulo"),
        QStringLiteral("articulo_id"), QStringLiteral("unidades"), QStringLiteral("precio_unitario"),
        QStringLiteral("pctje_dscto"), QStringLiteral("precio_total_neto"), QStringLiteral("posicion")};
    return columns;
}

const QStringList& purchaseLineColumns()
{
    // Unlike the sales lines, purchase lines carry a unit of measure (umed) and no discount or net
    // total, so callers pass eight values in this order.
    static const QStringList columns{
        QStringLiteral("docto_cm_det_id"), QStringLiteral("docto_cm_id"), QStringLiteral("clave_articulo"),
        QStringLiteral("articulo_id"), QStringLiteral("umed"), QStringLiteral("unidades"),
        QStringLiteral("precio_unitario"), QStringLiteral("posicion")};
    return columns;
}

const QStringList& inventoryDocumentColumns()
{
    // The applied flag and the two last-modified columns close the list, so a header's values end
    // with aplicado, the user and the timestamp.
    static const QStringList columns{
        QStringLiteral("docto_in_id"), QStringLiteral("almacen_id"), QStringLiteral("concepto_in_id"),
        QStringLiteral("folio"), QStringLiteral("fecha"), QStringLiteral("naturaleza_concepto"),
        QStringLiteral("descripcion"), QStringLiteral("aplicado"), QStringLiteral("usuario_ult_modif"),
        QStringLiteral("fecha_hora_ult_modif")};
    return columns;
}

const QStringList& inventoryMovementColumns()
{
    static const QStringList columns{
        QStringLiteral("docto_in_det_id"), QStringLiteral("docto_in_id"), QStringLiteral("almacen_id"),
        QStringLiteral("concepto_in_id"), QStringLiteral("clave_articulo"), QStringLiteral("articulo_id"),
        QStringLiteral("tipo_movto"), QStringLiteral("unidades"), QStringLiteral("costo_unitario"),
        QStringLiteral("costo_total"), QStringLiteral("fecha"), QStringLiteral("aplicado")};
    return columns;
}

const QStringList& physicalCountColumns()
{
    // The physical count header has no concept or nature, unlike doctos_in, so its value list is
    // two shorter.
    static const QStringList columns{
        QStringLiteral("docto_invfis_id"), QStringLiteral("almacen_id"), QStringLiteral("folio"),
        QStringLiteral("fecha"), QStringLiteral("descripcion"), QStringLiteral("aplicado"),
        QStringLiteral("usuario_ult_modif"), QStringLiteral("fecha_hora_ult_modif")};
    return columns;
}

const QStringList& countedArticleColumns()
{
    static const QStringList columns{
        QStringLiteral("docto_invfis_det_id"), QStringLiteral("docto_invfis_id"),
        QStringLiteral("clave_articulo"), QStringLiteral("articulo_id"), QStringLiteral("unidades")};
    return columns;
}
