#pragma once

#include "catalogs/nivel_politica.h"

// Where the policy editor puts the focus after a save was refused.
struct FocoPolitica {
    enum class Control { Nombre, FechaInicial, Celda };
    Control control = Control::Nombre;
    // For a cell:
    Pestana pestana = Pestana::Grupos;
    int fila = -1;
    ColumnaNivel columna = ColumnaNivel::Nombre;
};
