#pragma once

#include <QStringList>

// quilvas-bench guardar DIR-o-host:DIR --procesos P --ordenes N [--lineas L]
// Returns the exit status; throws db::Error or std::runtime_error.
int benchGuardar(const QStringList& argumentos);
