// The query facility of report scripts on the demo ERP's company database.
#include "biblioteca_reporte.h"
#include "support/sesion_demo.h"

#include <QtTest>

namespace {

// Two rows, the second only from :desde <= 2; the same parameter twice.
const QString kDosFilas = QStringLiteral(
    "select 1 as N, 'uno' as T, cast(null as integer) as NULO, cast('2024-03-05' as date) as F,\n"
    "  cast(2.5 as numeric(15,4)) as R, cast('2024-03-05 10:20:30' as timestamp) as TS\n"
    "from rdb$database where :desde <= 1\n"
    "union all\n"
    "select 2, 'dos', 7, cast('2024-12-31' as date), cast(-0.25 as numeric(15,4)), cast('2025-01-01 00:00:00' as timestamp)\n"
    "from rdb$database where :desde <= 2");

} // namespace

// Calls the report query functions in the order a script would: SetQuery, SetParamValue and
// OpenQuery, then First, Next, Eof and the Getfield readers. Each test builds its own library on
// the shared demo session, so query state never carries over from one test to the next.
class TestConsultaReporte : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;

    // Passes the column name as the only parameter, so the reader's answer comes back from slot 1.
    QVariant campo(BibliotecaReporte& lib, const char* funcion, const char* nombre)
    {
        return lib.resultado(QString::fromLatin1(funcion), {QString::fromLatin1(nombre)});
    }

    // Column T of every row, from the first.
    QStringList recorre(BibliotecaReporte& lib)
    {
        QStringList textos;
        // Rewinds with First and collects T until Eof is true. It closes nothing, so the same copy
        // can be walked again, as the later calls do.
        lib.llama("First");
        while (!lib.resultado("Eof").toBool()) {
            textos << campo(lib, "GetfieldAsString", "T").toString();
            lib.llama("Next");
        }
        return textos;
    }

private Q_SLOTS:
    void initTestCase() { m_demo = std::make_unique<SesionDemo>(SesionDemo::Esquema::SinInstalar); }
    void cleanupTestCase() { m_demo.reset(); }

    void en_orden()
    {
        BibliotecaReporte lib(m_demo->sesion());
        lib.llama("SetQuery", {kDosFilas});
        lib.llama("SetParamValue", {"desde", 1});
        lib.llama("OpenQuery");
        // Left on the last row copied.
        QCOMPARE(campo(lib, "GetfieldAsString", "T").toString(), QStringLiteral("dos"));

        // First moves back to row one; without it N would still read 2.
        lib.llama("First");
        QCOMPARE(lib.resultado("Eof"), QVariant(false));
        QCOMPARE(campo(lib, "GetfieldAsInteger", "N").toLongLong(), 1);
        QCOMPARE(campo(lib, "GetfieldAsString", "t").toString(), QStringLiteral("uno")); // names ignore case
        QCOMPARE(campo(lib, "GetfieldAsFloat", "R").toDouble(), 2.5);
        QCOMPARE(campo(lib, "GetfieldAsDate", "F").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QCOMPARE(campo(lib, "GetfieldAsDate", "TS").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
        // A null value.
        QCOMPARE(campo(lib, "GetfieldAsString", "NULO").toString(), QString());
        // A null column reads as empty text through the string reader and as 0 through the integer
        // reader.
        QCOMPARE(campo(lib, "GetfieldAsInteger", "NULO").toLongLong(), 0);

        lib.llama("Next");
        QCOMPARE(lib.resultado("Eof"), QVariant(false));
        QCOMPARE(campo(lib, "GetfieldAsInteger", "NULO").toLongLong(), 7);
        QCOMPARE(campo(lib, "GetfieldAsFloat", "R").toDouble(), -0.25);
        // -0.25 through the integer reader gives 0.
        QCOMPARE(campo(lib, "GetfieldAsInteger", "R").toLongLong(), 0);
        lib.llama("Next");
        // There is no third row, so Eof turns true. recorre then rewinds, which shows that
        // reaching Eof does not end the copy.
        QCOMPARE(lib.resultado("Eof"), QVariant(true));
        QCOMPARE(recorre(lib), QStringList({"uno", "dos"}));

        // A new parameter value and a new open replace the copy.
        lib.llama("SetParamValue", {"desde", 2});
        lib.llama("OpenQuery");
        // With desde = 2 the first select's condition 2 <= 1 fails, leaving only "dos".
        QCOMPARE(recorre(lib), QStringList({"dos"}));
        // A null variant is SQL null: no row passes.
        lib.llama("SetParamValue", {"desde", QVariant()});
        lib.llama("OpenQuery");
        // Comparing with null is unknown in SQL, so neither select's where clause lets its row
        // through.
        QCOMPARE(recorre(lib), QStringList());
    }

    void cerrada_la_copia_se_sigue_leyendo()
    {
        BibliotecaReporte lib(m_demo->sesion());
        lib.llama("SetQuery", {kDosFilas});
        lib.llama("SetParamValue", {"desde", 0});
        lib.llama("OpenQuery");
        // CloseQuery drops the query but keeps the rows OpenQuery copied, so First, Next and the
        // readers still work on them.
        lib.llama("CloseQuery");
        QCOMPARE(recorre(lib), QStringList({"uno", "dos"}));
        // The query itself is gone.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("OpenQuery"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("SetParamValue", {"desde", 1}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("CloseQuery"));
        QCOMPARE(recorre(lib), QStringList({"uno", "dos"}));
    }

    void fuera_de_orden_y_errores_van_al_reporte()
    {
        BibliotecaReporte lib(m_demo->sesion());
        // Before any SetQuery, every query call and every field read throws std::runtime_error
        // instead of returning empty values.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("SetParamValue", {"desde", 1}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("OpenQuery"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("CloseQuery"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("GetfieldAsString", {"T"}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("GetfieldAsDate", {"T"}));

        // SQL errors of the format's own text.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("SetQuery", {"select nada from tabla_que_no_existe"}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("OpenQuery")); // the failed one is not current

        lib.llama("SetQuery", {kDosFilas});
        // A parameter name absent from the SQL throws. :desde appears twice but is set by one
        // call.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("SetParamValue", {"hasta", 1}));
        lib.llama("SetParamValue", {"desde", 1});
        lib.llama("OpenQuery");
        // An unknown column name throws even though rows were copied.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("GetfieldAsString", {"NO_EXISTE"}));
        // Values that do not convert.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("GetfieldAsFloat", {"T"}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("GetfieldAsInteger", {"T"}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("GetfieldAsDate", {"T"}));
    }
};

QTEST_GUILESS_MAIN(TestConsultaReporte)
#include "test_consulta_reporte.moc"
