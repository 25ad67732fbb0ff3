#pragma once

#include "capture/catalogo_ofertas.h"

#include <memory>
#include <vector>

class Sesion;
namespace db {
class Query;
}

// Reads the ERP offers that reach the articles of a document, on the
// session's read transaction and without writing anything, so that
// workstations evaluating offers at once never wait for each other. One
// statement per article for its offers and one for its classifications;
// per offer found, one for its details and one for its validity now.
class LecturaOfertas {
public:
    explicit LecturaOfertas(Sesion& sesion);
    ~LecturaOfertas();

    CatalogoOfertas lee(const std::vector<int>& articulos);

private:
    void leeOfertasDe(int articulo, CatalogoOfertas& c);
    void leeClasificaciones(int articulo, CatalogoOfertas& c);
    void completa(OfertaErp& oferta);
    db::Query& prepara(std::unique_ptr<db::Query>& q, const QString& sql);

    Sesion& m_sesion;
    std::unique_ptr<db::Query> m_ofertas, m_clasificaciones, m_detalles, m_vigencia;
};
