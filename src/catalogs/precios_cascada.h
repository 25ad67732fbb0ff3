#pragma once

#include "catalogs/nivel_cascada.h"

#include <QHash>

#include <memory>
#include <vector>

class Sesion;
namespace db {
class Query;
}

// The capture window's tier cache (mOferta): the tiers of the active, valid
// cascading price policies that reach an article, of the most specific level
// that has any (article, else line, else group of lines). An article's tiers
// are read once per cache; later edits of the policies reach only a new one.
class PreciosCascada {
public:
    explicit PreciosCascada(Sesion& sesion);
    ~PreciosCascada();

    // Reads the article's tiers unless this cache already holds them; an
    // article without tiers is remembered too, so it is not asked again.
    void CargaPreciosCascada(int articuloId);
    // The tiers read for the article, in ascending quantity; empty when none
    // (or not read yet).
    const std::vector<NivelCascada>& niveles(int articuloId) const;

private:
    Sesion& m_sesion;
    std::unique_ptr<db::Query> m_consulta; // prepared once: read on every new article
    QHash<int, std::vector<NivelCascada>> mOferta;
};
