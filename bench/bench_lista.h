#pragma once

#include <QStringList>

// quilvas-bench lista DIR [--ordenes N]
// Returns the exit status; throws db::Error or std::runtime_error.
int benchLista(const QStringList& argumentos);
