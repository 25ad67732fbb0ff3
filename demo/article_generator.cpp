/*
 * Fills the demo ERP's article tables in two phases that share one attachment, one transaction and
 * one DemoRandom. generateCatalog() inserts articles row by row through InsertStatement, using ids
 * reserved in blocks from the ID_CATALOGOS generator. It then builds kits from the articles it has
 * just written, so insertArticles must come first. generateDerivedRows() uses set-based SQL on
 * what the catalog left: other price lists, taxes and shelf locations derived from retail prices.
 * It then writes one initial inventory entry per warehouse, whose unit costs undo the retail
 * markup.
 */
#include "article_generator.h"

#include "catalog_columns.h"
#include "article_vocabulary.h"
#include "demo_random.h"
#include "insert_statement.h"

#include "db/query.h"
#include "db/transaction.h"

#include <QDateTime>

#include <cmath>

namespace {

// Roles of article keys and lists of the seed catalog.
constexpr int rolePrincipal = 1;
constexpr int roleBarcode = 2;
constexpr int rolePackage = 3;
// rolePrincipal and listRetail must equal the literal 1s that the SQL of insertKits and
// insertInitialInventory filters on for the main key and the retail list.
constexpr int listRetail = 1;
constexpr int kitLine = 23;

// Lines of small items sold also by the box.
bool soldByBox(int lineId)
{
    // These lines get weight 3 when lines are drawn, and only they can get a CJ package key.
    return lineId == 4 || lineId == 7 || lineId == 16 || lineId == 17 || lineId == 18;
}

// A shop price: cents for cheap items, 50 centavos above 100, whole pesos above 1000.
double shopPrice(double value)
{
    // Examples: 1234.4 gives 1234; 123.3 gives 123.5; 12.3456 gives 12.35. std::round rounds
    // halves away from zero.
    if (value >= 1000)
        return std::round(value);
    if (value >= 100)
        return std::round(value * 2) / 2;
    return std::round(value * 100) / 100;
}

// body % 1000000000 keeps the last nine digits, padded with zeros, so the code always has 13
// digits.
QString ean13(qint64 body)
{
    // "750" (Mexico) + 9 digits + check digit
    QString digits = QStringLiteral("750") + QString::number(body % 1000000000).rightJustified(9, QLatin1Char('0'));
    int sum = 0;
    // The check digit weights the 12 digits 1, 3, 1, 3… and adds what brings the sum to a multiple
    // of 10. Example: body 7932 gives 750000007932, weighted sum 65, check 5, code 7500000079325.
    for (int i = 0; i < 12; ++i)
        sum += (digits[i].digitValue()) * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

} // namespace

void ArticleGenerator::generateCatalog(int count)
{
    // One kit per 200 articles, at least 3, taken out of count. 1000 gives 995 articles and 5
    // kits; 400 gives 397 and 3. insertKits reads articles back from the database, so it must run
    // after insertArticles.
    const int kits = std::max(3, count / 200);
    insertArticles(count - kits);
    insertKits(kits);
}

void ArticleGenerator::generateDerivedRows()
{
    insertDerivedRows();
    insertInitialInventory();
}

void ArticleGenerator::insertArticles(int count)
{
    const auto& lines = articleLines();
    // Small items are many; big ones few.
    std::vector<int> weights;
    for (const ArticleLineWords& l : lines)
        weights.push_back(soldByBox(l.lineId) ? 3 : (l.lineId == 6 || l.lineId == 15 ? 1 : 2));
    std::discrete_distribution<int> lineChoice(weights.begin(), weights.end());
    std::mt19937 lineEngine(7);

    // Three id blocks come from ID_CATALOGOS: count articles, count * 3 keys and count prices.
    // Keys need three per article because an article gets at most a main key, a bar code and a
    // package key. Each returned value is used as the first id of a contiguous block.
    const int firstArticle = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_CATALOGOS"), count);
    const int firstKey = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_CATALOGOS"), count * 3);
    const int firstPrice = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_CATALOGOS"), count);
    // Creation stamps start 400 days back and advance one minute per article.
    const QDateTime created = QDateTime::currentDateTime().addDays(-400);

    InsertStatement article(m_attachment, m_transaction, QStringLiteral("articulos"), catalog_columns::articles());
    InsertStatement key(m_attachment, m_transaction, QStringLiteral("claves_articulos"), catalog_columns::keys());
    InsertStatement price(m_attachment, m_transaction, QStringLiteral("precios_articulos"), catalog_columns::prices());

    std::vector<int> perLine(lines.size(), 0);
    int keyId = firstKey;
    for (int i = 0; i < count; ++i) {
        // Every line gets a few articles first, then they are spread by weight.
        const int lineIndex = i < int(lines.size()) * 3 ? i % int(lines.size()) : lineChoice(lineEngine);
        const ArticleLineWords& line = lines[size_t(lineIndex)];
        // n is the article's 0-based position within its line; it picks the name through
        // articleName and numbers the main key.
        const int n = perLine[size_t(lineIndex)]++;
        const int id = firstArticle + i;
        // About 2 % of articles get status B; insertKits only takes A articles as components.
        const QString status = m_random.chance(0.02) ? QStringLiteral("B") : QStringLiteral("A");
        article.insert({id, articleName(line, n), status, line.storable ? QStringLiteral("S") : QStringLiteral("N"),
                        QStringLiteral("N"), line.lineId, line.unit, line.unit, 1, QStringLiteral("SYSDBA"),
                        created.addSecs(qint64(i) * 60)});
        // The main key is the line prefix plus n + 1 in five digits: prefix "HM" and n = 41 give
        // "HM00042".
        const QString mainKey = line.keyPrefix + QString::number(n + 1).rightJustified(5, QLatin1Char('0'));
        key.insert({keyId++, mainKey, id, rolePrincipal, 0});
        if (m_random.chance(0.6))
            key.insert({keyId++, ean13(qint64(id) * 7919 + 13), id, roleBarcode, 0});
        if (soldByBox(line.lineId) && m_random.chance(0.25)) {
            const int content = line.lineId == 16 || line.lineId == 18 ? 100 : 50;
            key.insert({keyId++, QStringLiteral("CJ") + mainKey, id, rolePackage, content});
        }
        const double cost = m_random.logBetween(line.minCost, line.maxCost);
        // The retail price is cost plus 45 %, rounded by shopPrice; insertInitialInventory divides
        // by 1.45 to get the cost back. Example: cost 80 gives 116, which shopPrice keeps as
        // 116.0.
        price.insert({firstPrice + i, id, listRetail, 1, shopPrice(cost * 1.45)});
    }
}

void ArticleGenerator::insertKits(int count)
{
    db::Query q(m_attachment, m_transaction);
    // Components: storable, active articles with their main key and retail price.
    q.prepare(QStringLiteral("select first 400 a.articulo_id, a.nombre, c.clave_articulo_id, p.precio"
                             " from articulos a"
                             " join claves_articulos c on c.articulo_id = a.articulo_id and c.rol_clave_art_id = 1"
                             " join precios_articulos p on p.articulo_id = a.articulo_id and p.precio_empresa_id = 1"
                             " where a.estatus = 'A' and a.linea_articulo_id in (1, 3, 12, 21)"
                             " order by a.articulo_id"));
    q.execute();
    struct Component {
        int id;
        QString name;
        int keyId;
        double price;
    };
    std::vector<Component> components;
    while (q.next())
        components.push_back({q.toInt(0), q.string(1), q.toInt(2), q.toDouble(3)});
    // With fewer than 4 candidates no kit is made, since a kit may need 4 consecutive components.
    if (components.size() < 4)
        return;

    const int firstArticle = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_CATALOGOS"), count);
    // Six ids per kit cover its main key, up to 4 parts and its price, all drawn from one shared
    // block.
    const int firstOther = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_CATALOGOS"), count * 6);
    int otherId = firstOther;
    InsertStatement article(m_attachment, m_transaction, QStringLiteral("articulos"),
                            {QStringLiteral("articulo_id"), QStringLiteral("nombre"), QStringLiteral("es_almacenable"),
                             QStringLiteral("es_juego"), QStringLiteral("linea_articulo_id"),
                             QStringLiteral("unidad_venta"), QStringLiteral("usuario_creador"),
                             QStringLiteral("fecha_hora_creacion")});
    InsertStatement key(m_attachment, m_transaction, QStringLiteral("claves_articulos"),
                        {QStringLiteral("clave_articulo_id"), QStringLiteral("clave_articulo"),
                         QStringLiteral("articulo_id"), QStringLiteral("rol_clave_art_id")});
    InsertStatement part(m_attachment, m_transaction, QStringLiteral("juegos_det"),
                         {QStringLiteral("juego_det_id"), QStringLiteral("articulo_id"),
                          QStringLiteral("clave_articulo_id"), QStringLiteral("componente_id"),
                          QStringLiteral("unidades"), QStringLiteral("es_reemplazable"),
                          QStringLiteral("permitir_modif_unid")});
    InsertStatement price(m_attachment, m_transaction, QStringLiteral("precios_articulos"),
                          {QStringLiteral("precio_articulo_id"), QStringLiteral("articulo_id"),
                           QStringLiteral("precio_empresa_id"), QStringLiteral("moneda_id"), QStringLiteral("precio")});
    static const QStringList kinds = {QStringLiteral("Kit de herramienta"), QStringLiteral("Paquete de pintor"),
                                      QStringLiteral("Kit de seguridad"), QStringLiteral("Paquete de obra")};
    for (int i = 0; i < count; ++i) {
        const int id = firstArticle + i;
        // Names cycle through the four kinds and are numbered from 1, so i = 4 gives "Kit de
        // herramienta 5". The creation date is 200 days back.
        article.insert({id, QStringLiteral("%1 %2").arg(kinds[i % kinds.size()]).arg(i + 1), QStringLiteral("N"),
                        QStringLiteral("S"), kitLine, QStringLiteral("PAQUETE"), QStringLiteral("SYSDBA"),
                        QDateTime::currentDateTime().addDays(-200)});
        key.insert({otherId++, QStringLiteral("PQ%1").arg(i + 1, 5, 10, QLatin1Char('0')), id, rolePrincipal});
        const int parts = m_random.between(2, 4);
        double total = 0;
        // The parts are a run of consecutive components beginning at start, which keeps start +
        // parts within components.
        const int start = m_random.between(0, int(components.size()) - parts);
        for (int p = 0; p < parts; ++p) {
            const Component& c = components[size_t(start + p)];
            const int units = m_random.chance(0.7) ? 1 : 2;
            // Only the first part is not replaceable, and only the last part lets its units be
            // changed.
            part.insert({otherId++, id, c.keyId, c.id, units, p == 0 ? QStringLiteral("N") : QStringLiteral("S"),
                         p == parts - 1 ? QStringLiteral("S") : QStringLiteral("N")});
            total += c.price * units;
        }
        // The kit price is 10 % below the parts' retail sum. Parts of 100 × 1 and 50 × 2 total 200
        // and give 180.
        price.insert({otherId++, id, listRetail, 1, shopPrice(total * 0.9)});
    }
}

void ArticleGenerator::insertDerivedRows()
{
    // Each statement is one set-based insert that takes ids from gen_id inside the select. From
    // retail 100, list 2 gets 92.00, list 3 85.00, list 4 108.00 and list 5 77.24. List 2 is
    // skipped when articulo_id mod 50 = 7, and list 5 exists only when articulo_id mod 10 < 7.
    db::Query q(m_attachment, m_transaction);
    // Other lists from the retail price; a few articles lack the wholesale
    // price and 30 % have no minimum price.
    q.exec(QStringLiteral(
        "insert into precios_articulos (precio_articulo_id, articulo_id, precio_empresa_id, moneda_id, precio)"
        " select gen_id(ID_CATALOGOS, 1), p.articulo_id, l.precio_empresa_id, 1,"
        "   round(p.precio * case l.precio_empresa_id when 2 then 0.92 when 3 then 0.85 when 4 then 1.08"
        "                     else 0.7724 end, 2)"
        " from precios_articulos p"
        "   cross join precios_empresa l"
        " where p.precio_empresa_id = 1 and l.precio_empresa_id in (2, 3, 4, 5)"
        "   and (l.precio_empresa_id <> 2 or mod(p.articulo_id, 50) <> 7)"
        "   and (l.precio_empresa_id <> 5 or mod(p.articulo_id, 10) < 7)"));
    // IVA 16 %, except agricultural inputs at 0 %; the counter articles
    // came with their own taxes.
    q.exec(QStringLiteral("insert into impuestos_articulos (impuesto_art_id, articulo_id, impuesto_id)"
                          " select gen_id(ID_CATALOGOS, 1), a.articulo_id,"
                          "   case when a.linea_articulo_id = 20 then 2 else 1 end"
                          " from articulos a"
                          " where not exists (select 1 from impuestos_articulos i where i.articulo_id = a.articulo_id)"));
    // Shelf locations in every warehouse: aisle, rack, level. Each
    // warehouse shelves the same line in its own aisle.
    q.exec(QStringLiteral("insert into niveles_articulos (articulo_id, almacen_id, localizacion, inventario_minimo,"
                          "   punto_reorden, inventario_maximo)"
                          " select a.articulo_id, w.almacen_id,"
                          "   'P' || lpad(mod(a.linea_articulo_id + 5 * (w.almacen_id - 1), 26) + 1, 2, '0') || '-A'"
                          "   || lpad(mod(a.articulo_id, 12) + 1, 2, '0') || '-' || (mod(a.articulo_id, 5) + 1),"
                          "   5, 10, 60"
                          " from articulos a cross join almacenes w where a.es_almacenable = 'S'"));
}

void ArticleGenerator::insertInitialInventory()
{
    db::Query q(m_attachment, m_transaction);
    // Four document ids are reserved, one entry per warehouse 1 to 4, all dated 120 days back.
    // Folios are "II" plus the warehouse in seven digits, such as "II0000001".
    const int firstDoc = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_DOCTOS"), 4);
    const QDate date = QDate::currentDate().addDays(-120);
    for (int w = 1; w <= 4; ++w) {
        q.exec(QStringLiteral("insert into doctos_in (docto_in_id, almacen_id, concepto_in_id, folio, fecha,"
                              "   naturaleza_concepto, descripcion, aplicado, usuario_creador, fecha_hora_creacion)"
                              " values (:id, :alm, 1, :folio, :fecha, 'E', 'Inventario inicial', 'S', 'SYSDBA',"
                              "   current_timestamp)"),
               {{QStringLiteral("id"), firstDoc + w - 1},
                {QStringLiteral("alm"), w},
                {QStringLiteral("folio"), QStringLiteral("II%1").arg(w, 7, 10, QLatin1Char('0'))},
                {QStringLiteral("fecha"), date}});
        // Everything in the general warehouse; building materials in the
        // warehouse of materials; 40 % of the articles in each branch.
        const QString where = w == 1   ? QStringLiteral("1 = 1")
                              : w == 2 ? QStringLiteral("a.linea_articulo_id in (13, 14, 15)")
                                       : QStringLiteral("mod(a.articulo_id, 5) < 2");
        // Units depend only on the article id: 50 to 449 in warehouse 2, 0 to 96 in warehouse 1, 0
        // to 30 in warehouses 3 and 4. Rows with 0 units are dropped by %1 > 0. Example: article
        // 10 gets 79190 mod 97 = 38 units in warehouse 1 and 79190 mod 31 = 16 in warehouse 3.
        const QString units = w == 2 ? QStringLiteral("mod(a.articulo_id * 7919, 400) + 50")
                                     : QStringLiteral("mod(a.articulo_id * 7919, %1)").arg(w == 1 ? 97 : 31);
        // %1 is the units expression in three places and %2 is the warehouse filter. The unit cost
        // is the retail price divided by 1.45, undoing insertArticles' markup.
        q.exec(QStringLiteral("insert into doctos_in_det (docto_in_det_id, docto_in_id, almacen_id, concepto_in_id,"
                              "   clave_articulo, articulo_id, tipo_movto, unidades, costo_unitario, costo_total, fecha,"
                              "   aplicado)"
                              " select gen_id(ID_DOCTOS, 1), :doc, :alm, 1, c.clave_articulo, a.articulo_id, 'E', %1,"
                              "   round(p.precio / 1.45, 2), round(%1 * p.precio / 1.45, 2), :fecha, 'S'"
                              " from articulos a"
                              "   join claves_articulos c on c.articulo_id = a.articulo_id and c.rol_clave_art_id = 1"
                              "   join precios_articulos p on p.articulo_id = a.articulo_id and p.precio_empresa_id = 1"
                              " where a.es_almacenable = 'S' and %1 > 0 and %2")
                   .arg(units, where),
               {{QStringLiteral("doc"), firstDoc + w - 1},
                {QStringLiteral("alm"), w},
                {QStringLiteral("fecha"), date}});
    }
}
