// Offers on a capture over the stand-in ERP: offers of types 1, 2 and 3 as
// the ERP stores them, their validity now, restoring a previous evaluation
// and the setting that turns offers on.
#include "captura_prueba.h"
#include "db/query.h"
#include "linea_oferta_texto.h"

#include <QtTest>

namespace demo = testsupport::demo;
using Oferta = testsupport::ErpFixture::Oferta;
using Detalle = testsupport::ErpFixture::DetalleOferta;

// Registers Oferta with Qt's metatype system, so that vigencia_data can put whole offers into test
// rows and vigencia can take them back out with QFETCH.
Q_DECLARE_METATYPE(Oferta)

namespace {

// Ids handed to the ERP fixture: kClasificadorMarca is set on an offer detail as its classifier,
// and the other two are only passed to clasifica to place an article under a value.
constexpr int kClasificadorMarca = 2;
constexpr int kValorJaguar = 5;
constexpr int kValorRegresoAClases = 2;

// Renders only the lines that carry an article, in document order, through lineaOfertaTexto. Blank
// rows never enter the comparison, and each expectation reads like "2x50.00-0% C3:<offer>/0".
QStringList lineas(Captura& c)
{
    QStringList t;
    for (const LineaDetalle& l : c.mDetalle().lineas())
        if (l.tieneArticulo())
            t << lineaOfertaTexto(l);
    return t;
}

// Builds a detail that names one article; with the defaults it asks for one unit and gives no
// discount of its own.
Detalle requisito(int articulo, double descuento = 0, double minimas = 1)
{
    Detalle d;
    d.articulo = articulo;
    d.descuento = descuento;
    d.unidadesMinimas = minimas;
    return d;
}

// The demo's own offers would reach articles by their classification.
void soloOfertasDeLaPrueba(CapturaPrueba& p)
{
    // Turns off every offer row present when it runs, and commits before the capture is opened.
    // Tests call it before creating their own offers, so only those stay enabled.
    db::Query q(p.sesion().fbDatabase, p.sesion().fbUpdateTrans);
    q.exec(QStringLiteral("update ofertas_mm set habilitada = 'N'"));
    p.sesion().fbUpdateTrans.commit();
}

// Today as the offers count weekdays: Sunday 1 ... Saturday 7.
int hoy()
{
    // Qt numbers Monday 1 to Sunday 7; the modulo turns Sunday's 7 into 0, so Sunday gives 1,
    // Monday 2, and Saturday gives 6 % 7 + 1 = 7.
    return QDate::currentDate().dayOfWeek() % 7 + 1;
}

// Hours that leave out the present moment by several hours.
QPair<QTime, QTime> horarioAjeno()
{
    // Before noon the window is 18:00 to 23:00, and from noon on it is 01:00 to 06:00, so the
    // current hour is never inside it.
    return QTime::currentTime().hour() < 12 ? qMakePair(QTime(18, 0), QTime(23, 0)) : qMakePair(QTime(1, 0), QTime(6, 0));
}

} // namespace

