/*
 * Shows the lines of a quote in six columns, with fields taken from BusquedaCotizaciones::Linea.
 * Only the price column's display text is formatted here, through TextoMoneda; the rest comes from
 * the base model.
 */
#include "lists/modelo_lineas_cotizacion.h"

#include "comun/formato_numerico.h"
#include "lists/busqueda_cotizaciones.h"
#include "money/money.h"

using Campo = BusquedaCotizaciones::Linea;

ModeloLineasCotizacion::ModeloLineasCotizacion(TablaMemoria& lineas, QObject* parent)
    : ModeloTablaMemoria(lineas, parent)
{
    setColumnas({{Campo::CLAVE_ARTICULO, QStringLiteral("Clave")},
                 {Campo::NOMBRE, QStringLiteral("Artículo")},
                 {Campo::UNIDAD_VENTA, QStringLiteral("Unidad")},
                 {Campo::UNIDADES, QStringLiteral("Cant")},
                 {Campo::PCTJE_DSCTO, QStringLiteral("Descto")},
                 {Campo::PRECIO_UNITARIO_IMPTO, QStringLiteral("Precio")}});
}

QVariant ModeloLineasCotizacion::data(const QModelIndex& index, int role) const
{
    // The column is mapped to its field first, so the price is found wherever it sits among the
    // columns.
    if (role == Qt::DisplayRole && index.isValid() && columnas().at(index.column()).campo == Campo::PRECIO_UNITARIO_IMPTO)
        return TextoMoneda(2, true, tabla().valor(index.row(), Campo::PRECIO_UNITARIO_IMPTO).value<Money>());
    return ModeloTablaMemoria::data(index, role);
}
