/*
 * Reads, once per run, what the simulated cashiers choose from: plain article keys, keys of
 * articles in enabled offers, and kit keys. Each key list is limited to active articles with a
 * positive price on the given list. Kit components and active customers are read as well. One
 * helper runs the shared key query with a row cap and an SQL condition; `lee` calls it three
 * times, then reads the rest on the same session.
 */
#include "catalogo_modelo.h"

#include "db/query.h"
#include "shell/sesion.h"

#include <stdexcept>

namespace {

// Each article once, with the lowest of its keys that is not a package key.
const QString kClaves = QStringLiteral(
    "select first %1 a.articulo_id, min(c.clave_articulo)\n"
    "from articulos a\n"
    "  join claves_articulos c on c.articulo_id = a.articulo_id and coalesce(c.contenido_empaque, 0) = 0\n"
    "  join precios_articulos p on p.articulo_id = a.articulo_id and p.precio_empresa_id = :lista and p.precio > 0\n"
    "where a.estatus = 'A' and %2\n"
    "group by a.articulo_id\n"
    "order by a.articulo_id");

std::vector<CatalogoModelo::Clave> claves(Sesion& sesion, int cuantas, const QString& condicion, int lista)
{
    auto q = sesion.creaQuery(true);
    q->setTrimText(true);
    // The cap and the condition are pasted into the text, while the price list is bound as the
    // `lista` parameter.
    q->exec(kClaves.arg(cuantas).arg(condicion), {{QStringLiteral("lista"), lista}});
    std::vector<CatalogoModelo::Clave> r;
    while (q->next())
        r.push_back({q->toInt(0), q->string(1)});
    return r;
}

} // namespace

CatalogoModelo CatalogoModelo::lee(Sesion& sesion, int listaContado)
{
    CatalogoModelo c;
    // The caps are 40, 20 and 10 keys, each taking the lowest matching article ids.
    c.articulos = claves(sesion, 40, QStringLiteral("a.es_juego = 'N' and a.es_almacenable = 'S'"), listaContado);
    c.deOfertas = claves(sesion, 20,
                         QStringLiteral("a.es_juego = 'N' and exists (select 1 from ofertas_mm_det d\n"
                                        "  join ofertas_mm o on o.oferta_mm_id = d.oferta_mm_id\n"
                                        "  where d.articulo_id = a.articulo_id and o.habilitada = 'S')"),
                         listaContado);
    c.juegos = claves(sesion, 10, QStringLiteral("a.es_juego = 'S'"), listaContado);
    auto q = sesion.creaQuery(true);
    // Each kit's components stay in the order of its stored rows.
    q->exec(QStringLiteral("select articulo_id, componente_id from juegos_det order by articulo_id, juego_det_id"));
    while (q->next())
        c.componentes[q->toInt(0)].push_back(q->toInt(1));
    q->exec(QStringLiteral("select first 20 cliente_id from clientes where estatus = 'A' order by cliente_id"));
    while (q->next())
        c.clientes.push_back(q->toInt(0));
    // Offers and kits may come back empty, but the cashiers' actions need at least one article and
    // one customer.
    if (c.articulos.empty() || c.clientes.empty())
        throw std::runtime_error("el ERP no tiene artículos con precio de contado o clientes activos");
    return c;
}
