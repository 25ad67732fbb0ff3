#pragma once

#include "capture/catalogo_ofertas.h"
#include "capture/linea_detalle.h"

#include <vector>

// Units of an article that a split leaves at the regular price, to be added
// as a line of their own that remembers the line it came from (its Origen).
struct LineaNuevaOferta {
    int articuloId = 0;
    double cantidad = 0;
    int partidaOrigen = 0;
};

struct ResultadoOfertas {
    std::vector<LineaDetalle> lineas;      // every line of the document, in order
    std::vector<LineaNuevaOferta> nuevas;  // in the order the splits happened
};

// The rules of the ERP's multi-article offers over the lines of a document,
// without the database. An earlier run is undone first: the units it split
// off go back to their line and every marked line gets back its price and
// discount, so that running the rules again on the same lines gives the
// same lines. Then each line's offers are tried in order of creation. A line
// belongs to one offer at most, so lines already marked are left out of the
// work lists of later offers (and their saved price stays the regular one).
class MotorOfertas {
public:
    MotorOfertas(const CatalogoOfertas& catalogo, std::vector<LineaDetalle> lineas);

    ResultadoOfertas aplica();

private:
    // A line that an offer of type 1 or 2 takes in, with what it gets.
    struct Asignacion {
        int fila = 0;
        QString tipoDscto;
        Money precio;
        double descuento = 0;
    };

    void restaura();
    void aplicaTipo3(const OfertaErp& oferta);
    void aplicaTipo2(const OfertaErp& oferta);
    void aplicaTipo1(const OfertaErp& oferta);
    // The lines for the required details (false when one is not satisfied).
    bool requisitos(const OfertaErp& oferta, std::vector<Asignacion>& asignaciones) const;
    Asignacion asignacion(int fila, const OfertaErp& oferta, const DetalleOfertaErp& d) const;
    void asigna(const Asignacion& a, int tipoOferta, int ofertaId);
    // Lines of the document that the detail takes in and no offer holds yet.
    std::vector<int> filasLibres(const DetalleOfertaErp& d) const;
    double cantidadArticulo(int articuloId) const;
    void marca(int fila, int tipoOferta, int ofertaId, const QString& tipoDscto);
    void descuentoOferta(int fila, double descuento);

    const CatalogoOfertas& m_catalogo;
    std::vector<LineaDetalle> m_lineas;
    std::vector<LineaNuevaOferta> m_nuevas;
};
