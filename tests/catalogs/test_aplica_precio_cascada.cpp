// The tier rule of a captured line: only the tier with the greatest
// quantity counts, reached from 0.01 below it; with tax when prices include it.
#include "catalogs/aplica_precio_cascada.h"

#include <QtTest>

#include <optional>
#include <vector>

using Niveles = std::vector<NivelCascada>;
// Lets the tier vector and the optional price be QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Niveles)
Q_DECLARE_METATYPE(std::optional<Money>)

namespace {

// Every tier is for this one article.
constexpr int kArticulo = 7;

Money m(double valor)
{
    return Money::fromDouble(valor);
}

// A tier for the article, with price list 2 unless another is given.
NivelCascada nivel(double cantidad, double precio, int lista = 2)
{
    return {kArticulo, lista, cantidad, m(precio)};
}

} // namespace

class TestAplicaPrecioCascada : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void precio_data()
    {
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<Niveles>("niveles");
        QTest::addColumn<bool>("conImpuesto");
        QTest::addColumn<std::optional<Money>>("esperado");

        const Niveles linea10{nivel(10, 80)};
        const Niveles dosDeArticulo{nivel(5, 90, 3), nivel(10, 80, 2)};
        // The base price precio() passes is 100. The single 10-unit tier costs 80.
        const std::optional<Money> regular = m(100);
        const std::optional<Money> tier = m(80);

        QTest::newRow("sin niveles: el precio no cambia") << 10.0 << Niveles{} << false << std::optional<Money>();
        QTest::newRow("9 de 10 unidades: precio regular") << 9.0 << linea10 << false << regular;
        // 10 − 9.98 = 0.02, which is more than 0.01 short, so the price stays regular.
        QTest::newRow("9.98 está a más de 0.01") << 9.98 << linea10 << false << regular;
        QTest::newRow("9.99 está a 0.01") << 9.99 << linea10 << false << tier;
        QTest::newRow("9.995 unidades alcanzan") << 9.995 << linea10 << false << tier;
        // The quantity is stored rounded to 9.99, which is within 0.01 of 10.
        QTest::newRow("9.98999 se guarda como 9.99") << 9.98999 << linea10 << false << tier;
        QTest::newRow("10 unidades exactas") << 10.0 << linea10 << false << tier;
        QTest::newRow("más de 10 unidades") << 250.0 << linea10 << false << tier;
        // Only the greatest tier counts. Even 7 units, past the 5-unit tier, get the regular
        // price.
        QTest::newRow("niveles 5 y 10 con 7 unidades: regular") << 7.0 << dosDeArticulo << false << regular;
        QTest::newRow("niveles 5 y 10 con 5 unidades: regular") << 5.0 << dosDeArticulo << false << regular;
        QTest::newRow("niveles 5 y 10 con 10 unidades: el de 10") << 10.0 << dosDeArticulo << false << tier;
        // The greatest quantity is chosen whatever its position in the vector.
        QTest::newRow("niveles en otro orden") << 12.0 << Niveles{nivel(10, 80), nivel(5, 90)} << false << tier;
        // 80 × 1.16 = 92.8.
        QTest::newRow("precio con IVA") << 10.0 << linea10 << true << std::optional<Money>(m(92.8));
        // 33.3333 × 1.16 = 38.666628, kept at four decimals as 38.6666.
        QTest::newRow("con IVA redondeado a 4 decimales")
            << 10.0 << Niveles{nivel(10, 33.3333)} << true << std::optional<Money>(Money::fromRaw(386666));
        // The tax is only added to a tier price. Below the tier, the regular 100 comes back
        // unchanged.
        QTest::newRow("el regular no lleva IVA añadido") << 3.0 << linea10 << true << regular;
        QTest::newRow("cantidad cero: regular") << 0.0 << linea10 << false << regular;
    }

    void precio()
    {
        QFETCH(double, cantidad);
        QFETCH(Niveles, niveles);
        QFETCH(bool, conImpuesto);
        QFETCH(std::optional<Money>, esperado);

        // The base price is fixed at 100 and the tax at 0.16. With no tiers the result is empty,
        // not the base price.
        const std::optional<Money> precio = AplicaPrecioCascada(cantidad, niveles, m(100), 0.16, conImpuesto);
        QCOMPARE(precio.has_value(), esperado.has_value());
        // Compared as four-decimal strings, so differences past the fourth decimal are ignored.
        if (esperado)
            QCOMPARE(precio->toString(4), esperado->toString(4));
    }
};

QTEST_APPLESS_MAIN(TestAplicaPrecioCascada)
#include "test_aplica_precio_cascada.moc"
