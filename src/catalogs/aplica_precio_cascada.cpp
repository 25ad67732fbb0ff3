/*
 * Picks a line's price from an article's quantity tiers: only the largest tier counts, and the
 * rounded quantity either reaches it, giving the tier price, or falls short, giving the regular
 * price.
 */
#include "catalogs/aplica_precio_cascada.h"

#include <cmath>

namespace {

constexpr double kTolerancia = 0.01;

double redondea4(double valor)
{
    return std::round(valor * 10000.0) / 10000.0;
}

} // namespace

std::optional<Money> AplicaPrecioCascada(double cantidad, const std::vector<NivelCascada>& niveles,
                                         Money precioRegular, double tasaImpuesto, bool preciosConImpuesto)
{
    if (niveles.empty())
        return std::nullopt;
    // On equal tier quantities the first one listed is kept, since only a strictly greater
    // quantity replaces it.
    const NivelCascada* mayor = &niveles.front();
    for (const NivelCascada& nivel : niveles) {
        if (nivel.cantidad > mayor->cantidad)
            mayor = &nivel;
    }
    const double q = redondea4(cantidad);
    // The tolerance absorbs the binary error of a difference of 0.01 itself.
    const bool alcanza = q > mayor->cantidad || std::abs(q - mayor->cantidad) <= kTolerancia + 1e-9;
    // Example: with a tier at 10, a quantity of 9.99 reaches it, while 9.98 does not and keeps the
    // regular price.
    if (!alcanza)
        return precioRegular;
    return preciosConImpuesto ? mayor->precio * (1.0 + tasaImpuesto) : mayor->precio;
}
