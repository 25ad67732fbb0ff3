/*
 * Draws uniformly between the logarithms of the bounds and exponentiates, so both bounds must be
 * positive.
 */
#include "demo_random.h"

#include <cmath>

double DemoRandom::logBetween(double low, double high)
{
    return std::exp(real(std::log(low), std::log(high)));
}
