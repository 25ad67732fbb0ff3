/*
 * Writes the demo's commercial rules into the company tables within the given transaction.
 * generate runs the classifier elements first, then the offers with their details, the article
 * discount policies and the customer price rules; the offers depend on the classifier values the
 * first step fills. Articles and customers are found by position through articleOfLine and
 * customerOfType rather than by fixed ids, so the rules fit whatever catalog is loaded.
 * articleOfLine throws when there is no active article at all, while a missing customer type only
 * skips the rules that need it.
 */
#include "promotion_generator.h"

#include "insert_statement.h"

#include "db/query.h"

#include <QDate>
#include <QTime>

#include <stdexcept>

int PromotionGenerator::articleOfLine(int lineId, int nth)
{
    // Small catalogs may lack the line or the n-th article of it: then the
    // first of the line, or the first active article.
    db::Query q(m_attachment, m_transaction);
    // The skip count is written into the SQL text, and only the line id is bound. For example, nth
    // 1 on a line with a single active article finds nothing and falls through to the next query.
    QVariant id = q.scalar(QStringLiteral("select first 1 skip %1 articulo_id from articulos"
                                          " where linea_articulo_id = :linea and estatus = 'A'"
                                          " order by articulo_id")
                               .arg(nth),
                           {{QStringLiteral("linea"), lineId}});
    // The fallback orders the line's own articles first, so in that example it returns the line's
    // single article. Only a line with no active articles falls back to the lowest active article
    // id.
    if (id.isNull())
        id = q.scalar(QStringLiteral("select first 1 articulo_id from articulos where estatus = 'A'"
                                     " order by case when linea_articulo_id = :linea then 0 else 1 end, articulo_id"),
                      {{QStringLiteral("linea"), lineId}});
    // Reached only when the company has no active article at all.
    if (id.isNull())
        throw std::runtime_error("Faltan artículos para las promociones de la demostración");
    return id.toInt();
}

int PromotionGenerator::customerOfType(int typeId, int nth)
{
    db::Query q(m_attachment, m_transaction);
    const QVariant id = q.scalar(QStringLiteral("select first 1 skip %1 cliente_id from clientes"
                                                " where tipo_cliente_id = :tipo and estatus = 'A'"
                                                " order by cliente_id")
                                     .arg(nth),
                                 {{QStringLiteral("tipo"), typeId}});
    // 0 stands for "no such customer"; insertDiscountPolicies and insertCustomerPrices test for it
    // before using the id.
    return id.isNull() ? 0 : id.toInt();
}

void PromotionGenerator::generate()
{
    insertClassifications();
    insertOffers();
    insertDiscountPolicies();
    insertCustomerPrices();
}

void PromotionGenerator::insertClassifications()
{
    // Each statement adds one element row per matching article, with each id drawn from the
    // generator row by row. An article whose name holds both brand words takes value 4, because
    // the case tests Centella first.
    db::Query q(m_attachment, m_transaction);
    // Rainy season: waterproofing, brushes and rollers, garden hoses.
    q.exec(QStringLiteral("insert into elementos_cat_clasif (elem_cat_clasif_id, valor_clasif_id, elemento_id)"
                          " select gen_id(ID_CATALOGOS, 1), 1, articulo_id from articulos"
                          " where linea_articulo_id in (12, 15)"));
    // Two brands, by the brand word of the name.
    q.exec(QStringLiteral("insert into elementos_cat_clasif (elem_cat_clasif_id, valor_clasif_id, elemento_id)"
                          " select gen_id(ID_CATALOGOS, 1), case when nombre like '%Centella%' then 4 else 5 end,"
                          "   articulo_id from articulos"
                          " where nombre like '%Centella%' or nombre like '%Jaguar%'"));
}

