#pragma once

#include <QStringList>

// quilvas-bench captura DIR
// Returns the exit status; throws db::Error or std::runtime_error.
int benchCaptura(const QStringList& argumentos);
