/*
 * Reads sample articles and customers back from the generated catalogs for the document
 * generators. Each list comes from one query, capped at limit rows and ordered by id, so the same
 * database gives the same list.
 */
#include "demo_samples.h"

#include "db/query.h"

std::vector<SampleArticle> sampleArticles(db::Attachment& attachment, db::Transaction& transaction, int limit,
                                          bool storableOnly)
{
    db::Query q(attachment, transaction);
    q.setTrimText(true);
    // The tax rate is the sum of every tax on the article, with 0 when there is none: taxes of 16
    // and 8 give 24. The inner joins leave out any article that lacks a key of role 1 or a price
    // in list 1.
    q.prepare(QStringLiteral("select first %1 a.articulo_id, c.clave_articulo, p.precio,"
                             "   (select coalesce(sum(i.pctje_impuesto), 0) from impuestos_articulos ia"
                             "      join impuestos i on i.impuesto_id = ia.impuesto_id"
                             "    where ia.articulo_id = a.articulo_id)"
                             " from articulos a"
                             "   join claves_articulos c on c.articulo_id = a.articulo_id and c.rol_clave_art_id = 1"
                             "   join precios_articulos p on p.articulo_id = a.articulo_id and p.precio_empresa_id = 1"
                             " where a.estatus = 'A' and a.es_juego = 'N'%2"
                             " order by a.articulo_id")
                  .arg(limit)
                  .arg(storableOnly ? QStringLiteral(" and a.es_almacenable = 'S'") : QString()));
    q.execute();
    std::vector<SampleArticle> list;
    while (q.next())
        list.push_back({q.toInt(0), q.string(1), q.toDouble(2), q.toDouble(3)});
    return list;
}

std::vector<SampleCustomer> sampleCustomers(db::Attachment& attachment, db::Transaction& transaction, int limit)
{
    db::Query q(attachment, transaction);
    q.setTrimText(true);
    // The customer also needs a key of role 1, and a missing vendor comes back as 0.
    q.prepare(QStringLiteral("select first %1 c.cliente_id, k.clave_cliente, c.cond_pago_id, coalesce(c.vendedor_id, 0)"
                             " from clientes c"
                             "   join claves_clientes k on k.cliente_id = c.cliente_id and k.rol_clave_cli_id = 1"
                             " where c.estatus in ('A', 'C')"
                             " order by c.cliente_id")
                  .arg(limit));
    q.execute();
    std::vector<SampleCustomer> list;
    while (q.next())
        list.push_back({q.toInt(0), q.string(1), q.toInt(2), q.toInt(3)});
    return list;
}
