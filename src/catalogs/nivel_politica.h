#pragma once

#include <QString>

#include <optional>

// The three tabs of the policy editor, in the order they are validated and
// saved: groups of lines (tier code 'ZG'), lines ('L') and articles ('A').
enum class Pestana { Grupos, Lineas, Articulos };
constexpr Pestana kPestanas[] = {Pestana::Grupos, Pestana::Lineas, Pestana::Articulos};

// The columns of a tier grid; only the articles grid has Clave.
enum class ColumnaNivel { Clave, Nombre, Precio, Unidades };

// One row of a tier grid of the policy editor (mGrupos, mLineas, mArticulos).
struct NivelPolitica {
    QString NOMBRE;                // target: group of lines, line or article
    QString PRECIO;                // ERP price list
    std::optional<int> CANTIDAD;   // units from which the tier applies
    int IDCBO = 0;                 // target id, 0 when none is chosen
    int IDPREC = 0;                // price list id, 0 when none is chosen
    QString CLAVE;                 // article key (articles grid)

    // A row the user left untouched: the saves skip it.
    bool enBlanco() const { return CLAVE.isEmpty() && NOMBRE.isEmpty() && PRECIO.isEmpty(); }
};
