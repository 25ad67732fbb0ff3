// The discount procedures installed in the company database, called as the
// capture window calls them, over discount policies of the stand-in ERP.
#include "schema_installer.h"

#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/erp_fixture.h"
#include "support/test_databases.h"

#include <QtTest>

#include <memory>

namespace {

// One discount policy of a case, for the test's customer and article.
struct Politica {
    // The ERP price list the policy names, or 0 for a percentage with no list of its own; with 0,
    // dsctoArt expects the price from the branch's list, the fallback list, or no price at all.
    int lista;       // 0: percentage only
    // A percentage; several policies combine as successive discounts, so 10 and 5 give 14.5, not
    // 15.
    double descuento;
    // In ZRT_DSCTO_ART an exclusive policy keeps every non-exclusive one out, even when its own
    // discount is 0; in ZRT_GET_DSCTO_ART only an exclusive discount above 0 does.
    bool exclusiva;
    // Letter that decides which result column shows the part in the plain cases: "C" in
    // DESCUENTO_CLI, "V" in DESCUENTO_VOL, "P" in DESCUENTO_PROMO. An exclusive or capped discount
    // is reported as a customer discount whatever its letter. Must point to Latin-1 text, since
    // creaPoliticas converts it with fromLatin1.
    const char* tipo;
    // The cases that set it expect DSCTO_VOL_APL_1 to come back "S" from ZRT_DSCTO_ART.
    bool volumen = false;
};

using Politicas = QList<Politica>;

// The price of the test article in list n is 100 + 10 n.
Money precioEnLista(int lista)
{
    // Each list gets its own price, so PRECIO_UNITARIO alone shows which list won; for example
    // list 3 costs 100 + 30 = 130.
    return Money::fromDouble(100 + 10 * lista);
}

} // namespace

// Registering Politica lets QTest hold Politicas, a QList of it, in a data column.
Q_DECLARE_METATYPE(Politica)

