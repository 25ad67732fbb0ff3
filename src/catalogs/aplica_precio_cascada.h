#pragma once

#include "catalogs/nivel_cascada.h"
#include "money/money.h"

#include <optional>
#include <vector>

// The tier rule of a captured line (AplicaPrecioCascada): only the tier with
// the greatest quantity counts. From that quantity on (or within 0.01 below
// it) the line's calculated price is the tier price, with the tax added when
// the window works with prices including tax; below it, the line's regular
// price. The quantity is compared as the line stores it, rounded to 4
// decimals; the result is rounded to 4 decimals. Empty when the article has
// no tiers: the line's price stays as it is.
std::optional<Money> AplicaPrecioCascada(double cantidad, const std::vector<NivelCascada>& niveles,
                                         Money precioRegular, double tasaImpuesto, bool preciosConImpuesto);