void PromotionGenerator::insertOffers()
{
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    // The last day of the month; for example, a February of a leap year gives the 29th.
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    InsertStatement offer(m_attachment, m_transaction, QStringLiteral("Ofertas_mm"),
                          {QStringLiteral("oferta_mm_id"), QStringLiteral("nombre"), QStringLiteral("tipo"),
                           QStringLiteral("habilitada"), QStringLiteral("es_permanente"),
                           QStringLiteral("fecha_ini_vigencia"), QStringLiteral("fecha_fin_vigencia"),
                           QStringLiteral("aplicar_horario"), QStringLiteral("hora_ini"), QStringLiteral("hora_fin"),
                           QStringLiteral("aplicar_dias_semana"), QStringLiteral("lista_dias_semana"),
                           QStringLiteral("unidades_compra"), QStringLiteral("unidades_max"),
                           QStringLiteral("pctje_dscto"), QStringLiteral("usuario_creador"),
                           QStringLiteral("fecha_hora_creacion")});
    InsertStatement detail(m_attachment, m_transaction, QStringLiteral("Ofertas_mm_det"),
                           {QStringLiteral("oferta_mm_det_id"), QStringLiteral("oferta_mm_id"),
                            QStringLiteral("articulo_id"), QStringLiteral("clasif_id"),
                            QStringLiteral("valor_clasif_id"), QStringLiteral("es_requisito"),
                            QStringLiteral("unidades_minimas"), QStringLiteral("unidades_maximas"),
                            QStringLiteral("tipo_dscto"), QStringLiteral("precio_especial"),
                            QStringLiteral("pctje_dscto")});
    // The offers below use 16 of the 20 reserved ids, one per offer and one per detail, counted in
    // order by id++.
    const int first = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_CATALOGOS"), 20);
    int id = first;
    // Creation times start 45 days back, and each later offer is a few seconds later, so readers
    // that order by creation, as PosLineCatalog does, see the offers in the order written here.
    const QDateTime created = QDateTime::currentDateTime().addDays(-45);
    const QVariant none;
    const QString S = QStringLiteral("S");
    const QString N = QStringLiteral("N");

    // Type 3: buy three brushes or rollers of the rainy season, the rest at 50 %.
    const int lluvias = id++;
    // Values follow the column list: buy 3 and at most 10 units, a 50 % discount, in force from
    // the first to the last day of this month.
    offer.insert({lluvias, QStringLiteral("Temporada de lluvias 3 + 50%"), 3, S, N, monthStart, monthEnd, N, none, none,
                  false, none, 3, 10, 50, QStringLiteral("SYSDBA"), created});
    // A required detail on classifier 1, value 1, rather than on an article, with discount type
    // "D" at 50 %; together with buy units 3 it takes the catalog's type 3 branch.
    detail.insert({id++, lluvias, none, 1, 1, S, 1, 0, QStringLiteral("D"), 0, 50});

    // Type 2: ten bags of cement or more at a special price, permanent.
    const int cemento = id++;
    const int cementId = articleOfLine(13, 0);
    offer.insert({cemento, QStringLiteral("Cemento por volumen"), 2, S, S, none, none, N, none, none, false, none, 0, 0,
                  0, QStringLiteral("SYSDBA"), created.addSecs(60)});
    // A required minimum of 10 units with type "P" and special price 189.0, so the discount column
    // stays 0.
    detail.insert({id++, cemento, cementId, none, none, S, 10, 0, QStringLiteral("P"), 189.0, 0});

    // Type 1: with a drill, bits and safety glasses at 30 %, on weekends only.
    const int taladro = id++;
    // The weekday list "17" stands for Sunday and Saturday in the Sunday 1 … Saturday 7 numbering
    // the catalog reads.
    offer.insert({taladro, QStringLiteral("Taladro con accesorios"), 1, S, S, none, none, N, none, none, true,
                  QStringLiteral("17"), 0, 0, 0, QStringLiteral("SYSDBA"), created.addSecs(120)});
    // The drill is the required detail and carries no discount. The two optional details allow 1
    // to 2 units at 30 %, which is what the catalog's type 1 branch needs to mark them.
    detail.insert({id++, taladro, articleOfLine(2, 0), none, none, S, 1, 0, QStringLiteral("D"), 0, 0});
    detail.insert({id++, taladro, articleOfLine(21, 1), none, none, N, 1, 2, QStringLiteral("D"), 0, 30});
    detail.insert({id++, taladro, articleOfLine(1, 2), none, none, N, 1, 2, QStringLiteral("D"), 0, 30});

    // Type 2 on a brand, mornings only (happy hour at the counter).
    const int marca = id++;
    // The hour window sets aplicar_horario to S, and PosLineCatalog reads only offers without one,
    // so it never draws this offer.
    offer.insert({marca, QStringLiteral("Mañanas Centella 10%"), 2, S, S, none, none, S, QTime(8, 0), QTime(11, 0),
                  false, none, 0, 0, 0, QStringLiteral("SYSDBA"), created.addSecs(180)});
    detail.insert({id++, marca, none, 2, 4, S, 1, 0, QStringLiteral("D"), 0, 10});

    // Type 2 on every brand: a classifier without a value takes any value of it.
    const int marcas = id++;
    offer.insert({marcas, QStringLiteral("Marcas participantes 5%"), 2, S, N, monthStart, monthEnd, N, none, none,
                  false, none, 0, 0, 0, QStringLiteral("SYSDBA"), created.addSecs(200)});
    // With no value, the detail takes every value of classifier 2.
    detail.insert({id++, marcas, none, 2, none, S, 1, 0, QStringLiteral("D"), 0, 5});

    // An offer that ended last month and one that is switched off.
    const int vencida = id++;
    // It ran for the two months ending the day before this month's first, so it is out of date for
    // any current document.
    offer.insert({vencida, QStringLiteral("Buen Fin pintura"), 2, S, N, monthStart.addMonths(-2),
                  monthStart.addDays(-1), N, none, none, false, none, 0, 0, 15, QStringLiteral("SYSDBA"),
                  created.addSecs(240)});
    detail.insert({id++, vencida, articleOfLine(10, 0), none, none, S, 1, 0, QStringLiteral("D"), 0, 15});
    const int apagada = id++;
    // habilitada is N, so readers of enabled offers skip it even though it is permanent.
    offer.insert({apagada, QStringLiteral("Regreso a clases"), 3, N, S, none, none, N, none, none, false, none, 2, 0,
                  20, QStringLiteral("SYSDBA"), created.addSecs(300)});
    detail.insert({id++, apagada, none, 1, 2, S, 1, 0, QStringLiteral("D"), 0, 20});
}

