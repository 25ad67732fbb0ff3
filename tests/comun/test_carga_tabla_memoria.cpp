// Rows of a query loaded into an in-memory table: each value in its field's
// type, money exact to the last digit, scaled columns sorted as numbers.
#include "comun/carga_tabla_memoria.h"
#include "comun/tabla_memoria.h"
#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"
#include "money/money.h"
#include "support/test_databases.h"

#include <QtTest>

#include <memory>

namespace {

// Money's runtime type id, which is compared with field types and passed as a field type in the
// cases below.
const int kMoney = QMetaType::fromType<Money>().id();
// Any other value makes carga declare the five fields; only the value -1 leaves the field types to
// the query.
constexpr int kSinCampos = -1; // the table takes the query's columns

} // namespace

class TestCargaTablaMemoria : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::EmptyDatabase> m_base;
    // One ReadCommitted transaction, opened after the rows are inserted, is shared by every load.
    std::unique_ptr<db::Transaction> m_lectura;

    void ejecuta(const QString& sql) { m_base->execute(sql); }

    // id, cantidad numeric(18,5), precio numeric(18,6), descuento numeric(9,6), importe numeric(15,2)
    void carga(TablaMemoria& tabla, int tipoCampos)
    {
        // The declared types are always the same whatever tipoCampos is, so the Double or Money in
        // the data rows only tells the test case apart from kSinCampos.
        if (tipoCampos != kSinCampos) {
            tabla.agregaCampo(QStringLiteral("id"), QMetaType::Int);
            tabla.agregaCampo(QStringLiteral("cantidad"), QMetaType::Double);
            tabla.agregaCampo(QStringLiteral("precio"), QMetaType::Type(kMoney));
            tabla.agregaCampo(QStringLiteral("descuento"), QMetaType::Double);
            tabla.agregaCampo(QStringLiteral("importe"), QMetaType::Type(kMoney));
        }
        db::Query q(m_base->attachment(), *m_lectura);
        q.prepare(QStringLiteral("select id, cantidad, precio, descuento, importe from escalados"));
        CargaTablaMemoria(tabla, q);
    }

    // Searches by record, not by view row, since valorRegistro is indexed by record; it returns -1
    // when the id is missing.
    static int registroDeId(const TablaMemoria& t, int id)
    {
        for (int r = 0; r < t.numeroRegistros(); ++r) {
            if (t.valorRegistro(r, 0).toInt() == id)
                return r;
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_base = std::make_unique<testsupport::EmptyDatabase>(QStringLiteral("escalados.fdb"));
        ejecuta(QStringLiteral("create table escalados (id integer not null primary key, cantidad numeric(18,5),"
                               " precio numeric(18,6), descuento numeric(9,6), importe numeric(15,2))"));
        // Each row holds the same number in every column, so the columns differ only in their
        // scale. Row 5 has the smallest values, row 6 nulls, and row 7 the largest values or the
        // most digits.
        const char* filas[] = {
            "1, 10.5, 10.5, 10.5, 10.5",
            "2, 100, 100, 100, 100",
            "3, 2.25, 2.25, 2.25, 2.25",
            "4, 9, 9, 9, 9",
            "5, -0.00001, -0.000001, -33.333333, -1234567890123.45",
            "6, null, null, null, null",
            "7, 12345678.12345, 999999999.999999, 0.000001, 0.3",
        };
        for (const char* f : filas)
            ejecuta(QStringLiteral("insert into escalados values (%1)").arg(QLatin1String(f)));
        m_lectura = std::make_unique<db::Transaction>(m_base->attachment(), db::TransactionKind::ReadCommitted);
    }

    void cleanupTestCase()
    {
        // The transaction is released before the database it was opened on.
        m_lectura.reset();
        m_base.reset();
    }

    void ordenNumerico_data()
    {
        QTest::addColumn<int>("campos");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QList<int>>("ids"); // in view order
        // Nulls sort first. As numbers, 10.5 and 100 come after 9; sorted as text they would come
        // before 2.25. In the last two columns row 7 comes right after row 5, since -33.333333 is
        // below 0.000001 and -1234567890123.45 is below 0.3.
        const QList<int> porCantidad{6, 5, 3, 4, 1, 2, 7};
        const QList<int> porImporte{6, 5, 7, 3, 4, 1, 2};
        QTest::newRow("numeric(18,5) as money") << kSinCampos << 1 << porCantidad;
        QTest::newRow("numeric(18,5) as quantity") << int(QMetaType::Double) << 1 << porCantidad;
        QTest::newRow("numeric(18,6) as money") << kMoney << 2 << porCantidad;
        QTest::newRow("numeric(9,6) as money") << kSinCampos << 3 << porImporte;
        QTest::newRow("numeric(9,6) as percentage") << int(QMetaType::Double) << 3 << porImporte;
        QTest::newRow("numeric(15,2) as money") << kSinCampos << 4 << porImporte;
        QTest::newRow("numeric(15,2) declared money") << kMoney << 4 << porImporte;
    }
    // ordenaPor changes only the view order, so the ids are read with valor(f, 0) by view row.
    void ordenNumerico()
    {
        QFETCH(int, campos);
        QFETCH(int, campo);
        TablaMemoria t;
        carga(t, campos);
        QCOMPARE(t.numeroRegistros(), 7);
        t.ordenaPor(campo);
        QList<int> ids;
        for (int f = 0; f < t.filas(); ++f)
            ids << t.valor(f, 0).toInt();
        QTEST(ids, "ids");
    }

    // Without fields, every scaled column is money: exact where it has up to
    // 4 decimals, rounded half away from zero beyond.
    void sinCamposTodoEscaladoEsMoney()
    {
        TablaMemoria t;
        carga(t, kSinCampos);
        QCOMPARE(t.numeroCampos(), 5);
        QCOMPARE(t.campo(0).tipo, QMetaType::Int);
        for (int c = 1; c < 5; ++c)
            QCOMPARE(int(t.campo(c).tipo), kMoney);
        // Money stores units of 0.0001: 0.3 is 3000, and -1234567890123.45 is -12345678901234500.
        const auto money = [&](int id, int campo) { return t.valorRegistro(registroDeId(t, id), campo).value<Money>(); };
        QCOMPARE(money(5, 4), Money::fromRaw(-12345678901234500LL));
        QCOMPARE(t.textoRegistro(registroDeId(t, 5), 4), QStringLiteral("-1234567890123.45"));
        QCOMPARE(money(7, 4), Money::fromRaw(3000));
        // 12345678.12345 has five decimals, so it is rounded half away from zero to 12345678.1235,
        // which is 123456781235.
        QCOMPARE(money(7, 1), Money::fromRaw(123456781235LL)); // 12345678.12345
        // Rounding 999999999.999999 to four decimals carries over to 1000000000.0000, which is
        // 10000000000000.
        QCOMPARE(money(7, 2), Money::fromRaw(10000000000000LL)); // 999999999.999999
        QCOMPARE(money(5, 3), Money::fromRaw(-333333));           // -33.333333
        // A null column stays a null variant, not a zero.
        QVERIFY(t.valorRegistro(registroDeId(t, 6), 4).isNull());
    }

    // Declared fields get their own types: a quantity or a percentage is the
    // double nearest to the stored decimal, money is Money.
    void camposDeclaradosGuardanSuTipo()
    {
        TablaMemoria t;
        // 0 is simply not kSinCampos, so the five fields are declared.
        carga(t, 0);
        const auto valor = [&](int id, int campo) { return t.valorRegistro(registroDeId(t, id), campo); };
        QCOMPARE(valor(7, 1).typeId(), int(QMetaType::Double));
        // Exact double equality checks that the value is the double nearest to the stored decimal,
        // with no rounding on the way.
        QVERIFY(valor(7, 1).toDouble() == 12345678.12345);
        QVERIFY(valor(5, 1).toDouble() == -0.00001);
        QVERIFY(valor(5, 3).toDouble() == -33.333333);
        QVERIFY(valor(7, 3).toDouble() == 0.000001);
        QCOMPARE(valor(7, 2).value<Money>(), Money::fromRaw(10000000000000LL));
        // importe is declared as Money, and 10.50 is 105000; its text keeps the column's two
        // decimals.
        QCOMPARE(valor(1, 4).value<Money>(), Money::fromRaw(105000));
        QCOMPARE(t.textoRegistro(registroDeId(t, 1), 4), QStringLiteral("10.50"));
        // Nulls stay null whether the field is declared as a double or as Money.
        QVERIFY(valor(6, 1).isNull());
        QVERIFY(valor(6, 2).isNull());
    }
};

QTEST_GUILESS_MAIN(TestCargaTablaMemoria)
#include "test_carga_tabla_memoria.moc"
