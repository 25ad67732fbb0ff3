/*
 * Adds up a document's lines in one pass: each line's discounted amount goes into Total, its
 * undiscounted pre-tax amount into SubTotal, and tax computed per line and rounded to cents into
 * IVA.
 */
#include "capture/totales_captura.h"

#include "capture/linea_detalle.h"

TotalesDocumento CalculaTotales(const std::vector<LineaDetalle>& lineas)
{
    TotalesDocumento t;
    for (const LineaDetalle& l : lineas) {
        if (!l.Articulo.isEmpty())
            ++t.partidas;
        Money importe = (l.PrecioEdit * l.Cantidad).roundedToCents();
        if (l.Descuento > 0)
            importe -= importe * (l.Descuento / 100.0); // not rounded to cents again
        t.Total += importe;
        const Money subtotal = (l.Subtotal * l.Cantidad).roundedToCents();
        t.SubTotal += subtotal;
        t.IVA += (subtotal * l.IVA).roundedToCents();
    }
    return t;
}
