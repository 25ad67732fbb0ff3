/*
 * Reads the company's active kits and enabled offers once, at construction, and then serves random
 * lines from that snapshot without touching the database again. Kits are kept as ready PosLine
 * values whose components list their units per kit. Each offer detail is resolved to the sample
 * articles it can take, whether the detail named an article or a classifier. offerLines filters
 * the offers by date and by whether every detail found an article, picks one and builds its lines
 * according to the offer type; note uses no catalog state.
 */
#include "pos_line_catalog.h"

#include "demo_random.h"

#include "db/query.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

PosLineCatalog::PosLineCatalog(db::Attachment& attachment, db::Transaction& transaction,
                               const std::vector<SampleArticle>& articles)
{
    loadKits(attachment, transaction);
    loadOffers(attachment, transaction, articles);
}

void PosLineCatalog::loadKits(db::Attachment& attachment, db::Transaction& transaction)
{
    db::Query q(attachment, transaction);
    q.setTrimText(true);
    // The inner join on juegos_det drops kits that have no components, and ordering by article id,
    // then detail id, keeps each kit's rows together, which the grouping loop below relies on.
    q.exec(QStringLiteral("select a.articulo_id, c.clave_articulo, p.precio,"
                          "   (select coalesce(sum(i.pctje_impuesto), 0) from impuestos_articulos ia"
                          "      join impuestos i on i.impuesto_id = ia.impuesto_id"
                          "    where ia.articulo_id = a.articulo_id),"
                          "   j.componente_id, k.clave_articulo, j.unidades"
                          " from articulos a"
                          "   join claves_articulos c on c.articulo_id = a.articulo_id and c.rol_clave_art_id = 1"
                          "   join precios_articulos p on p.articulo_id = a.articulo_id and p.precio_empresa_id = 1"
                          "   join juegos_det j on j.articulo_id = a.articulo_id"
                          "   join claves_articulos k on k.clave_articulo_id = j.clave_articulo_id"
                          " where a.es_juego = 'S' and a.estatus = 'A'"
                          " order by a.articulo_id, j.juego_det_id"));
    while (q.next()) {
        // A new kit starts whenever the article id changes. Its first row builds the line from the
        // kit's key, its price in precio_empresa_id 1 and its summed tax percentages, and every
        // row, the first included, adds one component.
        if (m_kits.empty() || m_kits.back().article.id != q.toInt(0)) {
            PosLine kit;
            kit.article = {q.toInt(0), q.string(1), q.toDouble(2), q.toDouble(3)};
            kit.price = kit.article.price;
            m_kits.push_back(kit);
        }
        m_kits.back().components.push_back({q.toInt(4), q.string(5), q.toDouble(6)});
    }
}

