// Series keys: padding a key and the key after it.
#include "comun/clave_serie.h"

#include <QtTest>

// Each row gives a key, a width and the padded key RellenaClave should return; the upper-case
// letters at the front are the series and the zeros go between them and the digits.
class TestClaveSerie : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rellenaClave_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("esperada");
        // "C12" at width 6: the series "C" stays in front and the digits are padded to 00012, so
        // the whole key is six characters long.
        QTest::newRow("zeros after the series") << QStringLiteral("C12") << 6 << QStringLiteral("C00012");
        QTest::newRow("series only") << QStringLiteral("C7") << 6 << QStringLiteral("C00007");
        QTest::newRow("two letters") << QStringLiteral("AB1") << 6 << QStringLiteral("AB0001");
        QTest::newRow("no letters") << QStringLiteral("42") << 6 << QStringLiteral("000042");
        QTest::newRow("already full") << QStringLiteral("C00012") << 6 << QStringLiteral("C00012");
        // A key already longer than the width comes back unchanged; it is not cut down.
        QTest::newRow("longer stays") << QStringLiteral("CLI12345") << 6 << QStringLiteral("CLI12345");
        // A lower-case letter does not count as series, so all of "c1" is treated as the rest and
        // gets four zeros in front.
        QTest::newRow("lower case is not series") << QStringLiteral("c1") << 6 << QStringLiteral("0000c1");
    }

    void rellenaClave()
    {
        QFETCH(QString, clave);
        QFETCH(int, ancho);
        QFETCH(QString, esperada);
        QCOMPARE(RellenaClave(clave, ancho), esperada);
    }

    void siguienteClave_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("plus one") << QStringLiteral("C00012") << QStringLiteral("C00013");
        QTest::newRow("carry") << QStringLiteral("C00099") << QStringLiteral("C00100");
        QTest::newRow("short key padded") << QStringLiteral("C7") << QStringLiteral("C00008");
        QTest::newRow("series without number") << QStringLiteral("C") << QStringLiteral("C00001");
        // 99999 + 1 needs six digits, so the key grows to seven characters instead of wrapping
        // around to zero.
        QTest::newRow("number outgrows the width") << QStringLiteral("C99999") << QStringLiteral("C100000");
        QTest::newRow("no series") << QStringLiteral("000041") << QStringLiteral("000042");
        // When the part after the series is not all digits, the count starts again at 1.
        QTest::newRow("rest not a number") << QStringLiteral("C1X") << QStringLiteral("C00001");
    }

    void siguienteClave()
    {
        QFETCH(QString, clave);
        QFETCH(QString, esperada);
        // Every row uses width 6, the width the padded results above assume.
        QCOMPARE(SiguienteClave(clave, 6), esperada);
    }
};

QTEST_APPLESS_MAIN(TestClaveSerie)
#include "test_clave_serie.moc"
