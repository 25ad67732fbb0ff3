#pragma once

#include "money/money.h"

#include <QString>

// The amount in Spanish words as printed on documents:
//   "Son: (mil doscientos treinta y cuatro PESOS 56/100 M.N.)"
// The legends are used as given (no singular form). The cents are the amount
// rounded to two decimals half away from zero.
// Throws ImporteFueraDeRango for a negative amount or one of 10^15 or more.
QString ImporteConLetraLeyendas(const QString& leyendaMoneda, const QString& leyendaFinal, const Money& importe);

// The same for an amount that arrives as a double (report scripts): the cents
// come from the exact decimal value of the double.
QString ImporteConLetraLeyendas(const QString& leyendaMoneda, const QString& leyendaFinal, double importe);