class TestProcedimientosDescuento : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DatabaseFolder> m_folder;
    // One attachment to the demo database with the schema installed, kept for the whole run.
    std::unique_ptr<db::Attachment> m_att;
    // Started in init and rolled back in cleanup, so no case sees another case's policies, prices
    // or maxima.
    std::unique_ptr<db::Transaction> m_tr;
    // Built on m_tr; every policy, price and maximum it writes goes through that transaction.
    std::unique_ptr<testsupport::ErpFixture> m_erp;
    // Customer and article ids taken from the fixture in init; each policy and the procedure calls
    // use them.
    int m_cliente = 0;
    int m_articulo = 0;

    // Policies are created in the order given and the ERP returns them in
    // that order, exclusive ones first; ZRT_DSCTO_ART sorts them again by the
    // exclusive flag, which may reorder the others. The cases that must not
    // depend on the order therefore come in pairs that differ in order and
    // in discount types.
    void creaPoliticas(const Politicas& politicas, double maximo)
    {
        // Every policy goes in for the case's own customer and article, in the order of the data
        // row.
        for (const Politica& p : politicas) {
            testsupport::ErpFixture::PoliticaDescuento d;
            d.cliente = m_cliente;
            d.articulo = m_articulo;
            d.lista = p.lista;
            d.descuento = p.descuento;
            d.exclusiva = p.exclusiva;
            d.tipo = QString::fromLatin1(p.tipo);
            d.volumen = p.volumen;
            m_erp->politicaDescuento(d);
        }
        // A data row's maximum of 0 means the article gets no maximum at all, not a maximum of 0.
        if (maximo > 0) {
            testsupport::ErpFixture::DescuentoMaximo m;
            m.articulo = m_articulo;
            m.maximo = maximo;
            m_erp->descuentoMaximo(m);
        }
    }

    // Reads the stored name of a list through the case's transaction, so NOMBRE_PRECIO is checked
    // against what the database holds.
    QString nombreLista(int lista)
    {
        db::Query q(*m_att, *m_tr);
        return q.scalar(QStringLiteral("select nombre from precios_empresa where precio_empresa_id = :id"),
                        {{QStringLiteral("id"), lista}})
            .toString();
    }

    // The data rows write 0 for a null id; any id of 0 or less binds as SQL null.
    static QVariant idONulo(int id) { return id > 0 ? QVariant(id) : QVariant(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Opened once for every case; per-case changes never reach it, since each case's
        // transaction is rolled back.
        m_folder = std::make_unique<testsupport::DatabaseFolder>(false);
        m_att = demoWithSchema(*m_folder);
    }

    // Each case works on its own customer, article and policies, in a
    // transaction rolled back afterwards; the demo's own policies are removed
    // so that only the case's apply.
    void init()
    {
        // The transaction has to be running before the fixture is built on it.
        m_tr = std::make_unique<db::Transaction>(*m_att);
        m_tr->start();
        m_erp = std::make_unique<testsupport::ErpFixture>(*m_att, *m_tr);
        // Removing them inside the transaction means the rollback in cleanup puts them back.
        m_erp->sinPoliticasDescuento();
        m_erp->sinDescuentosMaximos();
        m_cliente = m_erp->cliente();
        m_articulo = m_erp->articulo();
        // Each of the four lists gets a price for the article, so whichever list a case expects to
        // win has a known price.
        for (const int lista : {testsupport::demo::listaPrecioLista, testsupport::demo::listaMayoreo,
                                testsupport::demo::listaDistribuidor, testsupport::demo::listaCredito})
            m_erp->precio(m_articulo, lista, precioEnLista(lista));
    }

    void cleanup()
    {
        // The fixture was built on m_tr, so it goes first, before the transaction is rolled back
        // and freed.
        m_erp.reset();
        m_tr->rollback();
        m_tr.reset();
    }

    void cleanupTestCase()
    {
        // The attachment is released before the folder that holds its database.
        m_att.reset();
        m_folder.reset();
    }

    void dsctoArt_data()
    {
        using namespace testsupport::demo;
        QTest::addColumn<Politicas>("politicas");
        QTest::addColumn<int>("respaldo");  // V_PRECIO_LISTA_ID, 0: null
        QTest::addColumn<int>("sucursal");  // V_SUCURSAL, 0: null
        QTest::addColumn<double>("maximo"); // the article's maximum, 0: none
        QTest::addColumn<int>("ganadora");  // list whose price comes back, 0: none
        QTest::addColumn<double>("descuento");
        QTest::addColumn<QString>("topado");
        QTest::addColumn<double>("cli");
        QTest::addColumn<double>("vol");
        QTest::addColumn<double>("promo");
        QTest::addColumn<QString>("volApl"); // empty: null

        // With no policies the price still comes from the fallback list, with no discount, not
        // capped, and DSCTO_VOL_APL_1 null.
        QTest::newRow("no policies, fallback list")
            << Politicas{} << listaCredito << 0 << 0.0 << listaCredito << 0.0 << "N" << 0.0 << 0.0 << 0.0 << "";
        // With neither policies nor a fallback list, the price is the empty Money and
        // NOMBRE_PRECIO is null.
        QTest::newRow("no policies, no list")
            << Politicas{} << 0 << 0 << 0.0 << 0 << 0.0 << "N" << 0.0 << 0.0 << 0.0 << "";
        // 100 less 10% is 90, less 5% of that is 85.5, so the discount is 14.5; each part stays in
        // its own column.
        QTest::newRow("10 and 5 multiply")
            << Politicas{{0, 10, false, "C"}, {0, 5, false, "V", true}} << 0 << 0 << 0.0
            << 0 << 14.5 << "N" << 10.0 << 5.0 << 0.0 << "S";
        // A promotion compounds with a customer discount: 100 × 0.9 × 0.8 = 72, a discount of 28.
        QTest::newRow("promotion part")
            << Politicas{{0, 10, false, "P"}, {0, 20, false, "C"}} << 0 << 0 << 0.0
            << 0 << 28.0 << "N" << 20.0 << 0.0 << 10.0 << "N";
        // The first-placed list wins even against a larger discount on another list, and the
        // fallback list goes unused.
        QTest::newRow("position 1 wins, met first")
            << Politicas{{listaPrecioLista, 5, false, "C"}, {listaDistribuidor, 8, false, "P"}} << listaCredito << 0
            << 0.0 << listaPrecioLista << 5.0 << "N" << 5.0 << 0.0 << 0.0 << "N";
        // The same case with the order and letters swapped: the winner's 5 is now reported as a
        // promotion.
        QTest::newRow("position 1 wins, met last")
            << Politicas{{listaDistribuidor, 8, false, "C"}, {listaPrecioLista, 5, false, "P"}} << listaCredito << 0
            << 0.0 << listaPrecioLista << 5.0 << "N" << 0.0 << 0.0 << 5.0 << "N";
        // Two policies on one list do not compound; the larger one is kept, whatever the order.
        QTest::newRow("same list 5 then 8 keeps 8")
            << Politicas{{listaDistribuidor, 5, false, "C"}, {listaDistribuidor, 8, false, "V"}} << 0 << 0 << 0.0
            << listaDistribuidor << 8.0 << "N" << 0.0 << 8.0 << 0.0 << "N";
        QTest::newRow("same list 8 then 5 keeps 8")
            << Politicas{{listaDistribuidor, 8, false, "C"}, {listaDistribuidor, 5, false, "V"}} << 0 << 0 << 0.0
            << listaDistribuidor << 8.0 << "N" << 8.0 << 0.0 << 0.0 << "N";
        // The exclusive 12 wins over a larger non-exclusive 20, and although its letter is "P" it
        // is reported as a customer discount.
        QTest::newRow("exclusive 12 percentage only beats non-exclusive 20")
            << Politicas{{0, 20, false, "C"}, {0, 12, true, "P"}} << 0 << 0 << 0.0
            << 0 << 12.0 << "N" << 12.0 << 0.0 << 0.0 << "N";
        // Exclusive discounts do not compound: the largest, 9, is taken alone and reported as a
        // customer discount.
        QTest::newRow("largest exclusive percentage")
            << Politicas{{0, 7, true, "C"}, {0, 9, true, "V"}, {0, 3, true, "C"}} << 0 << 0 << 0.0
            << 0 << 9.0 << "N" << 9.0 << 0.0 << 0.0 << "N";
        QTest::newRow("exclusive list shuts out a better-placed non-exclusive list")
            << Politicas{{listaPrecioLista, 5, false, "C"}, {listaDistribuidor, 7, true, "P"}} << 0 << 0 << 0.0
            << listaDistribuidor << 7.0 << "N" << 0.0 << 0.0 << 7.0 << "N";
        // The exclusive policy wins with its 0, so the non-exclusive 10 is never applied.
        QTest::newRow("exclusive of 0 shuts out the others")
            << Politicas{{0, 0, true, "C"}, {0, 10, false, "C"}} << 0 << 0 << 0.0
            << 0 << 0.0 << "N" << 0.0 << 0.0 << 0.0 << "N";
        // A policy without a list takes the price of the list passed in V_PRECIO_LISTA_ID.
        QTest::newRow("percentage only takes the fallback list")
            << Politicas{{0, 12, true, "C"}} << listaCredito << 0 << 0.0
            << listaCredito << 12.0 << "N" << 12.0 << 0.0 << 0.0 << "N";
        // When a branch is given, the branch's list is used instead of the fallback list.
        QTest::newRow("percentage only takes the branch's list")
            << Politicas{{0, 6, false, "V"}} << listaCredito << int(sucursalZapopan) << 0.0
            << listaMayoreo << 6.0 << "N" << 0.0 << 6.0 << 0.0 << "N";
        // 30 is cut to the article's maximum of 25 and flagged "S"; the capped amount is reported
        // as a customer discount though its letter is "V".
        QTest::newRow("cap 30 against 25")
            << Politicas{{0, 30, false, "V", true}} << 0 << 0 << 25.0
            << 0 << 25.0 << "S" << 25.0 << 0.0 << 0.0 << "S";
        // The cap also applies to the discount that comes with a winning list.
        QTest::newRow("cap on a list's discount")
            << Politicas{{listaDistribuidor, 30, false, "P"}} << 0 << 0 << 25.0
            << listaDistribuidor << 25.0 << "S" << 25.0 << 0.0 << 0.0 << "N";
        // 20 is below the maximum of 25, so it passes unchanged and is not flagged.
        QTest::newRow("under the cap")
            << Politicas{{0, 20, false, "P"}} << 0 << 0 << 25.0
            << 0 << 20.0 << "N" << 0.0 << 0.0 << 20.0 << "N";
    }

    // Calls ZRT_DSCTO_ART for one unit at the current date and time, and checks the first row it
    // returns against the data row.
    void dsctoArt()
    {
        QFETCH(Politicas, politicas);
        QFETCH(int, respaldo);
        QFETCH(int, sucursal);
        QFETCH(double, maximo);
        QFETCH(int, ganadora);
        QFETCH(double, descuento);
        QFETCH(QString, topado);
        QFETCH(double, cli);
        QFETCH(double, vol);
        QFETCH(double, promo);
        QFETCH(QString, volApl);
        creaPoliticas(politicas, maximo);

        db::Query q(*m_att, *m_tr);
        q.prepare(QStringLiteral("execute procedure ZRT_DSCTO_ART :cli, :art, current_date, current_time, "
                                 ":unidades,:Sucursal ,:Precio"));
        q.setParam(QStringLiteral("cli"), m_cliente);
        q.setParam(QStringLiteral("art"), m_articulo);
        q.setParam(QStringLiteral("unidades"), 1.0);
        q.setParam(QStringLiteral("Sucursal"), idONulo(sucursal));
        q.setParam(QStringLiteral("Precio"), idONulo(respaldo));
        q.execute();
        QVERIFY(q.next());

        // When a list wins, the price and name must be that list's; otherwise the empty Money and
        // a null name.
        if (ganadora > 0) {
            QCOMPARE(q.toMoney(QStringLiteral("PRECIO_UNITARIO")), precioEnLista(ganadora));
            QCOMPARE(q.string(QStringLiteral("NOMBRE_PRECIO")), nombreLista(ganadora));
        } else {
            QCOMPARE(q.toMoney(QStringLiteral("PRECIO_UNITARIO")), Money());
            QVERIFY(q.isNull(QStringLiteral("NOMBRE_PRECIO")));
        }
        // QCOMPARE on doubles is a fuzzy comparison, so a compounded 14.5 need not be bit-exact.
        QCOMPARE(q.toDouble(QStringLiteral("DESCUENTO")), descuento);
        QCOMPARE(q.string(QStringLiteral("FUE_TOPADO")), topado);
        QCOMPARE(q.toDouble(QStringLiteral("DESCUENTO_CLI")), cli);
        QCOMPARE(q.toDouble(QStringLiteral("DESCUENTO_VOL")), vol);
        QCOMPARE(q.toDouble(QStringLiteral("DESCUENTO_PROMO")), promo);
        // An empty volApl in the data stands for SQL null in the result.
        if (volApl.isEmpty())
            QVERIFY(q.isNull(QStringLiteral("DSCTO_VOL_APL_1")));
        else
            QCOMPARE(q.string(QStringLiteral("DSCTO_VOL_APL_1")), volApl);
    }

    void getDsctoArt_data()
    {
        using namespace testsupport::demo;
        QTest::addColumn<Politicas>("politicas");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<double>("descuento");
        QTest::addColumn<QString>("topado");
        QTest::addColumn<double>("cli");
        QTest::addColumn<double>("vol");
        QTest::addColumn<double>("promo");

        QTest::newRow("no policies") << Politicas{} << 0.0 << 0.0 << "N" << 0.0 << 0.0 << 0.0;
        QTest::newRow("10 and 5 multiply")
            << Politicas{{0, 10, false, "C"}, {0, 5, false, "V"}} << 0.0 << 14.5 << "N" << 10.0 << 5.0 << 0.0;
        // Unlike ZRT_DSCTO_ART, list policies here compound like any other: 100 × 0.95 × 0.9 =
        // 85.5, so the discount is 14.5.
        QTest::newRow("price lists are plain percentages")
            << Politicas{{listaPrecioLista, 5, false, "P"}, {listaDistribuidor, 10, false, "C"}} << 0.0
            << 14.5 << "N" << 10.0 << 0.0 << 5.0;
        // The exclusive 12 replaces the compound of the others and is reported as a customer
        // discount.
        QTest::newRow("exclusive 12 replaces the composite, all customer")
            << Politicas{{0, 20, false, "C"}, {0, 12, true, "P"}} << 0.0 << 12.0 << "N" << 12.0 << 0.0 << 0.0;
        // Unlike ZRT_DSCTO_ART, only an exclusive discount above 0 stops the
        // others from entering the composite.
        QTest::newRow("exclusive of 0 lets the others in")
            << Politicas{{0, 0, true, "C"}, {0, 10, false, "V"}} << 0.0 << 10.0 << "N" << 0.0 << 10.0 << 0.0;
        // Capped as in ZRT_DSCTO_ART: 30 becomes 25, flagged "S" and reported as a customer
        // discount.
        QTest::newRow("cap 30 against 25")
            << Politicas{{0, 30, false, "V"}} << 25.0 << 25.0 << "S" << 25.0 << 0.0 << 0.0;
    }

    // Selects from ZRT_GET_DSCTO_ART for quantity 1, with no branch and no fallback list, and
    // requires exactly one row.
    void getDsctoArt()
    {
        QFETCH(Politicas, politicas);
        QFETCH(double, maximo);
        QFETCH(double, descuento);
        QFETCH(QString, topado);
        QFETCH(double, cli);
        QFETCH(double, vol);
        QFETCH(double, promo);
        creaPoliticas(politicas, maximo);

        db::Query q(*m_att, *m_tr);
        q.prepare(QStringLiteral("select * from ZRT_GET_DSCTO_ART(:cli, :art, current_date, current_time, 1)"));
        q.setParam(QStringLiteral("cli"), m_cliente);
        q.setParam(QStringLiteral("art"), m_articulo);
        q.execute();
        QVERIFY(q.next());
        QCOMPARE(q.toDouble(QStringLiteral("DESCUENTO")), descuento);
        QCOMPARE(q.string(QStringLiteral("FUE_TOPADO")), topado);
        QCOMPARE(q.toDouble(QStringLiteral("DESCUENTO_CLI")), cli);
        QCOMPARE(q.toDouble(QStringLiteral("DESCUENTO_VOL")), vol);
        QCOMPARE(q.toDouble(QStringLiteral("DESCUENTO_PROMO")), promo);
        QVERIFY(!q.next());
    }
};

QTEST_GUILESS_MAIN(TestProcedimientosDescuento)
#include "test_procedimientos_descuento.moc"
