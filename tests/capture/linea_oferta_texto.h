#pragma once

#include "capture/linea_detalle.h"

#include <QString>

// A line as the offer tests compare it: "2x50.00-0% C3:10/0" is 2 units at
// 50.00 without discount, in the offer 10 of type 3, changed by it as "0".
inline QString lineaOfertaTexto(const LineaDetalle& l)
{
    QString texto = QStringLiteral("%1x%2-%3%").arg(l.Cantidad).arg(l.PrecioEdit.toString(2)).arg(l.Descuento);
    const int tipo = l.COMBO1 ? 1 : l.COMBO2 ? 2 : l.COMBO3 ? 3 : 0;
    if (tipo)
        texto += QStringLiteral(" C%1:%2/%3").arg(tipo).arg(l.COMBO1 + l.COMBO2 + l.COMBO3).arg(l.TIPO_DSCTO);
    return texto;
}