void PosLineCatalog::loadOffers(db::Attachment& attachment, db::Transaction& transaction,
                                const std::vector<SampleArticle>& articles)
{
    // Articles outside the given list are dropped from offers, so an offer can only mark articles
    // whose key, price and tax are known.
    QHash<int, SampleArticle> byId;
    for (const SampleArticle& a : articles)
        byId.insert(a.id, a);
    // Offers limited to some hours are left out: a demo document's time is
    // drawn later, and the line would be marked outside those hours.
    db::Query q(attachment, transaction);
    q.setTrimText(true);
    // Only enabled offers of types 1 to 3 are read. Ordering by creation time and then by detail
    // id keeps the offers in the order they were made.
    q.exec(QStringLiteral("select o.oferta_mm_id, o.nombre, o.tipo, o.es_permanente, o.fecha_ini_vigencia,"
                          "   o.fecha_fin_vigencia,"
                          "   case when o.aplicar_dias_semana then o.lista_dias_semana else '' end,"
                          "   o.unidades_compra, o.pctje_dscto, coalesce(d.articulo_id, 0), coalesce(d.clasif_id, 0),"
                          "   coalesce(d.valor_clasif_id, 0), d.es_requisito, d.unidades_minimas, d.tipo_dscto,"
                          "   d.precio_especial, d.pctje_dscto"
                          " from Ofertas_mm o join Ofertas_mm_det d on d.oferta_mm_id = o.oferta_mm_id"
                          " where o.habilitada = 'S' and o.aplicar_horario = 'N' and o.tipo in (1, 2, 3)"
                          " order by o.fecha_hora_creacion, d.oferta_mm_det_id"));
    // Positions of details that name a classifier instead of an article. They are kept as indexes
    // because later push_backs into m_offers and details can move the elements.
    struct Classified {
        size_t offer;
        size_t detail;
        int classifier;
        int value;
    };
    std::vector<Classified> classified;
    // Rows arrive grouped by offer, and an id change opens a new Offer; this takes offer ids to be
    // nonzero.
    int offerId = 0;
    while (q.next()) {
        if (q.toInt(0) != offerId) {
            offerId = q.toInt(0);
            // Permanent offers keep null dates, so inForce skips the date checks. Weekdays come
            // back empty when the offer does not limit its days.
            const bool permanent = q.string(3) == QLatin1String("S");
            m_offers.push_back({q.string(1), q.toInt(2), permanent ? QDate() : q.date(4),
                                permanent ? QDate() : q.date(5), q.string(6), q.toDouble(7), q.toDouble(8), {}});
        }
        Offer& offer = m_offers.back();
        offer.details.push_back({{}, q.string(12) == QLatin1String("S"), q.toDouble(13), q.string(14),
                                 q.toDouble(15), q.toDouble(16)});
        // A detail that names an article gets it only if the article is among the given ones;
        // otherwise it stays without articles. A detail with no article waits for the classifier
        // lookup below.
        if (q.toInt(9) > 0) {
            if (byId.contains(q.toInt(9)))
                offer.details.back().articles.push_back(byId.value(q.toInt(9)));
        } else {
            classified.push_back({m_offers.size() - 1, offer.details.size() - 1, q.toInt(10), q.toInt(11)});
        }
    }
    // A detail without a value takes every value of its classifier.
    q.prepare(QStringLiteral("select first 40 e.elemento_id from elementos_cat_clasif e"
                             "   join clasificadores_cat_valores v on v.valor_clasif_id = e.valor_clasif_id"
                             " where v.clasif_id = :clasif and (:valor = 0 or e.valor_clasif_id = :valor)"
                             " order by e.elemento_id"));
    for (const Classified& c : classified) {
        q.setParam(QStringLiteral("clasif"), c.classifier);
        q.setParam(QStringLiteral("valor"), c.value);
        // Each lookup returns at most 40 elements. When the detail had no value, coalesce read it
        // as 0 and the :valor = 0 test matches every value of the classifier.
        q.execute();
        while (q.next()) {
            // Elements that are not among the given articles are skipped, so a detail can still
            // end up empty.
            if (byId.contains(q.toInt(0)))
                m_offers[c.offer].details[c.detail].articles.push_back(byId.value(q.toInt(0)));
        }
    }
}

PosLine PosLineCatalog::kitLine(DemoRandom& random) const
{
    // Callers check hasKits() first, since the draw spans 0 to size − 1. The copy keeps the kit's
    // components; only its units are redrawn, 1 to 3 kits.
    PosLine line = m_kits[size_t(random.between(0, int(m_kits.size()) - 1))];
    line.units = random.between(1, 3);
    return line;
}

bool PosLineCatalog::inForce(const Offer& offer, const QDate& date)
{
    if (offer.from.isValid() && date < offer.from)
        return false;
    if (offer.to.isValid() && date > offer.to)
        return false;
    // Qt numbers Monday 1 to Sunday 7, and % 7 + 1 shifts that to the stored Sunday 1 … Saturday
    // 7: Sunday 7 becomes 1 and Saturday 6 becomes 7, so with "17" only those two days pass.
    return offer.weekdays.isEmpty() || offer.weekdays.contains(QString::number(date.dayOfWeek() % 7 + 1));
}

