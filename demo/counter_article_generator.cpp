/*
 * Inserts seven fixed counter articles, each as an article row, a main key row, a retail price row
 * and one row per tax, all inside the given transaction. count() and generate() read the same
 * static table, so the id block reserved from ID_CATALOGOS is sized from the rows that are then
 * written. Ids are handed out in insert order, and the key, price and tax rows point back to their
 * article's id.
 */
#include "counter_article_generator.h"

#include "catalog_columns.h"
#include "insert_statement.h"

#include <QDateTime>
#include <QList>

namespace {

// Ids of the seed data.
constexpr int iva16 = 1;
constexpr int ivaFrontera = 3;
constexpr int ieps8 = 4;
constexpr int lineaServicios = 24;
constexpr int lineaBotanas = 25;
constexpr int lineaIluminacion = 8;
constexpr int lineaHerramientaElectrica = 2;

// One row of the table. taxes holds tax catalog ids; no article here has more than two, which the
// budget of five ids per article relies on.
struct CounterArticle {
    const char* key;
    const char* name;
    int line;
    bool storable;
    const char* unit;
    double price;
    QList<int> taxes;
};

const QList<CounterArticle>& counterArticles()
{
    static const QList<CounterArticle> articles = {
        {"SV00001", "Servicio de corte de llave", lineaServicios, false, "SERVICIO", 35.0, {iva16}},
        {"SV00002", "Servicio de entrega a domicilio", lineaServicios, false, "SERVICIO", 150.0, {iva16}},
        {"BB00001", "Refresco de cola 600 ml", lineaBotanas, true, "PIEZA", 19.5, {iva16, ieps8}},
        {"BB00002", "Papas fritas con sal 45 g", lineaBotanas, true, "PIEZA", 18.0, {iva16, ieps8}},
        {"BB00003", "Cacahuates japoneses 100 g", lineaBotanas, true, "PIEZA", 22.5, {iva16, ieps8}},
        {"FR00001", "Reflector LED 50 W región fronteriza", lineaIluminacion, true, "PIEZA", 289.0, {ivaFrontera}},
        {"FR00002", "Taladro percutor 1/2 pulgada región fronteriza", lineaHerramientaElectrica, true, "PIEZA",
         1249.0, {ivaFrontera}},
    };
    return articles;
}

} // namespace

int CounterArticleGenerator::count()
{
    return int(counterArticles().size());
}

void CounterArticleGenerator::generate()
{
    InsertStatement article(m_attachment, m_transaction, QStringLiteral("articulos"), catalog_columns::articles());
    InsertStatement key(m_attachment, m_transaction, QStringLiteral("claves_articulos"), catalog_columns::keys());
    InsertStatement price(m_attachment, m_transaction, QStringLiteral("precios_articulos"), catalog_columns::prices());
    InsertStatement tax(m_attachment, m_transaction, QStringLiteral("impuestos_articulos"),
                        {QStringLiteral("impuesto_art_id"), QStringLiteral("articulo_id"),
                         QStringLiteral("impuesto_id")});
    // Article, key, price and up to two taxes each.
    int id = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_CATALOGOS"), count() * 5);
    // Every article gets the same creation stamp, 90 days before the run.
    const QDateTime created = QDateTime::currentDateTime().addDays(-90);
    for (const CounterArticle& a : counterArticles()) {
        // Ids come from one running counter. With a block starting at 1000, the key-cutting
        // service takes article 1000, key 1001, price 1002 and tax 1003, and the next article
        // starts at 1004. The seven articles use 31 of the 35 reserved ids.
        const int articleId = id++;
        const QString unit = QString::fromLatin1(a.unit);
        // Names are decoded as UTF-8 because some carry accented letters, while keys and units are
        // plain ASCII and read as Latin-1. storable is written as S or N.
        article.insert({articleId, QString::fromUtf8(a.name), QStringLiteral("A"),
                        a.storable ? QStringLiteral("S") : QStringLiteral("N"), QStringLiteral("N"), a.line, unit,
                        unit, 1, QStringLiteral("SYSDBA"), created});
        key.insert({id++, QString::fromLatin1(a.key), articleId, 1, 0});
        price.insert({id++, articleId, 1, 1, a.price});
        for (int t : a.taxes)
            tax.insert({id++, articleId, t});
    }
}
