#pragma once

#include <QString>

// Keys made of a series of letters and a number ("C00012"): the customer
// keys proposed by the customer catalog follow the series kept in the
// settings.

// Inserts zeros after the leading letters A-Z so that the key has `ancho`
// characters ("C12" -> "C00012"); a longer key is left as it is.
QString RellenaClave(const QString& clave, int ancho);

// The key after this one: the leading letters A-Z are the series, the rest
// a decimal number (leading zeros ignored; a rest that is not a number
// counts as 0); the number plus one, padded after the series to `ancho`
// characters ("C00012" -> "C00013").
QString SiguienteClave(const QString& clave, int ancho);
