#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

// The arguments "DIR [OPCION N]" of a benchmark: the folder, and the number
// when the option is given (a whole number of at least 1). False when they
// are not that.
bool leeCarpetaYNumero(const QStringList& args, QLatin1String opcion, QString& carpeta, int& numero);
