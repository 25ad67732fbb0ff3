#pragma once

#include "money/money.h"

// One quantity tier of an article in the capture window's tier cache
// (mOferta): from `cantidad` units on, the price is the article's price in
// the ERP price list `precio_id`.
struct NivelCascada {
    int articulo_id = 0;
    int precio_id = 0;
    double cantidad = 0;
    Money precio;
};
