// Money texts and the process-wide number format.
#include "comun/formato_numerico.h"

#include <QLocale>
#include <QtTest>

class TestFormatoNumerico : public QObject {
    Q_OBJECT

    static Money importe(const char* texto)
    {
        Money m;
        // parse returns false on text it cannot read. qFatal then stops the whole run, so a typo
        // in the table cannot turn into a silent zero amount.
        if (!Money::parse(QString::fromLatin1(texto), &m))
            qFatal("bad amount %s", texto);
        return m;
    }

private Q_SLOTS:
    void formatoImporte_data()
    {
        QTest::addColumn<QString>("patron");
        QTest::addColumn<Money>("valor");
        QTest::addColumn<QString>("esperado");
        const auto fila = [](const char* nombre, const char* patron, const char* valor, const char* esperado) {
            QTest::newRow(nombre) << QString::fromLatin1(patron) << importe(valor) << QString::fromLatin1(esperado);
        };
        fila("money", "$#,##0.00", "1234567.891", "$1,234,567.89");
        fila("money small", "$#,##0.00", "0.5", "$0.50");
        // Half away from zero: 2.345 becomes 2.35, not the 2.34 that rounding half to even would
        // give.
        fila("money half away", "$#,##0.00", "2.345", "$2.35");
        fila("money negative", "$#,##0.00", "-1234.5", "-$1,234.50");
        // -0.004 rounds to zero and prints with no minus sign, not as "-$0.00".
        fila("negative rounding to zero", "$#,##0.00", "-0.004", "$0.00");
        // With '#' in the units place, no zero is forced before the point, so 0.5 shows as "$.50"
        // and zero as "$.00".
        fila("display below one", "$#,###.00", "0.5", "$.50");
        fila("display zero", "$#,###.00", "0", "$.00");
        fila("display thousands", "$#,###.00", "1234.5", "$1,234.50");
        // Rounding to no decimals carries into a new digit and a new group: 999999.5 gives
        // 1,000,000.
        fila("no decimals", "#,##0", "999999.5", "1,000,000");
        fila("no grouping", "0.0000", "12345.6789", "12345.6789");
        fila("suffix", "0.00 MXN", "3", "3.00 MXN");
    }

    void formatoImporte()
    {
        QFETCH(QString, patron);
        QFETCH(Money, valor);
        QFETCH(QString, esperado);
        QCOMPARE(FormatoImporte(patron, valor), esperado);
    }

    void textoMoneda()
    {
        // The arguments are the number of decimals, whether to show the symbol, and the amount.
        // With 0 decimals, 1234.5 rounds up to $1,235.
        QCOMPARE(TextoMoneda(2, true, importe("1234.5")), QStringLiteral("$1,234.50"));
        QCOMPARE(TextoMoneda(0, true, importe("1234.5")), QStringLiteral("$1,235"));
        QCOMPARE(TextoMoneda(3, false, importe("1234.5")), QStringLiteral("1,234.500"));
        // The result 1.234600 shows the amount was kept as 1.2346. Six decimals only add zeros to
        // the stored value.
        QCOMPARE(TextoMoneda(6, false, importe("1.23456")), QStringLiteral("1.234600"));
    }

    void formatoDelProcesoIgnoraLaRegion()
    {
        // German uses '.' to group and ',' for decimals. Setting it first proves that
        // FijaFormatoNumerico overrides the region instead of inheriting it. This changes the
        // process-wide default for any slot run later.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        FijaFormatoNumerico();
        // A default-constructed QLocale takes the process default that FijaFormatoNumerico just
        // set.
        const QLocale l;
        QCOMPARE(l.groupSeparator(), QStringLiteral(","));
        QCOMPARE(l.decimalPoint(), QStringLiteral("."));
        QCOMPARE(l.currencySymbol(), QStringLiteral("$"));
        QCOMPARE(l.toString(1234567.891, 'f', 2), QStringLiteral("1,234,567.89"));
        bool ok = false;
        // Parsing must accept the ',' group separator the format prints, so printed amounts read
        // back.
        QCOMPARE(l.toDouble(QStringLiteral("1,234.50"), &ok), 1234.5);
        QVERIFY(ok);
    }
};

QTEST_GUILESS_MAIN(TestFormatoNumerico)
#include "test_formato_numerico.moc"
