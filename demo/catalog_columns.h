#pragma once

#include <QStringList>

// The columns the demo fills in the ERP's article catalog, shared by the
// generated articles and the fixed counter articles.
namespace catalog_columns {

inline QStringList articles()
{
    return {QStringLiteral("articulo_id"), QStringLiteral("nombre"), QStringLiteral("estatus"),
            QStringLiteral("es_almacenable"), QStringLiteral("es_juego"), QStringLiteral("linea_articulo_id"),
            QStringLiteral("unidad_venta"), QStringLiteral("unidad_compra"), QStringLiteral("contenido_unidad_compra"),
            QStringLiteral("usuario_creador"), QStringLiteral("fecha_hora_creacion")};
}

inline QStringList keys()
{
    return {QStringLiteral("clave_articulo_id"), QStringLiteral("clave_articulo"), QStringLiteral("articulo_id"),
            QStringLiteral("rol_clave_art_id"), QStringLiteral("contenido_empaque")};
}

inline QStringList prices()
{
    return {QStringLiteral("precio_articulo_id"), QStringLiteral("articulo_id"), QStringLiteral("precio_empresa_id"),
            QStringLiteral("moneda_id"), QStringLiteral("precio")};
}

} // namespace catalog_columns
