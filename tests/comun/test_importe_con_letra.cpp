// The amount in words printed on documents.
#include "comun/importe_con_letra.h"
#include "comun/importe_fuera_de_rango.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestImporteConLetra : public QObject {
    Q_OBJECT

    static QString conLetra(const QString& importe, bool comoDouble)
    {
        const QString pesos = QStringLiteral("PESOS");
        const QString mn = QStringLiteral("M.N.");
        if (comoDouble)
            return ImporteConLetraLeyendas(pesos, mn, importe.toDouble());
        Money m;
        // A bad amount in the table aborts the run instead of being tested as zero.
        if (!Money::parse(importe, &m))
            qFatal("bad amount in the table: %s", qPrintable(importe));
        return ImporteConLetraLeyendas(pesos, mn, m);
    }

private Q_SLOTS:
    void palabras_data()
    {
        QTest::addColumn<QString>("importe");
        QTest::addColumn<bool>("comoDouble"); // through the double overload (report scripts)
        QTest::addColumn<QString>("esperado");

        const auto fila = [](const char* nombre, const char* importe, bool comoDouble, const QString& esperado) {
            QTest::newRow(nombre) << QString::fromLatin1(importe) << comoDouble << esperado;
        };
        // Documented examples
        fila("1234.56", "1234.56", false, QStringLiteral("Son: (mil doscientos treinta y cuatro PESOS 56/100 M.N.)"));
        // Before the legend, 21 is written "veintiun", not "veintiuno"; the same short form
        // appears in 31, 101 and 21000.
        fila("21", "21", false, QStringLiteral("Son: (veintiun PESOS 00/100 M.N.)"));
        fila("100", "100", false, QStringLiteral("Son: (cien PESOS 00/100 M.N.)"));
        fila("2000000", "2000000", false, QStringLiteral("Son: (dos millones PESOS 00/100 M.N.)"));
        fila("5000000000", "5000000000", false, QStringLiteral("Son: (cinco mil millones PESOS 00/100 M.N.)"));
        fila("20000", "20000", false, QStringLiteral("Son: (veinte mil PESOS 00/100 M.N.)"));
        // "cero" is written only when the whole amount rounds to zero. Compare 0.50 below, which
        // gets no word.
        fila("0", "0", false, QStringLiteral("Son: (cero PESOS 00/100 M.N.)"));
        // Edge cases: no word below one peso, no singular legend, one thousand / one million
        fila("0.50 no word", "0.50", false, QStringLiteral("Son: ( PESOS 50/100 M.N.)"));
        fila("1.99 plural legend", "1.99", false, QStringLiteral("Son: (un PESOS 99/100 M.N.)"));
        // A thousand is plain "mil", while a million is "un millón". Both forms matter when a
        // level is exactly one.
        fila("1000", "1000", false, QStringLiteral("Son: (mil PESOS 00/100 M.N.)"));
        fila("1000000", "1000000", false, QStringLiteral("Son: (un millón PESOS 00/100 M.N.)"));
        fila("115", "115", false, QStringLiteral("Son: (ciento quince PESOS 00/100 M.N.)"));
        fila("110", "110", false, QStringLiteral("Son: (ciento diez PESOS 00/100 M.N.)"));
        // Tens, hundreds and levels
        fila("16", "16", false, QStringLiteral("Son: (dieciseis PESOS 00/100 M.N.)"));
        fila("31", "31", false, QStringLiteral("Son: (treinta y un PESOS 00/100 M.N.)"));
        fila("101", "101", false, QStringLiteral("Son: (ciento un PESOS 00/100 M.N.)"));
        fila("579", "579", false, QStringLiteral("Son: (quinientos setenta y nueve PESOS 00/100 M.N.)"));
        fila("21000", "21000", false, QStringLiteral("Son: (veintiun mil PESOS 00/100 M.N.)"));
        // 1001000 joins the levels directly: "un millón" for the millions and "mil" for the
        // thousand.
        fila("1001000", "1001000", false, QStringLiteral("Son: (un millón mil PESOS 00/100 M.N.)"));
        // Thousands of millions are written "mil millones", with the final 1 as "un".
        fila("1000000001", "1000000001", false, QStringLiteral("Son: (mil millones un PESOS 00/100 M.N.)"));
        // 10^12 is "un billón", so the words follow the scale where a billón is a million
        // millions.
        fila("1000000000000", "1000000000000", false, QStringLiteral("Son: (un billón PESOS 00/100 M.N.)"));
        fila("2001000000000", "2001000000000", false, QStringLiteral("Son: (dos billones mil millones PESOS 00/100 M.N.)"));
        // Cents: half away from zero on the exact value
        fila("0.005 rounds up", "0.005", false, QStringLiteral("Son: ( PESOS 01/100 M.N.)"));
        fila("0.004 is cero", "0.004", false, QStringLiteral("Son: (cero PESOS 00/100 M.N.)"));
        // 99.995 rounds to 100.00. The carry changes the integer word to "cien" and leaves the
        // cents at 00.
        fila("99.995 carries", "99.995", false, QStringLiteral("Son: (cien PESOS 00/100 M.N.)"));
        fila("double 1234.56", "1234.56", true, QStringLiteral("Son: (mil doscientos treinta y cuatro PESOS 56/100 M.N.)"));
        // 0.125 is exact as a double, so it is a true tie and rounds away from zero to 13 cents.
        fila("double 0.125 tie", "0.125", true, QStringLiteral("Son: ( PESOS 13/100 M.N.)"));
        // 1.005 is 1.00499999999999989... as a double: exact rounding keeps 00.
        fila("double 1.005 below tie", "1.005", true, QStringLiteral("Son: (un PESOS 00/100 M.N.)"));
        // 999999999999999 is 10^15 − 1, the largest amount accepted. 10^15 itself is in the
        // out-of-range rows. The value is below 2^53, so the double holds it exactly.
        fila("double largest", "999999999999999", true,
             QStringLiteral("Son: (novecientos noventa y nueve billones novecientos noventa y nueve mil novecientos "
                            "noventa y nueve millones novecientos noventa y nueve mil novecientos noventa y nueve "
                            "PESOS 00/100 M.N.)"));
    }

    void palabras()
    {
        QFETCH(QString, importe);
        QFETCH(bool, comoDouble);
        QFETCH(QString, esperado);
        QCOMPARE(conLetra(importe, comoDouble), esperado);
    }

    void leyendasSinCambio()
    {
        // fromRaw(10000) is one unit, since the words read "un" and 00/100. The legends are used
        // exactly as given, with no singular form.
        QCOMPARE(ImporteConLetraLeyendas(QStringLiteral("DÓLARES"), QStringLiteral("USD"), Money::fromRaw(10000)),
                 QStringLiteral("Son: (un DÓLARES 00/100 USD)"));
    }

    void fueraDeRango_data()
    {
        QTest::addColumn<double>("importe");
        QTest::addColumn<bool>("comoDouble");
        // A negative Money fails even at -0.0001, which would otherwise round to zero cents. The
        // sign is rejected before any rounding.
        QTest::newRow("negative Money") << -0.01 << false;
        QTest::newRow("negative below a cent") << -0.0001 << false;
        QTest::newRow("negative double") << -5.0 << true;
        // The upper bound is exclusive: 10^15 already fails.
        QTest::newRow("10^15") << 1e15 << true;
        QTest::newRow("above 10^15") << 3.5e17 << true;
        // NaN and infinity raise the same exception as amounts that are merely too large.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << true;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << true;
    }

    void fueraDeRango()
    {
        QFETCH(double, importe);
        QFETCH(bool, comoDouble);
        // Only ImporteFueraDeRango is caught here. Any other exception type leaves this slot
        // uncaught.
        try {
            if (comoDouble)
                ImporteConLetraLeyendas(QStringLiteral("PESOS"), QStringLiteral("M.N."), importe);
            else
                ImporteConLetraLeyendas(QStringLiteral("PESOS"), QStringLiteral("M.N."), Money::fromDouble(importe));
            // Reached only if the call returned normally, which means the amount was wrongly
            // accepted.
            QFAIL("no error for an amount out of range");
        } catch (const ImporteFueraDeRango& e) {
            // On failure, QVERIFY2 prints the actual message beside the check.
            QVERIFY2(e.mensaje().contains(QStringLiteral("no se puede escribir con letra")), qPrintable(e.mensaje()));
        }
    }
};

QTEST_GUILESS_MAIN(TestImporteConLetra)
#include "test_importe_con_letra.moc"
