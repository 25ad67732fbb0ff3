// Stock availability and offer validity, computed by the procedures
// installed in the company database over rows of the stand-in ERP.
#include "schema_installer.h"

#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/erp_fixture.h"
#include "support/test_databases.h"

#include <QtTest>

#include <memory>

namespace {

// Marks "no date" in the offer cases; no real day offset can take this value.
constexpr int sinFecha = std::numeric_limits<int>::min();

// Hours of an offer's schedule relative to the moment of the call.
enum class Ventana { Ninguna, CubreAhora, FueraDeAhora };

} // namespace

// Registers Ventana so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Ventana)

class TestDisponibilidadOfertas : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DatabaseFolder> m_folder;
    std::unique_ptr<db::Attachment> m_att;
    // One transaction per test, rolled back in cleanup, so rows the fixture inserts never reach
    // the next test.
    std::unique_ptr<db::Transaction> m_tr;
    std::unique_ptr<testsupport::ErpFixture> m_erp;

    // Runs DDL in its own committed transaction, apart from the per-test m_tr, so the rollback in
    // cleanup does not touch it.
    void ddl(const QString& sql)
    {
        db::Transaction tr(*m_att);
        tr.start();
        m_att->executeImmediate(tr, sql);
        tr.commit();
    }

    // Output columns of the availability procedures; a null column stays an invalid QVariant.
    struct Disponibilidad {
        QVariant actual, comprometidas, disponibles, costo;
    };

    // Executes the procedure in the current test transaction and reads its first row. No row gives
    // an all-null result, which then fails the comparisons.
    Disponibilidad disponibilidad(const QString& sql, const QVariantHash& params)
    {
        db::Query q(*m_att, *m_tr);
        q.prepare(sql);
        q.setParams(params);
        q.execute();
        if (!q.next())
            return {};
        // Quantities and cost as doubles (value() gives the scaled numerics as Money).
        const auto numero = [&](const QString& c) { return q.isNull(c) ? QVariant() : QVariant(q.toDouble(c)); };
        return {numero(QStringLiteral("EXIS_ACTUAL")), numero(QStringLiteral("EXIS_COMPROM")),
                numero(QStringLiteral("EXIS_DISP")), numero(QStringLiteral("EXIS_COSTO"))};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_folder = std::make_unique<testsupport::DatabaseFolder>(false);
        m_att = demoWithSchema(*m_folder);
    }

    void init()
    {
        m_tr = std::make_unique<db::Transaction>(*m_att);
        m_tr->start();
        m_erp = std::make_unique<testsupport::ErpFixture>(*m_att, *m_tr);
    }

    // The fixture is reset before the rollback, because it was built on this transaction.
    void cleanup()
    {
        m_erp.reset();
        m_tr->rollback();
        m_tr.reset();
    }

    void cleanupTestCase()
    {
        m_att.reset();
        m_folder.reset();
    }

    // General warehouse: 10 in minus 3 out gives 7 on hand, costed 7 × 5.00 = 35. Bodega: 20 ×
    // 8.00 = 160, and 20 − 1.5 gives 18.5 available. Available is on hand minus committed and may
    // go negative: 7 − 9 = −2.
    void disponibilidadEnAlmacen_data()
    {
        QTest::addColumn<int>("almacen");
        QTest::addColumn<double>("comprometidas"); // < 0: no row in COMPROM_ARTICULOS
        QTest::addColumn<double>("actual");
        QTest::addColumn<double>("esperadasComprometidas");
        QTest::addColumn<double>("disponibles");
        QTest::addColumn<double>("costo");
        using namespace testsupport::demo;
        // General warehouse: 10 in at 5.00, 3 out; the other warehouse: 20 in at 8.00.
        QTest::newRow("without committed units") << almacenGeneral << -1.0 << 7.0 << 0.0 << 7.0 << 35.0;
        QTest::newRow("with committed units") << almacenGeneral << 4.0 << 7.0 << 4.0 << 3.0 << 35.0;
        QTest::newRow("more committed than in stock") << almacenGeneral << 9.0 << 7.0 << 9.0 << -2.0 << 35.0;
        QTest::newRow("another warehouse") << almacenBodega << 1.5 << 20.0 << 1.5 << 18.5 << 160.0;
        QTest::newRow("warehouse without movements") << almacenZapopan << -1.0 << 0.0 << 0.0 << 0.0 << 0.0;
    }

    void disponibilidadEnAlmacen()
    {
        QFETCH(int, almacen);
        QFETCH(double, comprometidas);
        QFETCH(double, actual);
        QFETCH(double, esperadasComprometidas);
        QFETCH(double, disponibles);
        QFETCH(double, costo);
        using namespace testsupport::demo;
        const int articulo = m_erp->articulo();
        m_erp->movimiento(articulo, almacenGeneral, 10, Money::fromDouble(5));
        m_erp->movimiento(articulo, almacenGeneral, -3);
        m_erp->movimiento(articulo, almacenBodega, 20, Money::fromDouble(8));
        if (comprometidas >= 0)
            m_erp->comprometidas(articulo, almacen, comprometidas);

        const Disponibilidad d = disponibilidad(QStringLiteral("execute procedure ZRT_CALC_DISP_ARTALM :art,:alm"),
                                                {{QStringLiteral("art"), articulo}, {QStringLiteral("alm"), almacen}});
        QCOMPARE(d.actual.toDouble(), actual);
        QCOMPARE(d.comprometidas.toDouble(), esperadasComprometidas);
        // Without a COMPROM_ARTICULOS row, committed comes back as 0 and not as null.
        QVERIFY(!d.comprometidas.isNull());
        QCOMPARE(d.disponibles.toDouble(), disponibles);
        QCOMPARE(d.costo.toDouble(), costo);
    }

    // The companion's tables are not ours: the procedure is installed without
    // them and works once they exist.
    void disponibilidadEnSucursal()
    {
        using namespace testsupport::demo;
        const int articulo = m_erp->articulo();
        m_erp->movimiento(articulo, almacenZapopan, 50, Money::fromDouble(5));
        m_erp->comprometidas(articulo, almacenZapopan, 2);
        const QString llamada = QStringLiteral("execute procedure ZRT_CALC_DISP_ARTALM2 :art,:alm,:Suc");
        const QVariantHash params = {{QStringLiteral("art"), articulo},
                                     {QStringLiteral("alm"), almacenZapopan},
                                     {QStringLiteral("Suc"), sucursalZapopan}};
        // The companion tables are missing at this point, so the call raises db::Error.
        QVERIFY_THROWS_EXCEPTION(db::Error, disponibilidad(llamada, params));

        ddl(QStringLiteral("create table zrt_zonas (zona_id integer not null primary key, nombre varchar(50))"));
        ddl(QStringLiteral("create table zrt_sync_sucursales (sucursal_id integer not null primary key,"
                           " nombre varchar(50), zona_id integer)"));
        ddl(QStringLiteral("create table zrt_existencias (articulo_id integer not null, sucursal_id integer not null,"
                           " existencia numeric(18,5))"));
        db::Query q(*m_att, *m_tr);
        q.exec(QStringLiteral("insert into zrt_zonas values (1, 'Occidente')"));
        q.exec(QStringLiteral("insert into zrt_sync_sucursales values (:s, 'Zapopan', 1)"),
               {{QStringLiteral("s"), sucursalZapopan}});
        q.exec(QStringLiteral("insert into zrt_sync_sucursales values (:s, 'Tlaquepaque', 1)"),
               {{QStringLiteral("s"), sucursalTlaquepaque}});
        q.exec(QStringLiteral("insert into zrt_existencias values (:a, :s, 12)"),
               {{QStringLiteral("a"), articulo}, {QStringLiteral("s"), sucursalZapopan}});
        q.exec(QStringLiteral("insert into zrt_existencias values (:a, :s, 30)"),
               {{QStringLiteral("a"), articulo}, {QStringLiteral("s"), sucursalTlaquepaque}});

        // The branch's figure, not the warehouse's movements; no cost.
        const Disponibilidad d = disponibilidad(llamada, params);
        // 12 comes from zrt_existencias for Zapopan, not the 50 in movements; 12 − 2 committed
        // gives 10.
        QCOMPARE(d.actual.toDouble(), 12.0);
        QCOMPARE(d.comprometidas.toDouble(), 2.0);
        QCOMPARE(d.disponibles.toDouble(), 10.0);
        QVERIFY(d.costo.isNull());
    }

    // desde and hasta are day offsets from today; the last-day and first-day rows show both ends
    // of the range count as valid.
    void validezDeOferta_data()
    {
        QTest::addColumn<bool>("habilitada");
        QTest::addColumn<bool>("permanente");
        QTest::addColumn<int>("desde"); // days from today, sinFecha: none
        QTest::addColumn<int>("hasta");
        QTest::addColumn<Ventana>("ventana");
        QTest::addColumn<QString>("valida");

        QTest::newRow("disabled, permanent") << false << true << sinFecha << sinFecha << Ventana::Ninguna << "N";
        QTest::newRow("disabled, in its dates") << false << false << -1 << 1 << Ventana::Ninguna << "N";
        QTest::newRow("permanent") << true << true << sinFecha << sinFecha << Ventana::Ninguna << "S";
        QTest::newRow("permanent, schedule covers now")
            << true << true << sinFecha << sinFecha << Ventana::CubreAhora << "S";
        QTest::newRow("permanent, schedule elsewhere")
            << true << true << sinFecha << sinFecha << Ventana::FueraDeAhora << "N";
        QTest::newRow("last day, schedule off") << true << false << -5 << 0 << Ventana::Ninguna << "S";
        QTest::newRow("first day, schedule off") << true << false << 0 << 5 << Ventana::Ninguna << "S";
        QTest::newRow("ended yesterday") << true << false << -5 << -1 << Ventana::Ninguna << "N";
        QTest::newRow("starts tomorrow") << true << false << 1 << 5 << Ventana::Ninguna << "N";
        QTest::newRow("in its dates, schedule covers now") << true << false << -1 << 1 << Ventana::CubreAhora << "S";
        QTest::newRow("in its dates, schedule elsewhere") << true << false << -1 << 1 << Ventana::FueraDeAhora << "N";
        QTest::newRow("out of its dates, schedule covers now")
            << true << false << -5 << -1 << Ventana::CubreAhora << "N";
    }

    void validezDeOferta()
    {
        QFETCH(bool, habilitada);
        QFETCH(bool, permanente);
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(Ventana, ventana);
        QFETCH(QString, valida);

        // The server reads its clock during the call; the case is built from
        // this one, so it must not cross midnight in between.
        const QTime ahora = QTime::currentTime();
        if (ahora < QTime(0, 2) || ahora > QTime(23, 58))
            QSKIP("too close to midnight: the date could change between building the case and the call");
        const QDate hoy = QDate::currentDate();

        testsupport::ErpFixture::Oferta o;
        o.habilitada = habilitada;
        o.permanente = permanente;
        if (desde != sinFecha)
            o.desde = hoy.addDays(desde);
        if (hasta != sinFecha)
            o.hasta = hoy.addDays(hasta);
        o.horario = ventana != Ventana::Ninguna;
        if (ventana == Ventana::CubreAhora) {
            // Clipped to the day rather than wrapped around midnight.
            o.horaIni = ahora >= QTime(1, 0) ? ahora.addSecs(-3600) : QTime(0, 0);
            // E.g. at 23:30 the end is clipped to 23:59:59 instead of wrapping to 00:30.
            o.horaFin = ahora < QTime(22, 59, 59) ? ahora.addSecs(3600) : QTime(23, 59, 59);
        } else if (ventana == Ventana::FueraDeAhora) {
            // Earlier today when there is room, else later today.
            const bool antes = ahora >= QTime(2, 0);
            // E.g. at 10:00 the window is 08:00–09:00; at 01:30 it is 02:30–03:30. Neither crosses
            // midnight, because the earlier branch needs at least 02:00.
            o.horaIni = ahora.addSecs(antes ? -7200 : 3600);
            o.horaFin = ahora.addSecs(antes ? -3600 : 7200);
        }
        const int oferta = m_erp->oferta(o);

        db::Query q(*m_att, *m_tr);
        q.prepare(QStringLiteral("select * from ZRT_VER_FECHA_OFERTA(:oferta)"));
        q.setParam(QStringLiteral("oferta"), oferta);
        q.execute();
        QVERIFY(q.next());
        QCOMPARE(q.string(QStringLiteral("VALIDA")), valida);
        // The procedure returns exactly one row per offer.
        QVERIFY(!q.next());
    }

    void ofertaPasaSusDias_data()
    {
        QTest::addColumn<bool>("diasSemana");
        QTest::addColumn<QString>("dias");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("aplicar");
        // The procedure still says VALIDA S and only returns the day settings for the caller; "17"
        // is passed through as given, and tipo comes back unchanged.
        QTest::newRow("weekend only") << true << "17" << 2 << "S";
        QTest::newRow("every day") << false << "" << 3 << "N";
    }

    // The day of the week is the caller's to check, from what comes back.
    void ofertaPasaSusDias()
    {
        QFETCH(bool, diasSemana);
        QFETCH(QString, dias);
        QFETCH(int, tipo);
        QFETCH(QString, aplicar);
        testsupport::ErpFixture::Oferta o;
        o.diasSemana = diasSemana;
        o.dias = dias;
        o.tipo = tipo;
        const int oferta = m_erp->oferta(o);

        db::Query q(*m_att, *m_tr);
        q.prepare(QStringLiteral("select * from ZRT_VER_FECHA_OFERTA(:oferta)"));
        q.setParam(QStringLiteral("oferta"), oferta);
        q.execute();
        QVERIFY(q.next());
        QCOMPARE(q.string(QStringLiteral("VALIDA")), QStringLiteral("S"));
        QCOMPARE(q.string(QStringLiteral("APLICAR_DIAS_SEMANA")), aplicar);
        QCOMPARE(q.string(QStringLiteral("LISTA_DIAS_SEMANA")), dias);
        QCOMPARE(q.toInt(QStringLiteral("TIPO")), tipo);
    }
};

QTEST_GUILESS_MAIN(TestDisponibilidadOfertas)
#include "test_disponibilidad_ofertas.moc"
