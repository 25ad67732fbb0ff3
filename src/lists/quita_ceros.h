#pragma once

#include <QString>

// A folio as the lists show it: the zeros between the series letters (A-Z)
// and the number are dropped. A00000123 -> A123, 000045 -> 45, B0000000 -> B.
QString QuitaCeros(const QString& folio);