PosLine PosLineCatalog::markedLine(const Offer& offer, const OfferDetail& detail, const SampleArticle& article,
                                   double units)
{
    PosLine line;
    line.article = article;
    line.units = units;
    line.offer = offer.name;
    line.offerDiscountType = detail.discountType;
    // A special price ("P") replaces the list price and leaves the discount at 0. Any other type
    // keeps the list price and uses the detail's discount, or the offer's when the detail's is 0;
    // for example, detail 0 and offer 50 give 50.
    if (detail.discountType == QLatin1String("P")) {
        line.price = detail.specialPrice;
    } else {
        line.price = article.price;
        line.discount = detail.discount > 0 ? detail.discount : offer.discount;
    }
    return line;
}

std::vector<PosLine> PosLineCatalog::offerLines(const QDate& date, DemoRandom& random) const
{
    std::vector<const Offer*> candidates;
    for (const Offer& o : m_offers) {
        // An offer with any detail left without articles cannot be built, so it never becomes a
        // candidate.
        const bool reachable = std::all_of(o.details.cbegin(), o.details.cend(),
                                           [](const OfferDetail& d) { return !d.articles.empty(); });
        if (reachable && inForce(o, date))
            candidates.push_back(&o);
    }
    if (candidates.empty())
        return {};
    const Offer& offer = *candidates[size_t(random.between(0, int(candidates.size()) - 1))];
    const auto pick = [&](const OfferDetail& d) -> const SampleArticle& {
        return d.articles[size_t(random.between(0, int(d.articles.size()) - 1))];
    };
    std::vector<PosLine> lines;
    for (const OfferDetail& d : offer.details) {
        // A minimum of 0 units still gives one unit.
        const double least = std::max(1.0, d.minimumUnits);
        // For example, with buyUnits 3 and discount 50 this adds three units at list price marked
        // "0", then 1 to 4 more of the same article at 50 % marked "D". A type 3 detail that fails
        // this test adds no line.
        if (offer.type == 3 && d.required && offer.buyUnits > 0) {
            // As the offer engine splits it: the units bought at full price
            // towards the offer, and the rest at its discount.
            const SampleArticle& a = pick(d);
            PosLine full = markedLine(offer, d, a, offer.buyUnits);
            full.offerDiscountType = QStringLiteral("0");
            full.price = a.price;
            full.discount = 0;
            PosLine rest = markedLine(offer, d, a, random.between(1, 4));
            rest.offerDiscountType = QStringLiteral("D");
            rest.price = a.price;
            rest.discount = offer.discount;
            lines.push_back(full);
            lines.push_back(rest);
        } else if (offer.type == 2 && d.required) {
            // Between one and three times the minimum; for example, a minimum of 10 gives 10, 20
            // or 30 units.
            lines.push_back(markedLine(offer, d, pick(d), least * random.between(1, 3)));
        } else if (offer.type == 1 && d.required) {
            // The articles that give the offer carry no mark.
            PosLine plain;
            plain.article = pick(d);
            plain.units = least;
            plain.price = plain.article.price;
            lines.push_back(plain);
        } else if (offer.type == 1 && (d.discount > 0 || d.specialPrice > 0)) {
            lines.push_back(markedLine(offer, d, pick(d), least));
        }
    }
    return lines;
}

QString PosLineCatalog::note(DemoRandom& random)
{
    static const QStringList typed = {
        QStringLiteral("Cortar a 2.40 m"),
        QStringLiteral("Cortar en tramos de 1.20 m"),
        QStringLiteral("Color blanco ostión"),
        QStringLiteral("Color rojo óxido"),
        QStringLiteral("Igualar al color de la muestra que dejó el cliente"),
        QStringLiteral("Revisar que no venga golpeado"),
        QStringLiteral("Entregar junto con el cemento"),
    };
    // Draws 0 and 1 give a serial or a lot number, and 2 and 3 both pick a typed note. The lot
    // letter is one of A to F.
    switch (random.between(0, 3)) {
    case 0:
        return QStringLiteral("No. de serie: TR%1").arg(random.between(100000, 999999));
    case 1:
        return QStringLiteral("Lote %1-%2").arg(random.between(2301, 2512)).arg(QChar(u'A' + random.between(0, 5)));
    default:
        return random.pick(typed);
    }
}
