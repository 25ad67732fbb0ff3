#pragma once

#include <QRandomGenerator>

#include <vector>

class Captura;
class Sesion;

// The orders a benchmark saves: a customer on a cash term (no credit check)
// and articles that every capture setting accepts (active, storable, not a
// kit, with a price in the cash list).
struct OrdenBench {
    // Throws std::runtime_error when the ERP has no such customer or articles.
    OrdenBench(Sesion& sesion, int listaContado);

    int cliente = 0;
    std::vector<int> articulos;

    // A new document in the capture with `lineas` lines of random articles
    // and quantities. Throws std::runtime_error when the customer is refused.
    void llena(Captura& captura, int lineas, QRandomGenerator& azar) const;
};
