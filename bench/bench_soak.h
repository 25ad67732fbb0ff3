#pragma once

#include <QStringList>

// quilvas-bench soak DIR|HOST:DIR --pasos N --semilla S
// A long run of the model of the cashiers' work (two workstations, each on
// its own connection) on a copy of a ready demo ERP (made by
// "quilvas-demo DIR --listo"): steps per second, and
// the first invariant violated with the steps that led to it (exit 1).
// Returns the exit status; throws db::Error or std::runtime_error.
int benchSoak(const QStringList& argumentos);
