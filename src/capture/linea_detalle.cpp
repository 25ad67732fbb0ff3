/*
 * Derived values of a line, computed on demand from its fields.
 */
#include "capture/linea_detalle.h"

#include <cmath>

double Redondea4(double valor)
{
    return std::round(valor * 10000.0) / 10000.0;
}

Money LineaDetalle::Neto() const
{
    // PrecioEdit 100 with Descuento 15 gives 85.
    return PrecioEdit * (1.0 - Descuento / 100.0);
}

Money LineaDetalle::Importe() const
{
    return (Neto() * Cantidad).roundedToCents();
}

QString LineaDetalle::descripcion() const
{
    return Nota.isEmpty() ? Articulo : Articulo + QStringLiteral(": ") + Nota;
}
