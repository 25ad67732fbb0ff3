#pragma once

#include <QString>

#include <map>
#include <vector>

class Sesion;

// What the model's cashiers pick from, read once from the ready ERP: keys
// of articles sold at the counter (among them the articles of the offers
// in force), kits with their components, and the active customers.
struct CatalogoModelo {
    struct Clave {
        int articulo = 0;
        QString clave;
    };
    std::vector<Clave> articulos;     // storable articles with a cash price
    std::vector<Clave> deOfertas;     // articles named by an enabled offer
    std::vector<Clave> juegos;        // kits with a cash price
    std::map<int, std::vector<int>> componentes; // kit -> its components, in order
    std::vector<int> clientes;        // active customers

    // Throws db::Error; std::runtime_error when the ERP lacks articles or customers.
    static CatalogoModelo lee(Sesion& sesion, int listaContado);
};
