#pragma once

#include <QStringList>

// quilvas-bench erp [--carpeta DIR] [--reusar] [--articulos N] [--clientes N] [--corridas N]
// Returns the exit status; throws db::Error or std::runtime_error.
int benchErp(const QStringList& argumentos);
