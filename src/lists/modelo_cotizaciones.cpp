/*
 * Shows a quotes table in a grid of seven columns, with fields taken from
 * BusquedaCotizaciones::Cotizacion. data formats the display role only for the date, total and
 * status columns, and leaves every other role and column to the base model.
 */
#include "lists/modelo_cotizaciones.h"

#include "comun/formato_numerico.h"
#include "lists/busqueda_cotizaciones.h"
#include "lists/periodo_vista.h"
#include "money/money.h"

using Campo = BusquedaCotizaciones::Cotizacion;

ModeloCotizaciones::ModeloCotizaciones(TablaMemoria& cotizaciones, QObject* parent)
    : ModeloTablaMemoria(cotizaciones, parent)
{
    // This order is the grid's column order; each entry maps a field to its caption.
    setColumnas({{Campo::FOLIO, QStringLiteral("Folio")},
                 {Campo::FECHA, QStringLiteral("Fecha")},
                 {Campo::NOMBRE, QStringLiteral("Cliente")},
                 {Campo::TOTAL, QStringLiteral("Total")},
                 {Campo::OBSERVACIONES, QStringLiteral("Observaciones")},
                 {Campo::USUARIO, QStringLiteral("Usuario")},
                 {Campo::ESTATUS, QStringLiteral("Estatus")}});
}

QString ModeloCotizaciones::textoEstatus(const QString& letra)
{
    if (letra == QLatin1String("A"))
        return QStringLiteral("Normal");
    if (letra == QLatin1String("S"))
        return QStringLiteral("Surtida");
    return QString();
}

QVariant ModeloCotizaciones::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return ModeloTablaMemoria::data(index, role);
    // The column is mapped to its table field, so the field rather than the column number picks
    // the formatting.
    const int campo = columnas().at(index.column()).campo;
    const QVariant& valor = tabla().valor(index.row(), campo);
    switch (campo) {
    case Campo::FECHA:
        // A null date shows empty instead of going through FechaCorta.
        return valor.isNull() ? QString() : FechaCorta(valor.toDate());
    case Campo::TOTAL:
        // The total is stored as Money inside the variant.
        return FormatoImporte(QStringLiteral("#,##0.00"), valor.value<Money>());
    case Campo::ESTATUS:
        return textoEstatus(valor.toString());
    default:
        return ModeloTablaMemoria::data(index, role);
    }
}
