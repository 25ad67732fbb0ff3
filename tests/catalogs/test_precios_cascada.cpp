// The tier cache of capture on the stand-in ERP: which tiers of which
// policies reach an article, and the price they give a captured quantity.
#include "catalogs/aplica_precio_cascada.h"
#include "catalogs/precios_cascada.h"
#include "db/query.h"
#include "db/transaction.h"
#include "politica_prueba.h"
#include "shell/sesion.h"
#include "support/erp_fixture.h"
#include "support/sesion_demo.h"

#include <QtTest>

#include <memory>

namespace demo = testsupport::demo;

// A tier as the cache holds it: list, units, price.
struct NivelEsperado {
    // Price list id that the tier uses.
    int lista;
    // Units from which the tier applies.
    double cantidad;
    double precio;
    // The defaulted == compares all three fields exactly, the doubles included. QVERIFY2 relies on
    // it to compare whole lists.
    bool operator==(const NivelEsperado&) const = default;
};
using NivelesEsperados = QList<NivelEsperado>;
using Politicas = QList<PoliticaPrueba>;
// The metatype declarations let QTest::addColumn and QFETCH carry these lists as data columns.
Q_DECLARE_METATYPE(NivelesEsperados)
Q_DECLARE_METATYPE(Politicas)

namespace {

// The test article is in line 2 ("Herramienta eléctrica") of group 1
// ("Herramientas"). Its price is 100 in the regular list, 80 in Mayoreo and
// 90 in Distribuidor; it has none in Crédito.
constexpr int kLinea = demo::lineaHerramientaElectrica;
// These constants must equal the prices that initTestCase stores, because the expected tier prices
// are built from them.
constexpr int kGrupo = demo::grupoHerramientas;
constexpr double kPrecioMayoreo = 80;
constexpr double kPrecioDistribuidor = 90;

// Turns a tier list into text such as "lista 3 desde 5 a 90" for the failure message of
// nivelesQueAlcanzanAlArticulo.
QString describe(const NivelesEsperados& niveles)
{
    QStringList t;
    for (const NivelEsperado& n : niveles)
        t << QStringLiteral("lista %1 desde %2 a %3").arg(n.lista).arg(n.cantidad).arg(n.precio);
    return t.join(QStringLiteral("; "));
}

} // namespace

