// Money's conversions and roundings, each against the exact value expected
// in ten-thousandths.
#include "money/money.h"

#include <QtTest>

// Money holds a signed 64-bit count of ten-thousandths. Each row gives the exact count expected,
// so a rounding slip of one unit fails.
class TestMoney : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromDouble_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("raw");
        // 0.1 has no exact binary form, yet the count must be exactly 1000. Likewise 0.1 + 0.2,
        // which is slightly above 0.3 as a double, must give exactly 3000.
        QTest::newRow("0.1") << 0.1 << qint64(1000);
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << qint64(3000);
        // 1.23456 is 12345.6 ten-thousandths, which rounds to 12346.
        QTest::newRow("5th decimal rounds") << 1.23456 << qint64(12346);
        // A half unit goes away from zero: 10000.5 becomes 10001, and -10000.5 becomes -10001.
        QTest::newRow("half away, positive") << 1.00005 << qint64(10001);
        QTest::newRow("half away, negative") << -1.00005 << qint64(-10001);
        // 1234567890123456 still fits in qint64, whose limit is about 9.2e18.
        QTest::newRow("large") << 123456789012.3456 << qint64(1234567890123456);
    }

    void fromDouble()
    {
        QFETCH(double, valor);
        QFETCH(qint64, raw);
        QCOMPARE(Money::fromDouble(valor).raw(), raw);
    }

    void fromScaled_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<int>("escala");
        QTest::addColumn<qint64>("raw");
        // fromScaled reads valor as an integer with escala decimals. Example: 12345 with 2
        // decimals is 123.45, which is 1234500 ten-thousandths.
        QTest::newRow("2 decimals") << qint64(12345) << 2 << qint64(1234500);
        QTest::newRow("no decimals") << qint64(5) << 0 << qint64(50000);
        QTest::newRow("4 decimals exact") << qint64(-98765) << 4 << qint64(-98765);
        // 123456789 with 6 decimals is 123.456789, which is 1234567.89 ten-thousandths and rounds
        // to 1234568.
        QTest::newRow("6 decimals rounds up") << qint64(123456789) << 6 << qint64(1234568);
        // -15 with 5 decimals is -1.5 ten-thousandths; the tie goes away from zero to -2, while 14
        // is 1.4 and drops to 1.
        QTest::newRow("5 decimals tie, negative") << qint64(-15) << 5 << qint64(-2);
        QTest::newRow("5 decimals below tie") << qint64(14) << 5 << qint64(1);
    }

    void fromScaled()
    {
        QFETCH(qint64, valor);
        QFETCH(int, escala);
        QFETCH(qint64, raw);
        QCOMPARE(Money::fromScaled(valor, escala).raw(), raw);
    }

    void roundedToCents_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<qint64>("redondeado");
        // Unlike fromDouble, roundedToCents sends ties to the even cent. 10050 (1.0050) sits
        // halfway between 1.00 and 1.01 and lands on 1.00, while 10150 lands on 1.02.
        QTest::newRow("tie to even, down") << qint64(10050) << qint64(10000);
        QTest::newRow("tie to even, up") << qint64(10150) << qint64(10200);
        QTest::newRow("above tie") << qint64(10051) << qint64(10100);
        // 24449 is 2.4449, below the tie, so it becomes 2.44.
        QTest::newRow("below tie") << qint64(24449) << qint64(24400);
        // Negative amounts mirror the positive ones, so -1.0050 goes to -1.00 and -1.0150 goes to
        // -1.02.
        QTest::newRow("negative tie to even, down") << qint64(-10050) << qint64(-10000);
        QTest::newRow("negative tie to even, up") << qint64(-10150) << qint64(-10200);
        QTest::newRow("negative above tie") << qint64(-10051) << qint64(-10100);
        QTest::newRow("already cents") << qint64(12300) << qint64(12300);
    }

    void roundedToCents()
    {
        QFETCH(qint64, raw);
        QFETCH(qint64, redondeado);
        QCOMPARE(Money::fromRaw(raw).roundedToCents().raw(), redondeado);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("raw");
        // parse returns whether the text was valid and writes the amount through the pointer.
        // Example: "1234.5" becomes 12345000.
        QTest::newRow("plain") << QStringLiteral("1234.5") << true << qint64(12345000);
        QTest::newRow("negative") << QStringLiteral("-0.25") << true << qint64(-2500);
        // A currency sign and comma thousands separators are accepted, and the minus sign may come
        // before the currency sign.
        QTest::newRow("currency and thousands") << QStringLiteral("$1,234.50") << true << qint64(12345000);
        QTest::newRow("sign before currency") << QStringLiteral("-$5") << true << qint64(-50000);
        QTest::newRow("only decimals") << QStringLiteral(".5") << true << qint64(5000);
        // The fifth decimal rounds: 1.23455 is 12345.5 ten-thousandths, which becomes 12346.
        QTest::newRow("5th decimal rounds") << QStringLiteral("1.23455") << true << qint64(12346);
        QTest::newRow("blanks around") << QStringLiteral("  7 ") << true << qint64(70000);
        QTest::newRow("letters") << QStringLiteral("abc") << false << qint64(0);
        QTest::newRow("empty") << QString() << false << qint64(0);
        QTest::newRow("two points") << QStringLiteral("1.2.3") << false << qint64(0);
        // Fifteen integer digits are rejected.
        QTest::newRow("too many digits") << QStringLiteral("123456789012345") << false << qint64(0);
    }

    void parse()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(qint64, raw);
        // m starts at -1 so that a valid parse must visibly overwrite it; invalid rows leave m
        // unchecked.
        Money m = Money::fromRaw(-1);
        QCOMPARE(Money::parse(texto, &m), valido);
        if (valido)
            QCOMPARE(m.raw(), raw);
    }

    void toString_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("esperado");
        // toString rounds to the requested decimals: -50 is -0.0050, and half away from zero gives
        // -0.01.
        QTest::newRow("2 decimals") << qint64(12345000) << 2 << QStringLiteral("1234.50");
        QTest::newRow("half away from zero") << qint64(-50) << 2 << QStringLiteral("-0.01");
        // -0.0040 rounds to zero and prints with no minus sign.
        QTest::newRow("negative rounding to zero") << qint64(-40) << 2 << QStringLiteral("0.00");
        // 25000 is 2.5; with no decimals the tie rounds away from zero to 3.
        QTest::newRow("no decimals") << qint64(25000) << 0 << QStringLiteral("3");
        QTest::newRow("4 decimals") << qint64(-12345) << 4 << QStringLiteral("-1.2345");
    }

    void toString()
    {
        QFETCH(qint64, raw);
        QFETCH(int, decimales);
        QFETCH(QString, esperado);
        QCOMPARE(Money::fromRaw(raw).toString(decimales), esperado);
    }

    // Values read from the database arrive as Money inside a QVariant.
    void convertsInsideAVariant()
    {
        // The QVariant must convert Money both to double and to a string that keeps all four
        // decimals: -123456 gives -12.3456.
        const QVariant v = QVariant::fromValue(Money::fromRaw(-123456));
        QCOMPARE(v.toDouble(), -12.3456);
        QCOMPARE(v.toString(), QStringLiteral("-12.3456"));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
