// The rules of the offers engine over lines built by hand: which lines an
// offer takes, what each gets, the split of a line that crosses the units to
// buy, restoring a previous run (a second run gives the same lines), and
// when an offer is in force.
#include "capture/motor_ofertas.h"
#include "linea_oferta_texto.h"

#include <QtTest>

namespace {

// These numbers serve as line articles, as detail articles and as keys of Caso::clasificaciones.
constexpr int A = 1, B = 2, C = 3;

// A line built by hand; tecleado goes to Desc_Modificado, which marks descuento as typed by the
// cashier.
struct Linea {
    int articulo;
    double cantidad;
    double precio;
    double descuento = 0;
    bool tecleado = false;
};

struct Caso {
    QList<Linea> lineas;
    std::vector<OfertaErp> ofertas;  // in order of creation
    // Maps each article id to the (classifier, value) pairs it is classified under; these are
    // copied as they are into the catalogue.
    std::map<int, std::vector<std::pair<int, int>>> clasificaciones;
};

// A detail naming one article with a percentage discount ("D"); requisito decides whether the
// article is needed for the offer or receives it.
DetalleOfertaErp articulo(int id, bool requisito, double minimas = 1, double descuento = 0)
{
    DetalleOfertaErp d;
    d.articuloId = id;
    d.requisito = requisito;
    d.unidadesMinimas = minimas;
    d.tipoDscto = QStringLiteral("D");
    d.pctjeDscto = descuento;
    return d;
}

// A required article detail whose reward is a fixed price ("P") once minimas units are bought.
DetalleOfertaErp precioEspecial(int id, double minimas, double precio)
{
    DetalleOfertaErp d = articulo(id, true, minimas);
    d.tipoDscto = QStringLiteral("P");
    d.precioEspecial = Money::fromDouble(precio);
    return d;
}

// A required detail that matches by classifier and value instead of by article; the "sin valor"
// row passes 0 as the value and expects any value to match.
DetalleOfertaErp clasificacion(int clasif, int valor, double descuento)
{
    DetalleOfertaErp d;
    d.clasifId = clasif;
    d.valorClasifId = valor;
    d.requisito = true;
    d.unidadesMinimas = 1;
    d.tipoDscto = QStringLiteral("D");
    d.pctjeDscto = descuento;
    return d;
}

// compra is the units to buy before a type 3 discount starts, and descuento is the offer-wide
// percentage. With enVigor false the offer never applies.
OfertaErp oferta(int id, int tipo, std::vector<DetalleOfertaErp> detalles, double compra = 0, double descuento = 0,
                 bool enVigor = true)
{
    return OfertaErp{id, tipo, compra, descuento, enVigor, std::move(detalles)};
}

LineaDetalle linea(const Linea& l)
{
    LineaDetalle d;
    d.ID = l.articulo;
    d.Cantidad = l.cantidad;
    d.Precio1 = Money::fromDouble(l.precio);
    d.PrecioEdit = d.Precio1;
    d.Descuento = l.descuento;
    d.Desc_Modificado = l.tecleado;
    return d;
}

// What the offers query gives: per article, the offers with a detail that
// names it and something to give.
CatalogoOfertas catalogo(const Caso& caso)
{
    CatalogoOfertas c;
    c.clasificaciones = caso.clasificaciones;
    for (const OfertaErp& o : caso.ofertas)
        c.ofertas[o.id] = o;
    // Each article's list is built the first time the article shows up; a repeated article, as in
    // "el requisito suma sus líneas", is skipped.
    for (const Linea& l : caso.lineas) {
        std::vector<OfertaDeArticulo>& lista = c.porArticulo[l.articulo];
        if (!lista.empty())
            continue;
        // A detail enters only if nombra matches it and it gives something: a positive special
        // price, a detail discount or an offer discount. In the tipo 1 rows, A's detail gives
        // nothing and offer 30 has no discount, so A has no entry while C does.
        for (const OfertaErp& o : caso.ofertas)
            for (const DetalleOfertaErp& d : o.detalles)
                if (c.nombra(d, l.articulo) && (d.precioEspecial > Money() || d.pctjeDscto > 0 || o.pctjeDscto > 0))
                    lista.push_back({o.id, d.unidadesMinimas});
    }
    return c;
}

QStringList describe(const std::vector<LineaDetalle>& ls)
{
    QStringList t;
    for (const LineaDetalle& l : ls)
        t << lineaOfertaTexto(l);
    return t;
}

// Lists the lines first, then each quantity the engine asks to split off, as "nueva
// <article>:<units>".
QStringList describe(const ResultadoOfertas& r)
{
    QStringList t = describe(r.lineas);
    for (const LineaNuevaOferta& n : r.nuevas)
        t << QStringLiteral("nueva %1:%2").arg(n.articuloId).arg(n.cantidad);
    return t;
}

ResultadoOfertas aplica(const CatalogoOfertas& c, const std::vector<LineaDetalle>& lineas)
{
    // Uses a new engine per run, so only the lines passed in carry over between runs.
    return MotorOfertas(c, lineas).aplica();
}

std::vector<LineaDetalle> lineas(const QList<Linea>& ls)
{
    std::vector<LineaDetalle> r;
    for (const Linea& l : ls) {
        r.push_back(linea(l));
        // Partida numbers the lines from 1 in order; documento matches partidaOrigen against it.
        r.back().Partida = int(r.size());
    }
    return r;
}

// The document after a run, as capture leaves it: the units a split left at
// the regular price become a line of their own that names its line.
std::vector<LineaDetalle> documento(const ResultadoOfertas& r)
{
    std::vector<LineaDetalle> ls = r.lineas;
    int partida = 0;
    // Finds the highest partida, so that new lines get numbers past every existing one.
    for (const LineaDetalle& l : ls)
        partida = std::max(partida, l.Partida);
    for (const LineaNuevaOferta& n : r.nuevas) {
        // Copies the line whose Partida equals partidaOrigen; if no line has it, the copy of the
        // first line is kept.
        LineaDetalle l = ls.front();
        for (const LineaDetalle& otra : ls)
            if (otra.Partida == n.partidaOrigen)
                l = otra;
        // The piece returns to the regular price with no discount or marks and records its line in
        // Origen. Example: A 6x50, buy 4 at 50 %, leaves 2 units at 50 % on partida 1 plus a
        // request for 4, which becomes 4x50.00-0% as partida 2 with Origen 1.
        l.Cantidad = n.cantidad;
        l.PrecioEdit = l.Precio1;
        l.Descuento = 0;
        l.COMBO1 = l.COMBO2 = l.COMBO3 = 0;
        l.TIPO_DSCTO.clear();
        l.Partida = ++partida;
        l.Origen = n.partidaOrigen;
        ls.push_back(l);
    }
    return ls;
}


} // namespace

