#pragma once

#include <QString>

// A double from a report script written with exactly `decimales` decimals,
// rounded half away from zero on its shortest decimal text: 0.995 is "0.995"
// to the user, so it gives "1.00" although its binary value is a little less.
// Throws std::runtime_error for NaN or infinity.
QString RedondeaDecimal(double valor, int decimales);
