/*
 * Chooses the customer and the articles of benchmark orders once, in the constructor, through the
 * session's queries. Each llena call then fills the capture with a new random order from them,
 * using the caller's generator.
 */
#include "orden_bench.h"

#include "capture/captura.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <stdexcept>

namespace {
// The most articles kept for random picking.
constexpr int kArticulos = 2000;
}

OrdenBench::OrdenBench(Sesion& sesion, int listaContado)
{
    auto q = sesion.creaQuery(true);
    // The lowest-id active customer that has a payment condition with no term of more than zero
    // days.
    const QVariant id = q->scalar(
        QStringLiteral("select first 1 c.cliente_id\n"
                       "from clientes c\n"
                       "where c.estatus = 'A' and c.cond_pago_id is not null\n"
                       "  and not exists (select 1 from plazos_cond_pag p\n"
                       "                  where p.cond_pago_id = c.cond_pago_id and p.dias_plazo > 0)\n"
                       "order by c.cliente_id"));
    if (id.isNull())
        throw std::runtime_error("el ERP no tiene un cliente activo de contado");
    cliente = id.toInt();
    // The first 2000 active, storable, non-kit articles by id that have a positive price in the
    // given list. The count is spliced into the SQL text, and the list is bound as a parameter.
    q->exec(QStringLiteral("select first %1 a.articulo_id\n"
                           "from articulos a\n"
                           "where a.estatus = 'A' and a.es_almacenable = 'S' and a.es_juego = 'N'\n"
                           "  and exists (select 1 from precios_articulos p\n"
                           "              where p.articulo_id = a.articulo_id and p.precio_empresa_id = :lista\n"
                           "                and p.precio > 0)\n"
                           "order by a.articulo_id")
                .arg(kArticulos),
            {{QStringLiteral("lista"), listaContado}});
    while (q->next())
        articulos.push_back(q->toInt(0));
    if (articulos.empty())
        throw std::runtime_error("el ERP no tiene artículos almacenables con precio de contado");
}

void OrdenBench::llena(Captura& captura, int lineas, QRandomGenerator& azar) const
{
    captura.NuevoDocumento(false);
    if (!captura.SeleccionaCliente(cliente))
        throw std::runtime_error("el cliente de las órdenes fue rechazado");
    for (int i = 0; i < lineas; ++i)
        captura.AgregaArtDoc(articulos[azar.bounded(quint32(articulos.size()))], 1 + azar.bounded(5));
}
