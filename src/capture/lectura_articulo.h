#pragma once

#include "money/money.h"

#include <QString>

#include <memory>
#include <optional>

class Sesion;
namespace db {
class Query;
}

// What adding an article reads of it: its principal key, name, unit, prices
// in the document's lists, tax, minimum price and flags.
struct DatosArticulo {
    int id = 0;
    QString clave;
    QString nombre;
    QString unidad;
    std::optional<Money> precioContado;  // cash list
    std::optional<Money> precioCredito;  // credit list
    std::optional<Money> precioLista;    // fallback list
    std::optional<Money> precioMinimo;   // the list with internal id "M"
    double tasaImpuesto = 0;             // percent: 16 for 16 %
    bool excepcion = false;              // in ZRT_ORDENES_ART
    QString esJuego;
    QString esAlmacenable;
    QString estatus;
};

// What the discount procedure gives an article for a customer, a quantity
// and a branch: the unit price of the winning list and the discount.
struct DescuentoArticulo {
    std::optional<Money> precio;
    double descuento = 0;
};

// A typed key resolved: the article and, for a package key, its content.
struct ClaveArticulo {
    int articuloId = 0;
    std::optional<double> contenidoEmpaque;
};

// Units of an article in a warehouse (ZRT_CALC_DISP_ARTALM).
struct Existencias {
    double actual = 0;
    double comprometidas = 0;
    double disponibles = 0;
};

// The reads of the key column and of adding an article, prepared once per
// capture window on the session's read transaction: a typed key costs one
// statement, the article with its prices, tax and minimum price one more,
// its stock one more.
class LecturaArticulo {
public:
    explicit LecturaArticulo(Sesion& sesion);
    ~LecturaArticulo();

    std::optional<ClaveArticulo> buscaClave(const QString& clave);
    // Throws std::runtime_error when the article does not exist.
    DatosArticulo articulo(int articuloId, int precio1, int precio2, int precioLista);
    Existencias existencias(int articuloId, int almacenId);
    DescuentoArticulo descuento(int clienteId, int articuloId, double unidades, int sucursalId, int listaId);
    // The article keeps its price and discount (it is in ZRT_ORDENES_ART).
    bool esExcepcion(int articuloId);
    // The salesperson's commission on the article (a policy per article).
    double comisionArticulo(int vendedorId, int articuloId);
    // The user's warehouse for stock look-ups (0 when none is set).
    int almacenUsuario(const QString& usuarioId, const QString& usuario);

private:
    db::Query& prepara(std::unique_ptr<db::Query>& q, const QString& sql);

    Sesion& m_sesion;
    std::unique_ptr<db::Query> m_clave, m_articulo, m_existencias, m_descuento, m_almacen, m_comision, m_excepcion;
};
