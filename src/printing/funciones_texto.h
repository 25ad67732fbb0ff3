#pragma once

#include "money/money.h"

#include <QChar>
#include <QString>

// Text and number functions that report formats call on document data.

// The amount written with that many decimals (half away from zero),
// right-aligned with blanks in a field of at least `ancho` characters.
QString NumStr(double cantidad, int ancho, int decimales);

// The card number with every character but the last `longTerminacion`
// replaced by `proteccion`; the length is kept.
QString ProtegeNumTarjeta(const QString& numero, QChar proteccion, int longTerminacion);

// Cant rounded (ties to even) to the decimals that the text of Min shows
// beyond its first decimal: 0.005 gives two decimals, 0.0005 three, 0.05,
// 0.5, 1 and 5 give an integer.
double RoundMin(double cant, double min);

// The money value in its shortest text: "12.5", "3", "-0.1235".
QString CurrToStr(const Money& valor);

// A configured legend such as "PESOS/M.N." cut at its first '/' into the
// currency legend and the final legend; without '/', the currency legend is
// empty and the final legend keeps its value.
void DesglTextoImpteLetra(const QString& texto, QString* leyendaMoneda, QString* leyendaAlFinal);

// The amount in words of a script's floating-point amount, rounded to cents
// on its shortest decimal text. Throws ImporteFueraDeRango out of 0..10^15.
QString GetCantidadStr(double numero, const QString& leyendaMoneda, const QString& leyendaFinal);