// initTestCase creates one article with its prices, and init deletes every policy before each test
// or data row, so each row sees only the policies it creates.
class TestPreciosCascada : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;
    // Stays 0 until initTestCase creates the article. The _data functions run after initTestCase,
    // so they already see the real id.
    int m_articulo = 0;

    Sesion& sesion() { return m_demo->sesion(); }

    // Tiers on the Articulos tab with objetivo 0 are pointed at the test article. Tiers on other
    // tabs keep their target.
    PoliticaPrueba politica(const QString& nombre, const QList<NivelPrueba>& niveles)
    {
        PoliticaPrueba p;
        p.nombre = nombre;
        p.niveles = niveles;
        for (NivelPrueba& n : p.niveles) {
            if (n.pestana == Pestana::Articulos && n.objetivo == 0)
                n.objetivo = m_articulo;
        }
        return p;
    }

    // Loads the cache for the test article and maps its tiers. A tier that belongs to another
    // article turns the whole result into {-1, 0, 0}, which no expected list contains.
    NivelesEsperados cargados(PreciosCascada& cache)
    {
        cache.CargaPreciosCascada(m_articulo);
        NivelesEsperados r;
        for (const NivelCascada& n : cache.niveles(m_articulo)) {
            if (n.articulo_id != m_articulo)
                return {{-1, 0, 0}};
            r.append({n.precio_id, n.cantidad, n.precio.toDouble()});
        }
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = std::make_unique<SesionDemo>();
        // The article and its three prices are written in one transaction and committed together.
        // No price is stored in the Crédito list.
        db::Transaction tr(sesion().fbDatabase);
        testsupport::ErpFixture erp(sesion().fbDatabase, tr);
        testsupport::ErpFixture::Articulo a;
        a.nombre = QStringLiteral("Taladro de prueba");
        a.linea = kLinea;
        m_articulo = erp.articulo(a);
        erp.precio(m_articulo, demo::listaPrecioLista, Money::fromDouble(100));
        erp.precio(m_articulo, demo::listaMayoreo, Money::fromDouble(kPrecioMayoreo));
        erp.precio(m_articulo, demo::listaDistribuidor, Money::fromDouble(kPrecioDistribuidor));
        tr.commit();
    }

    // Starts every test and data row with no policies at all.
    void init() { borraPoliticas(sesion()); }

    void nivelesQueAlcanzanAlArticulo_data()
    {
        QTest::addColumn<Politicas>("politicas");
        QTest::addColumn<NivelesEsperados>("esperados");

        // The dates are taken relative to the day of the run, so the date rows hold on any day.
        const QDate hoy = QDate::currentDate();
        const NivelPrueba grupo5{Pestana::Grupos, kGrupo, demo::listaDistribuidor, 5};
        const NivelPrueba linea10{Pestana::Lineas, kLinea, demo::listaMayoreo, 10};
        const NivelEsperado esperadoLinea10{demo::listaMayoreo, 10, kPrecioMayoreo};

        // A group tier alone reaches the article through its line's group and takes the
        // Distribuidor price, 90.
        QTest::newRow("solo grupo") << Politicas{politica(QStringLiteral("G"), {grupo5})}
                                    << NivelesEsperados{{demo::listaDistribuidor, 5, kPrecioDistribuidor}};
        // When a line tier and a group tier both reach the article, only the line tier is kept.
        // The next row shows this also holds across two policies.
        QTest::newRow("línea sobre grupo") << Politicas{politica(QStringLiteral("LG"), {grupo5, linea10})}
                                           << NivelesEsperados{esperadoLinea10};
        QTest::newRow("línea y grupo en dos políticas")
            << Politicas{politica(QStringLiteral("G"), {grupo5}), politica(QStringLiteral("L"), {linea10})}
            << NivelesEsperados{esperadoLinea10};
        // The two article tiers replace the line tier and are ordered by quantity: 5 before 10,
        // although 10 was declared first. Only two tiers come back.
        QTest::newRow("artículo sobre línea, todos sus niveles por cantidad")
            << Politicas{politica(QStringLiteral("A"),
                                  {linea10, {Pestana::Articulos, 0, demo::listaMayoreo, 10},
                                   {Pestana::Articulos, 0, demo::listaDistribuidor, 5}})}
            << NivelesEsperados{{demo::listaDistribuidor, 5, kPrecioDistribuidor}, esperadoLinea10};
        // The Crédito list has no price for the article, so that line tier is dropped, and the
        // group tier then remains.
        QTest::newRow("lista sin precio del artículo: se omite")
            << Politicas{politica(QStringLiteral("SP"), {grupo5, {Pestana::Lineas, kLinea, demo::listaCredito, 3}})}
            << NivelesEsperados{{demo::listaDistribuidor, 5, kPrecioDistribuidor}};
        // A tier on another line gives nothing.
        QTest::newRow("otra línea no alcanza")
            << Politicas{politica(QStringLiteral("OL"), {{Pestana::Lineas, demo::lineaCemento, demo::listaMayoreo, 2}})}
            << NivelesEsperados{};

        PoliticaPrueba inactiva = politica(QStringLiteral("INACTIVA"), {linea10});
        inactiva.activa = false;
        QTest::newRow("política inactiva") << Politicas{inactiva} << NivelesEsperados{};

        PoliticaPrueba inactivaSinFechas = inactiva;
        inactivaSinFechas.vigencia = true;
        inactivaSinFechas.inicio = hoy.addDays(-1);
        // An inactive policy gives nothing even when it has vigencia and started yesterday.
        QTest::newRow("inactiva aunque esté vigente") << Politicas{inactivaSinFechas} << NivelesEsperados{};

        PoliticaPrueba vigente = politica(QStringLiteral("VIGENTE"), {linea10});
        vigente.vigencia = true;
        vigente.inicio = hoy;
        vigente.fin = hoy;
        // With start and end both set to today the policy still applies, so both ends of the range
        // count.
        QTest::newRow("vigente hoy, último día incluido") << Politicas{vigente} << NivelesEsperados{esperadoLinea10};

        PoliticaPrueba vencida = vigente;
        vencida.inicio = hoy.addDays(-30);
        vencida.fin = hoy.addDays(-1);
        QTest::newRow("vencida ayer") << Politicas{vencida} << NivelesEsperados{};

        PoliticaPrueba futura = vigente;
        futura.inicio = hoy.addDays(1);
        futura.fin = hoy.addDays(30);
        QTest::newRow("empieza mañana") << Politicas{futura} << NivelesEsperados{};

        PoliticaPrueba vencidaSinVigencia = vencida;
        vencidaSinVigencia.vigencia = false;
        // Without vigencia, dates that ended yesterday are ignored.
        QTest::newRow("sin vigencia: aplica cualquier día")
            << Politicas{vencidaSinVigencia} << NivelesEsperados{esperadoLinea10};
    }

    void nivelesQueAlcanzanAlArticulo()
    {
        QFETCH(Politicas, politicas);
        QFETCH(NivelesEsperados, esperados);
        for (const PoliticaPrueba& p : politicas)
            QVERIFY2(creaPolitica(sesion(), p) > 0, qPrintable(p.nombre));

        PreciosCascada cache(sesion());
        const NivelesEsperados obtenidos = cargados(cache);
        // The failure message prints the obtained tiers first, then the expected ones.
        QVERIFY2(obtenidos == esperados, qPrintable(describe(obtenidos) + QStringLiteral(" <> ") + describe(esperados)));
    }

    // The Part's example: a line tier of 10 units over a group tier of 5.
    void precioPorCantidad_data()
    {
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("precio");
        // With the group tier hidden by the line tier, no tier applies below 10 units, and the
        // base price of 100 is returned. The 9.995 row is expected to reach the 10-unit tier
        // already.
        QTest::newRow("9 unidades: precio regular") << 9.0 << 100.0;
        QTest::newRow("9.995 unidades: precio de la línea") << 9.995 << kPrecioMayoreo;
        QTest::newRow("10 unidades: precio de la línea") << 10.0 << kPrecioMayoreo;
    }

    void precioPorCantidad()
    {
        QFETCH(double, cantidad);
        QFETCH(double, precio);
        QVERIFY(creaPolitica(sesion(), politica(QStringLiteral("LG"),
                                                {{Pestana::Grupos, kGrupo, demo::listaDistribuidor, 5},
                                                 {Pestana::Lineas, kLinea, demo::listaMayoreo, 10}}))
                > 0);
        PreciosCascada cache(sesion());
        cache.CargaPreciosCascada(m_articulo);
        // The result is optional, and each row requires a value. Base price 100 is passed, which
        // is what the 9-unit row gets back.
        const std::optional<Money> calculado =
            AplicaPrecioCascada(cantidad, cache.niveles(m_articulo), Money::fromDouble(100), 0.16, false);
        QVERIFY(calculado);
        QCOMPARE(calculado->toDouble(), precio);
    }

    // An article's tiers are read once per cache: a change of the policies
    // reaches only a new cache.
    void leidosUnaVezPorCache()
    {
        const int id = creaPolitica(sesion(), politica(QStringLiteral("L"),
                                                       {{Pestana::Lineas, kLinea, demo::listaMayoreo, 10}}));
        QVERIFY(id > 0);
        PreciosCascada cache(sesion());
        QCOMPARE(cargados(cache).size(), 1);
        borraPoliticas(sesion());
        QCOMPARE(cargados(cache).size(), 1);
        PreciosCascada nueva(sesion());
        QCOMPARE(cargados(nueva).size(), 0);
        creaPolitica(sesion(), politica(QStringLiteral("L2"), {{Pestana::Lineas, kLinea, demo::listaMayoreo, 10}}));
        // After the fresh cache has found no tiers, a new policy still doesn't reach it.
        QCOMPARE(cargados(nueva).size(), 0); // an article without tiers is remembered as such
    }

    // Drops the demo session once, after all the tests have run.
    void cleanupTestCase() { m_demo.reset(); }
};

QTEST_GUILESS_MAIN(TestPreciosCascada)
#include "test_precios_cascada.moc"