// Lets QTest carry a whole Caso in a data row.
Q_DECLARE_METATYPE(Caso)

class TestOfertasReglas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reglas_data()
    {
        QTest::addColumn<Caso>("caso");
        QTest::addColumn<QStringList>("esperado");

        // Offer 10 of type 3 with all three articles required and 10 % off once compra units are
        // bought.
        const auto tipo3 = [](double compra) {
            return oferta(10, 3, {articulo(A, true), articulo(B, true), articulo(C, true)}, compra, 10);
        };
        // A's 2 units and one of B fill the 3 to buy and are marked 0. B's line keeps 1 unit at 10
        // %, and the other unit of article 2 is asked for as a new line.
        QTest::newRow("tipo 3: la línea que cruza se divide")
            << Caso{{{A, 2, 50}, {B, 2, 40}}, {tipo3(3)}, {}}
            << QStringList{"2x50.00-0% C3:10/0", "1x40.00-10% C3:10/D", "nueva 2:1"};
        // With the lines in the other order, A at 50 still fills the purchase first, so B is again
        // the line split and discounted.
        QTest::newRow("tipo 3: primero la más cara")
            << Caso{{{B, 2, 40}, {A, 2, 50}}, {tipo3(3)}, {}}
            << QStringList{"1x40.00-10% C3:10/D", "2x50.00-0% C3:10/0", "nueva 2:1"};
        QTest::newRow("tipo 3: alcanza exacto, las siguientes con descuento")
            << Caso{{{A, 1, 50}, {B, 2, 40}, {C, 1, 30}}, {tipo3(3)}, {}}
            << QStringList{"1x50.00-0% C3:10/0", "2x40.00-0% C3:10/0", "1x30.00-10% C3:10/D"};
        // After A's 2.5 units only 0.5 is missing, inside B's single unit; that unit is not split
        // and takes the discount whole.
        QTest::newRow("tipo 3: una unidad que cruza no se divide")
            << Caso{{{A, 2.5, 50}, {B, 1, 40}}, {tipo3(3)}, {}}
            << QStringList{"2.5x50.00-0% C3:10/0", "1x40.00-10% C3:10/D"};
        // 1.1 + 1.9 must count as exactly 3 despite binary fractions, so neither line is split and
        // only C gets 10 %.
        QTest::newRow("tipo 3: 1.1 y 1.9 suman 3 exactas")
            << Caso{{{A, 1.1, 50}, {B, 1.9, 40}, {C, 1, 30}}, {tipo3(3)}, {}}
            << QStringList{"1.1x50.00-0% C3:10/0", "1.9x40.00-0% C3:10/0", "1x30.00-10% C3:10/D"};
        // B keeps the 5 % typed on it although the line is marked D for the offer.
        QTest::newRow("tipo 3: un descuento tecleado se respeta")
            << Caso{{{A, 3, 50}, {B, 1, 40, 5, true}}, {tipo3(3)}, {}}
            << QStringList{"3x50.00-0% C3:10/0", "1x40.00-5% C3:10/D"};
        QTest::newRow("tipo 3: sin unidades por comprar todo lleva descuento")
            << Caso{{{A, 2, 50}}, {tipo3(0)}, {}} << QStringList{"2x50.00-10% C3:10/D"};
        // B is not required, so it neither fills the purchase nor gets the discount. A's 2 units,
        // with 1 to buy, split into 1 at 10 % and 1 new unit.
        QTest::newRow("tipo 3: los detalles no requeridos no entran")
            << Caso{{{A, 2, 50}, {B, 2, 40}}, {oferta(10, 3, {articulo(A, true), articulo(B, false)}, 1, 10)}, {}}
            << QStringList{"1x50.00-10% C3:10/D", "2x40.00-0%", "nueva 1:1"};

        // Offer 20 gives A a price of 30 once 2 of its units are bought, and gives B 15 %.
        const auto tipo2 = oferta(20, 2, {precioEspecial(A, 2, 30), articulo(B, true, 1, 15)});
        QTest::newRow("tipo 2: precio especial y descuento")
            << Caso{{{A, 2, 50}, {B, 1, 40}}, {tipo2}, {}}
            << QStringList{"2x30.00-0% C2:20/P", "1x40.00-15% C2:20/D"};
        // A's two single-unit lines add up to the 2 units required, and each gets the special
        // price.
        QTest::newRow("tipo 2: el requisito suma sus líneas")
            << Caso{{{A, 1, 50}, {B, 1, 40}, {A, 1, 50}}, {tipo2}, {}}
            << QStringList{"1x30.00-0% C2:20/P", "1x40.00-15% C2:20/D", "1x30.00-0% C2:20/P"};
        // With A below its minimum no detail applies, not even B's 15 %.
        QTest::newRow("tipo 2: bajo las unidades mínimas no aplica")
            << Caso{{{A, 1, 50}, {B, 1, 40}}, {tipo2}, {}} << QStringList{"1x50.00-0%", "1x40.00-0%"};
        QTest::newRow("tipo 2: un requisito ausente no borra otros descuentos")
            << Caso{{{A, 2, 50, 5, true}}, {tipo2}, {}} << QStringList{"2x50.00-5%"};
        QTest::newRow("tipo 2: sin descuento en el detalle, el de la oferta")
            << Caso{{{A, 1, 50}}, {oferta(20, 2, {articulo(A, true)}, 0, 12)}, {}}
            << QStringList{"1x50.00-12% C2:20/D"};
        // Under classifier 2 with value 0, A (2,5) qualifies; B is under classifier 1 and C has no
        // classification.
        QTest::newRow("tipo 2: clasificación sin valor toma cualquier valor")
            << Caso{{{A, 1, 50}, {B, 1, 40}, {C, 1, 30}},
                    {oferta(20, 2, {clasificacion(2, 0, 10)})},
                    {{A, {{2, 5}}}, {B, {{1, 1}}}}}
            << QStringList{"1x50.00-10% C2:20/D", "1x40.00-0%", "1x30.00-0%"};
        QTest::newRow("tipo 2: clasificación con valor solo ese valor")
            << Caso{{{A, 1, 50}, {B, 1, 40}},
                    {oferta(20, 2, {clasificacion(2, 4, 10)})},
                    {{A, {{2, 5}}}, {B, {{2, 4}}}}}
            << QStringList{"1x50.00-0%", "1x40.00-10% C2:20/D"};

        const auto tipo1 = oferta(30, 1, {articulo(A, true), articulo(C, false, 1, 20)});
        QTest::newRow("tipo 1: los no requeridos reciben la oferta")
            << Caso{{{A, 1, 50}, {C, 2, 30}}, {tipo1}, {}} << QStringList{"1x50.00-0%", "2x30.00-20% C1:30/D"};
        QTest::newRow("tipo 1: sin el requerido nada")
            << Caso{{{C, 2, 30}}, {tipo1}, {}} << QStringList{"2x30.00-0%"};

        // Offer 20 and the type 3 offer both name A; the line ends with offer 20's 10 % only.
        QTest::newRow("una línea pertenece a una sola oferta")
            << Caso{{{A, 1, 50}}, {oferta(20, 2, {articulo(A, true, 1, 10)}), tipo3(0)}, {}}
            << QStringList{"1x50.00-10% C2:20/D"};
        QTest::newRow("una oferta fuera de vigencia no aplica")
            << Caso{{{A, 1, 50}}, {oferta(20, 2, {articulo(A, true, 1, 10)}, 0, 0, false)}, {}}
            << QStringList{"1x50.00-0%"};
        QTest::newRow("tipos desconocidos se ignoran")
            << Caso{{{A, 1, 50}}, {oferta(40, 4, {articulo(A, true, 1, 10)})}, {}} << QStringList{"1x50.00-0%"};
    }

    void reglas()
    {
        QFETCH(Caso, caso);
        QFETCH(QStringList, esperado);
        // Builds the catalogue from the case, numbers the lines, runs the engine and compares the
        // described result.
        QCOMPARE(describe(aplica(catalogo(caso), lineas(caso.lineas))), esperado);
    }

    // Running the offers again on the lines a run left (F1, then the save)
    // gives the same lines: the units a split left at the regular price go
    // back to their line and are split again the same way, not once more.
    void dosVecesLasMismasLineas_data()
    {
        QTest::addColumn<Caso>("caso");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("6 unidades, se compran 4: 2 con descuento y 4 regulares")
            << Caso{{{A, 6, 50}}, {oferta(10, 3, {articulo(A, true)}, 4, 50)}, {}}
            << QStringList{"2x50.00-50% C3:10/D", "4x50.00-0%"};
        QTest::newRow("la línea que cruza entre dos artículos")
            << Caso{{{A, 2, 50}, {B, 2, 40}}, {oferta(10, 3, {articulo(A, true), articulo(B, true)}, 3, 10)}, {}}
            << QStringList{"2x50.00-0% C3:10/0", "1x40.00-10% C3:10/D", "1x40.00-0%"};
        // A (5 units, buy 2 at 20 %) leaves 3 discounted and 2 regular; B (3, buy 1 at 30 %)
        // leaves 2 and 1; C's 2 units meet offer 20's minimum. The split-off lines come after the
        // originals, in their order.
        QTest::newRow("dos ofertas de tipo 3 y una de tipo 2")
            << Caso{{{A, 5, 50}, {B, 3, 40}, {C, 2, 30}},
                    {oferta(10, 3, {articulo(A, true)}, 2, 20), oferta(11, 3, {articulo(B, true)}, 1, 30),
                     oferta(20, 2, {articulo(C, true, 2, 15)})},
                    {}}
            << QStringList{"3x50.00-20% C3:10/D", "2x40.00-30% C3:11/D", "2x30.00-15% C2:20/D", "2x50.00-0%",
                           "1x40.00-0%"};
    }
    void dosVecesLasMismasLineas()
    {
        QFETCH(Caso, caso);
        QFETCH(QStringList, esperado);
        const CatalogoOfertas c = catalogo(caso);
        const std::vector<LineaDetalle> primera = documento(aplica(c, lineas(caso.lineas)));
        QCOMPARE(describe(primera), esperado);
        // Each run starts from the document the previous one left, split-off lines included. The
        // third run checks that the result holds steady and is not just undone once.
        const std::vector<LineaDetalle> segunda = documento(aplica(c, primera));
        QCOMPARE(describe(segunda), esperado);
        QCOMPARE(describe(documento(aplica(c, segunda))), esperado);
    }

    // A split-off line whose own line is gone, or that the cashier priced by
    // hand (capture then forgets where it came from), stays a line of its own.
    void sinSuLineaQuedaSola()
    {
        const Caso caso{{{A, 1, 50}, {B, 4, 40}}, {oferta(10, 3, {articulo(B, true)}, 5, 10)}, {}};
        std::vector<LineaDetalle> ls = lineas(caso.lineas);
        ls[0].Origen = 9; // no line 9
        ls[0].ID = B;
        const ResultadoOfertas r = aplica(catalogo(caso), ls);
        QCOMPARE(describe(r.lineas), (QStringList{"1x50.00-0% C3:10/0", "4x40.00-0% C3:10/0"}));
        // The engine sets Origen back to 0, so the line no longer points at any other line.
        QCOMPARE(r.lineas[0].Origen, 0);
    }

    // Marked lines get back their price and discount when no offer takes them.
    void restauraMarcas()
    {
        std::vector<LineaDetalle> ls = lineas({{A, 2, 30}, {B, 1, 40, 10}, {C, 1, 20}});
        ls[0].COMBO2 = 20;
        ls[0].TIPO_DSCTO = QStringLiteral("P");
        ls[0].Precio_Original = Money::fromDouble(50);
        ls[1].COMBO3 = 10;
        ls[1].TIPO_DSCTO = QStringLiteral("D");
        ls[1].Precio_Original = Money::fromDouble(40);
        ls[1].Descuento_Original = 2;

        // With an empty catalogue no offer takes any line: the marked lines get their original
        // price and discount back, and the unmarked line is left as it was.
        const ResultadoOfertas r = aplica(CatalogoOfertas{}, ls);
        QCOMPARE(describe(r), (QStringList{"2x50.00-0%", "1x40.00-2%", "1x20.00-0%"}));
        QCOMPARE(r.lineas[0].TIPO_DSCTO, QString());
    }

    void enVigor_data()
    {
        // valida and aplicarDias are S/N flags, lista is a string of weekday digits, and hoy runs
        // from 1 (Sunday) to 7 (Saturday), as the row names show.
        QTest::addColumn<QString>("valida");
        QTest::addColumn<QString>("aplicarDias");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("hoy");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("válida, todos los días") << "S" << "N" << "" << 4 << true;
        QTest::newRow("no válida") << "N" << "N" << "" << 4 << false;
        QTest::newRow("hoy domingo en la lista") << "S" << "S" << "17" << 1 << true;
        QTest::newRow("hoy sábado en la lista") << "S" << "S" << "17" << 7 << true;
        QTest::newRow("hoy miércoles fuera de la lista") << "S" << "S" << "17" << 4 << false;
        // With days turned on, an empty list leaves no day on which the offer is in force.
        QTest::newRow("días sin lista") << "S" << "S" << "" << 4 << false;
        // With days turned off, the list is ignored.
        QTest::newRow("la lista sin días no cuenta") << "S" << "N" << "2" << 4 << true;
        QTest::newRow("no válida aunque sea su día") << "N" << "S" << "4" << 4 << false;
    }

    void enVigor()
    {
        QFETCH(QString, valida);
        QFETCH(QString, aplicarDias);
        QFETCH(QString, lista);
        QFETCH(int, hoy);
        QFETCH(bool, esperado);
        // Today's weekday is an argument here, so the rows don't depend on the clock.
        QCOMPARE(ofertaEnVigor(valida, aplicarDias, lista, hoy), esperado);
    }
};

// Builds a main that runs every private slot of TestOfertasReglas without a GUI application.
QTEST_GUILESS_MAIN(TestOfertasReglas)
#include "test_ofertas_reglas.moc"
