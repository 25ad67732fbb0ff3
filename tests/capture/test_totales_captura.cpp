// Document totals: tax and subtotal from the undiscounted price without
// tax, the total from the discounted amounts, not rounded to cents again.
#include "capture/linea_detalle.h"
#include "capture/totales_captura.h"

#include <QtTest>

using LineasDetalle = std::vector<LineaDetalle>;
// Registers the vector of lines with Qt's meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(LineasDetalle)

namespace {

// Builds a line whose edit price and subtotal are both the given price. The tax is a fraction
// (0.16) and the discount is a percent: the row with 10 expects 99.99 to become 89.991.
LineaDetalle linea(double cantidad, double precio, double iva, double descuento)
{
    LineaDetalle l;
    // Gives the line an id and an article so it counts as an item, unlike the default-constructed
    // row in the last data case.
    l.ID = 1;
    l.Articulo = QStringLiteral("Artículo");
    l.Cantidad = cantidad;
    l.PrecioEdit = Money::fromDouble(precio);
    l.Subtotal = Money::fromDouble(precio);
    l.IVA = iva;
    l.Descuento = descuento;
    return l;
}

} // namespace

class TestTotalesCaptura : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void totales_data()
    {
        QTest::addColumn<LineasDetalle>("lineas");
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("iva");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("partidas");

        // Two lines of 1 × 100: subtotal 200, and 16 each in tax gives 32. The total of 200 is the
        // sum of the undiscounted amounts, with the tax kept apart.
        QTest::newRow("dos líneas de 100 al 16 %")
            << LineasDetalle{linea(1, 100, 0.16, 0), linea(1, 100, 0.16, 0)} << 200.0 << 32.0 << 200.0 << 2;
        // 3 × 33.33 = 99.99. Tax is 0.16 × 99.99 = 15.9984, which rounds to 16.00. The total is
        // 99.99 less 10 % = 89.991, kept with the third decimal.
        QTest::newRow("10 % sobre 3 x 33.33: el total no se redondea a centavos")
            << LineasDetalle{linea(3, 33.33, 0.16, 10)} << 99.99 << 16.0 << 89.991 << 1;
        // Each line's tax is 0.03 × 0.16 = 0.0048, which rounds to 0.00, so the sum is 0. Rounding
        // only the sum (0.0096) would give 0.01.
        QTest::newRow("el impuesto se redondea por línea")
            << LineasDetalle{linea(1, 0.03, 0.16, 0), linea(1, 0.03, 0.16, 0)} << 0.06 << 0.0 << 0.06 << 2;
        QTest::newRow("una fila en blanco no cuenta") << LineasDetalle{LineaDetalle{}} << 0.0 << 0.0 << 0.0 << 0;
    }
    void totales()
    {
        QFETCH(LineasDetalle, lineas);
        QFETCH(double, subtotal);
        QFETCH(double, iva);
        QFETCH(double, total);
        QFETCH(int, partidas);
        // The expected doubles go through Money::fromDouble so both sides are compared as Money.
        const TotalesDocumento t = CalculaTotales(lineas);
        QCOMPARE(t.SubTotal, Money::fromDouble(subtotal));
        QCOMPARE(t.IVA, Money::fromDouble(iva));
        QCOMPARE(t.Total, Money::fromDouble(total));
        QCOMPARE(t.partidas, partidas);
    }

    // The grid shows the line amount to cents while the total keeps 89.991.
    void importeDeLaLineaEnCentavos()
    {
        // The line amount 89.991 is shown rounded to 89.99. Neto is the net unit price: 33.33 less
        // 10 % = 29.997.
        QCOMPARE(linea(3, 33.33, 0.16, 10).Importe(), Money::fromDouble(89.99));
        QCOMPARE(linea(3, 33.33, 0.16, 10).Neto(), Money::fromDouble(29.997));
    }
};

QTEST_APPLESS_MAIN(TestTotalesCaptura)
#include "test_totales_captura.moc"
