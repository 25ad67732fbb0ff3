#pragma once

#include <QString>

// One choice of a lookup list or drop-down of the configuration window.
struct OpcionConfiguracion {
    int id = 0;
    QString nombre;
};
