#include "capture/linea_detalle.h"

Money LineaDetalle::Neto() const
{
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
