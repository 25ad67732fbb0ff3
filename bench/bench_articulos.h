#pragma once

#include <QStringList>

// quilvas-bench articulos DIR
// Returns the exit status; throws db::Error or std::runtime_error.
int benchArticulos(const QStringList& argumentos);
