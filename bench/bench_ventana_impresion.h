#pragma once

#include <QStringList>

// quilvas-bench ventana-impresion DIR [--corridas N]
// Returns the exit status; throws db::Error or std::runtime_error.
int benchVentanaImpresion(const QStringList& argumentos);
