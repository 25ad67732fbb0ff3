#pragma once

#include "money/money.h"

#include <vector>

struct LineaDetalle;

// The totals of a document (CalculaTotales). SubTotal and IVA come from the
// undiscounted price without tax; Total is the sum of the discounted amounts
// in the capture price (with tax when prices include it).
struct TotalesDocumento {
    Money SubTotal;
    Money IVA;
    Money Total;
    int partidas = 0; // lines with a description
};

// Every line counts at the price it shows (PrecioEdit), which is the price it
// is saved with.
TotalesDocumento CalculaTotales(const std::vector<LineaDetalle>& lineas);
