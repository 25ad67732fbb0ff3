#pragma once

#include <QStringList>

// quilvas-bench impresion DIR [--corridas N]
// Returns the exit status; throws db::Error or std::runtime_error.
int benchImpresion(const QStringList& argumentos);
