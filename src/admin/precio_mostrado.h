#pragma once

#include <QString>

// How an ERP price list is shown in the search list of capture (its folder
// OrdenesPV / "Precio_" + id).
struct PrecioMostrado {
    static constexpr int kOrdenMaximo = 9999;

    int id = 0;          // precio_empresa_id
    QString nombre;      // the ERP's name, read-only
    QString mostrarComo; // nombre_mostrar
    bool mostrar = false; // incluir
    bool neto = false;
    int orden = 0;
};
