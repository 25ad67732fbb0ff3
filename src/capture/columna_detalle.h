#pragma once

// The columns of the capture grid and the other places the capture window
// can send the focus to.
enum class ColumnaDetalle { Clave, Articulo, Cantidad, Unidad, Descuento, Precio, Importe, Existencia };

struct FocoCaptura {
    enum class Control { Ninguno, Rejilla, Cliente, Observaciones };
    Control control = Control::Ninguno;
    int fila = -1;
    ColumnaDetalle columna = ColumnaDetalle::Clave;
};

// What a grid cell does with a typed value.
enum class ResultadoCelda {
    Aceptada,  // stored
    Restaurada, // the cell shows the line's value again; the edit ends
    Rechazada, // refused with a message; the cell stays in edit
};