class TestOfertas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The 50/40 case: 3 units to buy over 2 units at 50 and 2 at 40.
    void tipo3DivideLaLineaQueCruza()
    {
        CapturaPrueba p;
        soloOfertasDeLaPrueba(p);
        const int a = p.articulo(Money::fromDouble(50));
        const int b = p.articulo(Money::fromDouble(40));
        Oferta o;
        o.tipo = 3;
        o.unidadesCompra = 3;
        o.descuento = 10;
        // Returns the new offer's id, which the details attach to and which the marks embed as "
        // C3:<id>/".
        const int oferta = p.erp().oferta(o);
        p.erp().detalleOferta(oferta, requisito(a));
        p.erp().detalleOferta(oferta, requisito(b));
        p.ajuste(QStringLiteral("Descuento combos"), QStringLiteral("S"));
        Captura& c = p.abre();
        c.AgregaArtDoc(a, 2);
        c.AgregaArtDoc(b, 2);

        // Buy 3 at 10 %: a's two units and one of b fill the purchase and are marked 0. b's line
        // keeps 1 unit at 10 % marked D, and its other unit becomes a new regular line, so the
        // total is 2*50 + 36 + 40 = 176.
        c.AplicaOfertas();
        const QString marca = QStringLiteral(" C3:%1/").arg(oferta);
        QCOMPARE(lineas(c), (QStringList{"2x50.00-0%" + marca + "0", "1x40.00-10%" + marca + "D", "1x40.00-0%"}));
        // The split-off unit is appended last, as article b with Partida 3, the number after the
        // two captured lines.
        const LineaDetalle& nueva = c.mDetalle().lineas().back();
        QCOMPARE(nueva.ID, b);
        QCOMPARE(nueva.Partida, 3);
        QCOMPARE(c.totales().Total, Money::fromDouble(176));

        // Evaluated again (F1, then saving): the same lines, nothing split again.
        c.AplicaOfertas();
        QCOMPARE(lineas(c), (QStringList{"2x50.00-0%" + marca + "0", "1x40.00-10%" + marca + "D", "1x40.00-0%"}));
        // After the second run the split-off line still points at b's line, partida 2, and the
        // total is unchanged.
        QCOMPARE(c.mDetalle().lineas().back().Origen, 2);
        QCOMPARE(c.totales().Total, Money::fromDouble(176));
        QVERIFY(p.mensajes.mostrados.isEmpty());
    }

    // The required articles themselves: a special price, and a discount by a
    // season detail that only its value meets.
    void tipo2PrecioEspecialYClasificacion()
    {
        CapturaPrueba p;
        soloOfertasDeLaPrueba(p);
        const int a = p.articulo(Money::fromDouble(50));
        const int lluvias = p.articulo(Money::fromDouble(40));
        const int otraTemporada = p.articulo(Money::fromDouble(30));
        p.erp().clasifica(lluvias, demo::valorLluvias);
        p.erp().clasifica(otraTemporada, kValorRegresoAClases);
        Oferta o;
        o.tipo = 2;
        const int oferta = p.erp().oferta(o);
        // A gets a special price of 30 only once at least 2 of its units are bought; "P" makes the
        // detail give a price instead of a percentage.
        Detalle especial = requisito(a, 0, 2);
        especial.tipoDescuento = QStringLiteral("P");
        especial.precioEspecial = Money::fromDouble(30);
        p.erp().detalleOferta(oferta, especial);
        // This detail names no article: it matches by classifier and value, so lluvias qualifies
        // and otraTemporada, under another value, does not.
        Detalle temporada;
        temporada.clasificador = demo::clasificadorTemporada;
        temporada.valorClasificacion = demo::valorLluvias;
        temporada.descuento = 15;
        p.erp().detalleOferta(oferta, temporada);
        p.ajuste(QStringLiteral("Descuento combos"), QStringLiteral("S"));
        Captura& c = p.abre();
        c.AgregaArtDoc(a, 2);
        c.AgregaArtDoc(lluvias, 1);
        c.AgregaArtDoc(otraTemporada, 1);

        // The total is 2*30 + 40*0.85 + 30 = 124.
        c.AplicaOfertas();
        const QString m = QStringLiteral(" C2:%1/").arg(oferta);
        QCOMPARE(lineas(c), (QStringList{"2x30.00-0%" + m + "P", "1x40.00-15%" + m + "D", "1x30.00-0%"}));
        QCOMPARE(c.totales().Total, Money::fromDouble(60 + 34 + 30));
    }

    // A brand detail without a value takes an article of any brand, and no
    // article of another classifier.
    void clasificacionSinValorTomaCualquierValor()
    {
        CapturaPrueba p;
        soloOfertasDeLaPrueba(p);
        const int jaguar = p.articulo(Money::fromDouble(40));
        const int lluvias = p.articulo(Money::fromDouble(30));
        p.erp().clasifica(jaguar, kValorJaguar);
        p.erp().clasifica(lluvias, demo::valorLluvias);
        Oferta o;
        o.tipo = 2;
        const int oferta = p.erp().oferta(o);
        // The classifier is set but valorClasificacion is left unset, so any value under that
        // classifier matches.
        Detalle marca;
        marca.clasificador = kClasificadorMarca;
        marca.descuento = 10;
        p.erp().detalleOferta(oferta, marca);
        p.ajuste(QStringLiteral("Descuento combos"), QStringLiteral("S"));
        Captura& c = p.abre();
        c.AgregaArtDoc(lluvias, 1);
        c.AgregaArtDoc(jaguar, 1);

        // Only jaguar's line gets the 10 %; lluvias stays first and unmarked, because the lines
        // keep their capture order.
        c.AplicaOfertas();
        QCOMPARE(lineas(c), (QStringList{"1x30.00-0%", QStringLiteral("1x40.00-10% C2:%1/D").arg(oferta)}));
    }

    // Buying the required article gives the offer on the others.
    void tipo1ElRequisitoDaLaOfertaALosDemas()
    {
        CapturaPrueba p;
        soloOfertasDeLaPrueba(p);
        const int a = p.articulo(Money::fromDouble(50));
        const int regalo = p.articulo(Money::fromDouble(30));
        Oferta o;
        o.tipo = 1;
        const int oferta = p.erp().oferta(o);
        p.erp().detalleOferta(oferta, requisito(a));
        // With requisito cleared this article receives the offer instead of being needed for it.
        Detalle recibe = requisito(regalo, 20);
        recibe.requisito = false;
        p.erp().detalleOferta(oferta, recibe);
        p.ajuste(QStringLiteral("Descuento combos"), QStringLiteral("S"));
        Captura& c = p.abre();
        c.AgregaArtDoc(regalo, 2);

        // Without a in the document the offer does not apply.
        c.AplicaOfertas();
        QCOMPARE(lineas(c), QStringList{"2x30.00-0%"});

        // Once a is captured, regalo gets 20 % marked C1, while a itself stays unmarked at its
        // regular price.
        c.AgregaArtDoc(a, 1);
        c.AplicaOfertas();
        QCOMPARE(lineas(c), (QStringList{QStringLiteral("2x30.00-20% C1:%1/D").arg(oferta), "1x50.00-0%"}));
    }

    // Lines marked by an earlier evaluation get their price and discount
    // back before the offers are tried again.
    void restauraLasLineasMarcadas()
    {
        CapturaPrueba p;
        soloOfertasDeLaPrueba(p);
        const int a = p.articulo(Money::fromDouble(50));
        Oferta o;
        o.tipo = 2;
        const int oferta = p.erp().oferta(o);
        Detalle especial = requisito(a);
        especial.tipoDescuento = QStringLiteral("P");
        especial.precioEspecial = Money::fromDouble(35);
        p.erp().detalleOferta(oferta, especial);
        p.ajuste(QStringLiteral("Descuento combos"), QStringLiteral("S"));
        Captura& c = p.abre();
        c.AgregaArtDoc(a, 1);
        c.AplicaOfertas();
        QCOMPARE(lineas(c), QStringList{QStringLiteral("1x35.00-0% C2:%1/P").arg(oferta)});

        // With the offer now disabled, only the line's mark remains, and the next run must undo
        // it: price back to 50, TIPO_DSCTO empty.
        soloOfertasDeLaPrueba(p);
        c.AplicaOfertas();
        QCOMPARE(lineas(c), QStringList{"1x50.00-0%"});
        QCOMPARE(c.mDetalle().lineas().front().TIPO_DSCTO, QString());
        QCOMPARE(c.totales().Total, Money::fromDouble(50));
    }

    // x is reset to the type 2 base o before each group, so the date, hour and weekday fields of
    // one group never reach another group's rows.
    void vigencia_data()
    {
        QTest::addColumn<Oferta>("oferta");
        QTest::addColumn<bool>("aplica");
        const QDate d = QDate::currentDate();
        const auto [desde, hasta] = horarioAjeno();
        Oferta o;
        o.tipo = 2;
        QTest::newRow("permanente") << o << true;
        Oferta x = o;
        x.habilitada = false;
        QTest::newRow("deshabilitada") << x << false;
        x = o;
        // permanente stays false through all three date rows. Yesterday to tomorrow includes
        // today; the other ranges end yesterday or start tomorrow.
        x.permanente = false;
        x.desde = d.addDays(-1);
        x.hasta = d.addDays(1);
        QTest::newRow("dentro de sus fechas") << x << true;
        x.desde = d.addDays(-10);
        x.hasta = d.addDays(-1);
        QTest::newRow("vencida") << x << false;
        x.desde = d.addDays(1);
        x.hasta = d.addDays(10);
        QTest::newRow("aún no empieza") << x << false;
        x = o;
        x.horario = true;
        x.horaIni = desde;
        x.horaFin = hasta;
        QTest::newRow("fuera de horario") << x << false;
        x.horaIni = QTime(0, 0);
        x.horaFin = QTime(23, 59, 59);
        QTest::newRow("en horario") << x << true;
        x = o;
        x.diasSemana = true;
        x.dias = QString::number(hoy());
        QTest::newRow("su día es hoy") << x << true;
        // Every weekday but today: on a Wednesday hoy() is 4 and the list is "123567".
        x.dias = QStringLiteral("1234567").remove(QString::number(hoy()));
        QTest::newRow("otros días de la semana") << x << false;
    }

    void vigencia()
    {
        QFETCH(Oferta, oferta);
        QFETCH(bool, aplica);
        CapturaPrueba p;
        soloOfertasDeLaPrueba(p);
        const int a = p.articulo(Money::fromDouble(50));
        const int id = p.erp().oferta(oferta);
        // A 10 % C2 mark on the line shows the offer was in force, and 1x50.00-0% shows that it
        // was not.
        p.erp().detalleOferta(id, requisito(a, 10));
        p.ajuste(QStringLiteral("Descuento combos"), QStringLiteral("S"));
        Captura& c = p.abre();
        c.AgregaArtDoc(a, 1);

        c.AplicaOfertas();
        QCOMPARE(lineas(c), QStringList{aplica ? QStringLiteral("1x50.00-10% C2:%1/D").arg(id) : "1x50.00-0%"});
    }

    // Two cases: "Descuento combos" off while editing, and the setting on while not editing.
    void sinEvaluacion_data()
    {
        QTest::addColumn<QString>("combos");
        QTest::addColumn<bool>("edicion");
        QTest::newRow("Descuento combos apagado") << "N" << true;
        QTest::newRow("fuera de edición") << "S" << false;
    }

    // Nothing changes, and above all no units go missing from a split.
    void sinEvaluacion()
    {
        QFETCH(QString, combos);
        QFETCH(bool, edicion);
        CapturaPrueba p;
        soloOfertasDeLaPrueba(p);
        const int a = p.articulo(Money::fromDouble(50));
        Oferta o;
        o.tipo = 3;
        // With buy 1 at 10 %, an evaluation would split the 2 units, so an unchanged 2x50.00-0%
        // line shows that nothing ran and no unit was lost.
        o.unidadesCompra = 1;
        o.descuento = 10;
        p.erp().detalleOferta(p.erp().oferta(o), requisito(a));
        p.ajuste(QStringLiteral("Descuento combos"), combos);
        Captura& c = p.abre();
        c.AgregaArtDoc(a, 2);
        c.setModoEdicion(edicion);

        c.AplicaOfertas();
        QCOMPARE(lineas(c), QStringList{"2x50.00-0%"});
    }
};

// Builds a main that runs every private slot of TestOfertas without a GUI application.
QTEST_GUILESS_MAIN(TestOfertas)
#include "test_ofertas.moc"