void PromotionGenerator::insertDiscountPolicies()
{
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    InsertStatement policy(m_attachment, m_transaction, QStringLiteral("politicas_dscto_art"),
                           {QStringLiteral("politica_dscto_art_id"), QStringLiteral("nombre"),
                            QStringLiteral("cliente_id"), QStringLiteral("articulo_id"),
                            QStringLiteral("linea_articulo_id"), QStringLiteral("sucursal_id"),
                            QStringLiteral("precio_empresa_id"), QStringLiteral("pctje_dscto"),
                            QStringLiteral("es_exclusivo"), QStringLiteral("tipo_dscto"),
                            QStringLiteral("unidades_minimas"), QStringLiteral("dscto_vol_apl"),
                            QStringLiteral("fecha_ini"), QStringLiteral("fecha_fin"), QStringLiteral("habilitada")});
    // Ten ids are reserved, and at most six policies are written.
    const int first = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_CATALOGOS"), 10);
    const QVariant none;
    const QString S = QStringLiteral("S");
    const QString N = QStringLiteral("N");
    // Either may be 0 when no active customer of that type exists. Its policy is then left out,
    // and id is not advanced for it.
    const int contractor = customerOfType(2, 0);
    const int distributor = customerOfType(3, 0);
    int id = first;
    policy.insert({id++, QStringLiteral("Volumen cemento 20 bultos"), none, none, 13, none, none, 5, N,
                   QStringLiteral("V"), 20, true, none, none, S});
    policy.insert({id++, QStringLiteral("Promoción pintura del mes"), none, none, 10, none, none, 8, N,
                   QStringLiteral("P"), 0, false, monthStart, monthStart.addMonths(1).addDays(-1), S});
    policy.insert({id++, QStringLiteral("Sucursal Zapopan 3%"), none, none, none, 2, none, 3, N, QStringLiteral("C"), 0,
                   false, none, none, S});
    // Dated from three months back to two months back; for a March 1 month start that is December
    // 1 to January 1, so it was over before last month began.
    policy.insert({id++, QStringLiteral("Promoción vencida"), none, none, 1, none, none, 20, N, QStringLiteral("P"), 0,
                   false, monthStart.addMonths(-3), monthStart.addMonths(-2), S});
    if (contractor > 0)
        policy.insert({id++, QStringLiteral("Contratista preferente"), contractor, none, none, none, 2, 10, N,
                       QStringLiteral("C"), 0, false, none, none, S});
    if (distributor > 0)
        policy.insert({id++, QStringLiteral("Distribuidor exclusivo"), distributor, none, none, none, 3, 12, S,
                       QStringLiteral("C"), 0, false, none, none, S});
}

