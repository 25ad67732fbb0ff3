// The screens of the pole display, byte for byte.
#include "shell/display_pantalla.h"

#include <QtTest>

// display::Linea fits a left and a right text into 20 columns, and each Pantalla function returns
// two such lines joined by '\r'.
class TestDisplayPantalla : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The right text ends at column 20 with spaces in between: "Total" (5) and "1,234.50" (8)
    // leave 7 spaces. When the two texts together pass 20 characters they are simply joined, with
    // nothing cut.
    void linea_data()
    {
        QTest::addColumn<QString>("izquierda");
        QTest::addColumn<QString>("derecha");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("total") << "Total" << "1,234.50" << "Total       1,234.50";
        QTest::newRow("left only") << "ABC" << "" << "ABC                 ";
        QTest::newRow("right only") << "" << "$5.00" << "               $5.00";
        QTest::newRow("exactly 20") << "1234567890" << "abcdefghij" << "1234567890abcdefghij";
        QTest::newRow("longer is not cut") << "1234567890123456" << "$1,000.00" << "1234567890123456$1,000.00";
        QTest::newRow("empty") << "" << "" << "                    ";
    }

    void linea()
    {
        QFETCH(QString, izquierda);
        QFETCH(QString, derecha);
        QTEST(display::Linea(izquierda, derecha), "esperada");
    }

    // Money raw values carry four decimals: 12345000 shows as $1,234.50, and 4950 as $.50, with no
    // zero before the point. Article names are cut to 20 characters, and quantities print as
    // given, such as 3 or 0.5.
    void pantallas_data()
    {
        QTest::addColumn<QByteArray>("pantalla");
        QTest::addColumn<QByteArray>("esperada");
        QTest::newRow("clear") << display::PantallaLimpia() << QByteArray(20, ' ') + '\r' + QByteArray(20, ' ');
        QTest::newRow("greeting") << display::PantallaSaludo() << QByteArray("*** BIENVENIDOS *** \r***** BUEN DIA *****");
        QTest::newRow("closing") << display::PantallaCierre() << QByteArray("*** Lo sentimos *** \r*** caja cerrada ***");
        QTest::newRow("article name cut to 20")
            << display::PantallaArticulo(QStringLiteral("TORNILLO HEXAGONAL 3/8 X 2"), 3, Money::fromRaw(12345000))
            << QByteArray("TORNILLO HEXAGONAL 3\r3          $1,234.50");
        QTest::newRow("article below one peso, fractional quantity")
            << display::PantallaArticulo(QStringLiteral("CLAVO"), 0.5, Money::fromRaw(4950))
            << QByteArray("CLAVO               \r0.5             $.50");
        // Ñ becomes the single byte 0xD1, so it counts as one column when the line is padded.
        QTest::newRow("accented letters as one byte")
            << display::PantallaArticulo(QStringLiteral("PIÑA"), 1, Money::fromRaw(100000))
            << QByteArray("PI\xD1" "A                \r1             $10.00");
        // Observations are cut to 20 characters. Each character of a line break becomes a space,
        // so "A\r\nB" shows as "A  B".
        QTest::newRow("total and observations")
            << display::PantallaTotal(QStringLiteral("1,234.50"), QStringLiteral("ENTREGAR EN SUCURSAL NORTE"))
            << QByteArray("Total       1,234.50\rENTREGAR EN SUCURSAL");
        QTest::newRow("line break in observations")
            << display::PantallaTotal(QStringLiteral("$9.00"), QStringLiteral("A\r\nB"))
            << QByteArray("Total          $9.00\rA  B                ");
    }

    void pantallas()
    {
        QFETCH(QByteArray, pantalla);
        QFETCH(QByteArray, esperada);
        QCOMPARE(pantalla, esperada);
    }
};

QTEST_GUILESS_MAIN(TestDisplayPantalla)
#include "test_display_pantalla.moc"
