#pragma once

#include "money/money.h"

#include <QString>

// Fixes the process-wide number format, whatever the regional settings:
// currency "$", thousands ",", decimal ".". Called once at start-up.
void FijaFormatoNumerico();

// Formats an amount with a picture such as "$#,##0.00" or "$#,###.00":
// literal text before and after the digits, "," anywhere in the integer part
// groups thousands, each "0" of the integer part is a digit always written
// (so "#,###.00" writes 0.5 as ".50"), each "0" after "." is a decimal.
// Rounds half away from zero; a negative amount starts with "-".
QString FormatoImporte(const QString& patron, const Money& importe);

// "$#,##0" (or "#,##0" without the sign), with that many decimals.
QString TextoMoneda(int decimales, bool conSigno, const Money& importe);