void PromotionGenerator::insertCustomerPrices()
{
    // Each statement draws its ids from the generator inside the insert. The special-price insert
    // crosses up to 5 distributors with up to 10 articles, at most 50 rows, each at 80 % of the
    // precio_empresa_id 1 price rounded to cents; for example, 250.00 becomes 200.00.
    db::Query q(m_attachment, m_transaction);
    // Distributors buy at the distributor list, contractors at the wholesale list.
    q.exec(QStringLiteral("insert into POLITICAS_PRECIOS_CLIENTES (politica_precio_cli_id, tipo_cliente_id,"
                          "   precio_empresa_id) values (gen_id(ID_CATALOGOS, 1), 3, 3)"));
    q.exec(QStringLiteral("insert into POLITICAS_PRECIOS_CLIENTES (politica_precio_cli_id, tipo_cliente_id,"
                          "   precio_empresa_id) values (gen_id(ID_CATALOGOS, 1), 2, 2)"));
    // Special prices of the first distributors on cement and rebar.
    q.exec(QStringLiteral("insert into PRECIOS_CLI_CLI (precio_cli_cli_id, cliente_id, articulo_id, moneda_id, precio)"
                          " select gen_id(ID_CATALOGOS, 1), c.cliente_id, p.articulo_id, 1, round(p.precio * 0.8, 2)"
                          " from (select first 5 cliente_id from clientes where tipo_cliente_id = 3 and estatus = 'A'"
                          "       order by cliente_id) c"
                          "   cross join (select first 10 p.articulo_id, p.precio from precios_articulos p"
                          "       join articulos a on a.articulo_id = p.articulo_id"
                          "       where p.precio_empresa_id = 1 and a.linea_articulo_id in (13, 14)"
                          "       order by p.articulo_id) p"));
    // The first distributor's paint prices of a season: one in force this
    // month, one that ended last month, one that starts next month.
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    // For March these are March 1 to 31, January 1 to the end of February, and April 1 to May 31.
    const struct {
        QDate from;
        QDate to;
        int nth;
    } ranges[] = {
        {monthStart, monthStart.addMonths(1).addDays(-1), 0},
        {monthStart.addMonths(-2), monthStart.addDays(-1), 1},
        {monthStart.addMonths(1), monthStart.addMonths(2).addDays(-1), 2},
    };
    const int distributor = customerOfType(3, 0);
    // Without a distributor none of the dated prices are written; the undated insert above found
    // no distributor either.
    if (distributor == 0)
        return;
    for (const auto& r : ranges)
        q.exec(QStringLiteral("insert into PRECIOS_CLI_CLI (precio_cli_cli_id, cliente_id, articulo_id, moneda_id,"
                              "   precio, fecha_ini, fecha_fin)"
                              " select gen_id(ID_CATALOGOS, 1), :cliente, articulo_id, 1, round(precio * 0.75, 2),"
                              "   :desde, :hasta"
                              " from precios_articulos where precio_empresa_id = 1 and articulo_id = :articulo"),
               {{QStringLiteral("cliente"), distributor},
                {QStringLiteral("articulo"), articleOfLine(10, r.nth)},
                {QStringLiteral("desde"), r.from},
                {QStringLiteral("hasta"), r.to}});
}
