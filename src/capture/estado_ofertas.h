#pragma once

#include "capture/linea_detalle.h"

#include <QVariantHash>

#include <functional>
#include <map>
#include <vector>

namespace db {
class Query;
}

// What the offers engine left on a line, kept with the saved line in the
// system's shadow rows (orders) or quote lines, so that a document read back
// can have its offers evaluated again without applying them twice: the
// offer and its type, how it changed the line, the price and discount from
// before it, and the line an offer split this one from, by its stored
// position (a document's positions are renumbered when it is read back).
namespace estado_ofertas {

// Parameters ofertaId, ofertaTipo, tipoDscto, descuentoOriginal,
// precioOriginal, partidaOrigen of the line; posicionDe gives the stored
// position of the line with a given Partida (0 when it is not saved).
QVariantHash parametros(const LineaDetalle& l, const std::function<int(int partida)>& posicionDe);
// The same parameters for a row outside every offer (a kit's component).
QVariantHash sinOferta();

// Reads the state of one line back, its stored position first, from the
// column primera on (position, offer, type, TIPO_DSCTO, original discount,
// original price, origin position), then links the split lines to the
// lines they came from once every line is read.
class Lectura {
public:
    void lee(const db::Query& q, int primera, LineaDetalle& l);
    void enlaza(std::vector<LineaDetalle>& lineas) const;

private:
    std::map<int, int> m_partidaDePosicion;
};

} // namespace estado_ofertas
