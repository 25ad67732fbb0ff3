// Adding articles to a capture on the stand-in ERP: typed and package keys,
// the row an article goes into, kits, stock, tiers, and bad input.
#include "captura_prueba.h"

#include "capture/componentes_juego.h"
#include "comun/tabla_memoria.h"
#include "catalogs/politica_prueba.h"

#include <QtTest>

namespace demo = testsupport::demo;

// Each slot builds its own CapturaPrueba, so no ERP rows, settings or capture state carry from one
// test to the next; a slot ending in _data feeds its rows, one run each, to the slot of the same
// name through QFETCH.
class TestCapturaArticulos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows for a package key holding 12 units: without quick capture the line takes the package's
    // 12, and with it the line takes 1.
    void claveDeEmpaque_data()
    {
        QTest::addColumn<bool>("capturaRapida");
        QTest::addColumn<double>("cantidad");
        QTest::newRow("contenido del empaque") << false << 12.0;
        QTest::newRow("la captura rápida pone 1") << true << 1.0;
    }
    void claveDeEmpaque()
    {
        QFETCH(bool, capturaRapida);
        QFETCH(double, cantidad);
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(10), {}, kClave);
        // The package key "CAJA-12" points at the article, so the line must come out with the
        // article's own id and key, not the typed one.
        p.erp().claveEmpaque(art, QStringLiteral("CAJA-12"), 12);
        // Settings are written before abre(), so the capture that opens already sees them.
        p.ajuste(QStringLiteral("CapturaRapida"), capturaRapida ? QStringLiteral("S") : QStringLiteral("N"));
        Captura& cap = p.abre();
        QCOMPARE(cap.ValidaClave(QStringLiteral("CAJA-12")), ResultadoCelda::Aceptada);
        const LineaDetalle& l = cap.mDetalle().linea(0);
        QCOMPARE(l.ID, art);
        QCOMPARE(l.Clave, kClave);
        // 12 units at 10 give a total of 120; with quick capture, 1 unit gives 10.
        QCOMPARE(l.Cantidad, cantidad);
        QCOMPARE(d(cap.totales().Total), 10 * cantidad); // prices without tax unless set
    }

    // A key typed over a line with an article replaces it in place.
    void claveSobreUnaLineaLaReemplaza()
    {
        // Three articles priced 10, 20 and 30, so a line's price shows which article it holds.
        CapturaPrueba p;
        p.articulo(Money::fromDouble(10), {}, QStringLiteral("A-1"));
        p.articulo(Money::fromDouble(20), {}, QStringLiteral("B-2"));
        const int c = p.articulo(Money::fromDouble(30), {}, QStringLiteral("C-3"));
        Captura& cap = p.abre();
        cap.ValidaClave(QStringLiteral("A-1"));
        // The second key lands in the new blank row, giving two rows with A-1 and B-2.
        cap.mDetalle().agregaBlanco();
        cap.ValidaClave(QStringLiteral("B-2"));
        QCOMPARE(cap.mDetalle().filas(), 2);
        // Back on row 0, which already holds A-1, so the next key is typed over an article.
        cap.mDetalle().irA(0);
        QCOMPARE(cap.ValidaClave(QStringLiteral("C-3")), ResultadoCelda::Aceptada);
        // Still two rows: the key did not insert a line, and the line numbers stay 1 and 2.
        QCOMPARE(cap.mDetalle().filas(), 2);
        QCOMPARE(cap.mDetalle().linea(0).ID, c);
        QCOMPARE(cap.mDetalle().linea(0).Partida, 1);
        QCOMPARE(cap.mDetalle().linea(1).Partida, 2);
        // 30 is C-3's price; A-1's 10 went with its article.
        QCOMPARE(d(cap.mDetalle().linea(0).PrecioEdit), 30.0);
    }

    // With "AcumularArticulosIguales" an article already present gets one
    // more unit, its discount back to 0 and its current prices.
    void articuloRepetidoSeAcumula()
    {
        CapturaPrueba p;
        // The last argument 0 is the article's tax, so the total below is the plain price times
        // the quantity.
        const int art = p.articulo(Money::fromDouble(10), {}, kClave, 0);
        p.ajuste(QStringLiteral("AcumularArticulosIguales"), QStringLiteral("S"));
        Captura& cap = p.abre();
        cap.AgregaArtDoc(art, 3);
        // A 10% discount on the three units, so the merge has something to reset.
        QCOMPARE(cap.ValidaDescuento(0, QStringLiteral("10")), ResultadoCelda::Aceptada);
        cap.mDetalle().irA(0);
        // With the cursor on row 0, AgregaArt adds the same article again.
        cap.AgregaArt(art);
        // Counts the rows that hold the article; accumulation must leave just one.
        int lineas = 0;
        for (const LineaDetalle& l : cap.mDetalle().lineas())
            lineas += l.ID == art ? 1 : 0;
        QCOMPARE(lineas, 1);
        QCOMPARE(cap.mDetalle().linea(0).Cantidad, 4.0);
        QCOMPARE(cap.mDetalle().linea(0).Descuento, 0.0);
        // 4 units at 10 with no discount give 40; had the 10% stayed, it would be 36.
        QCOMPARE(d(cap.totales().Total), 40.0);
    }

    // Typing the key of an article already in the document, with quick
    // capture and accumulation on: one line with one more unit, and the
    // cursor stays on the one blank row at the end.
    void claveRepetidaSeAcumula()
    {
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(10), {}, kClave, 0);
        p.ajuste(QStringLiteral("AcumularArticulosIguales"), QStringLiteral("S"));
        p.ajuste(QStringLiteral("CapturaRapida"), QStringLiteral("S"));
        Captura& cap = p.abre();
        cap.ValidaClave(kClave);
        // With quick capture, the first key leaves the article on row 0 and a blank row 1 with the
        // cursor on it.
        QCOMPARE(cap.mDetalle().filas(), 2);
        QCOMPARE(cap.mDetalle().filaActual(), 1);
        // Typed on the blank row 1, the repeated key adds to row 0 instead of filling row 1.
        cap.ValidaClave(kClave);
        QCOMPARE(cap.mDetalle().filas(), 2);
        QCOMPARE(cap.mDetalle().linea(0).ID, art);
        QCOMPARE(cap.mDetalle().linea(0).Cantidad, 2.0);
        QVERIFY(!cap.mDetalle().linea(1).tieneArticulo());
        QCOMPARE(cap.mDetalle().filaActual(), 1);
        // Two units at 10, with no tax on the article.
        QCOMPARE(d(cap.totales().Total), 20.0);
    }

    void juegoAgregadoDosVecesUnSoloJuegoDeComponentes()
    {
        CapturaPrueba p;
        const int a = p.articulo(Money::fromDouble(10));
        const int b = p.articulo(Money::fromDouble(5));
        // Kit KIT-1 is two units of a and one of b, with its own list price of 22.
        const int kit = p.erp().juego(QStringLiteral("Kit de prueba"), QStringLiteral("KIT-1"), {{a, 2}, {b, 1}});
        p.erp().precio(kit, demo::listaPrecioLista, Money::fromDouble(22));
        Captura& cap = p.abre();
        cap.ValidaClave(QStringLiteral("KIT-1"));
        // The kit goes on two rows: row 0 from the first key and row 1 from the second.
        cap.mDetalle().agregaBlanco();
        cap.ValidaClave(QStringLiteral("KIT-1"));
        QCOMPARE(cap.mDetalle().linea(1).ID, kit);
        QCOMPARE(cap.mDetalle().linea(1).ES_JGO, QStringLiteral("S"));
        // Two component rows, a with 2 units and then b, even though the kit sits on two lines.
        const auto& componentes = cap.mCompo().filas();
        QCOMPARE(int(componentes.size()), 2);
        QCOMPARE(componentes[0].ID_ART, a);
        QCOMPARE(componentes[0].UNIDADES, 2.0);
        QCOMPARE(componentes[1].ID_ART, b);
    }

    // No minimum price: -1, and any price goes.
    void sinPrecioMinimoNuncaSeRechaza()
    {
        CapturaPrueba p;
        // No price is written in the minimum list, so the line has no minimum to check.
        p.articulo(Money::fromDouble(100), {}, kClave, 0);
        Captura& cap = p.abre();
        cap.ValidaClave(kClave);
        QCOMPARE(d(cap.mDetalle().linea(0).PMinimo), -1.0);
        // 0.50, far below the list price of 100, is accepted without any message.
        QCOMPARE(cap.ValidaPrecio(0, QStringLiteral("0.50")), ResultadoCelda::Aceptada);
        QCOMPARE(d(cap.mDetalle().linea(0).PrecioEdit), 0.5);
        QVERIFY(p.mensajes.mostrados.isEmpty());
    }

    // Refused input leaves the line as it was and keeps the cell in edit.
    void entradaInvalida_data()
    {
        // Each row names the cell to type into, the text to type and the one message expected.
        QTest::addColumn<QString>("celda");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("clave inexistente") << "clave" << "NO-EXISTE"
                                           << "La clave indicada no se encuentra registrada en el catálogo";
        // Longer than any key the catalog can hold (the cell takes 35 characters).
        QTest::newRow("clave más larga que la columna") << "clave" << "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"
                                                        << "La clave indicada no se encuentra registrada en el catálogo";
        QTest::newRow("precio negativo") << "precio" << "-5" << "El precio especificado no es válido";
        QTest::newRow("precio no numérico") << "precio" << "doce" << "El precio especificado no es válido";
        QTest::newRow("descuento mayor a 100") << "descuento" << "150" << "El descuento especificado no es válido";
        QTest::newRow("descuento no numérico") << "descuento" << "diez" << "El descuento especificado no es válido";
        // The expected message ends with a carriage return followed by the article's description.
        QTest::newRow("cantidad 0") << "cantidad" << "0"
                                    << "Debe escribir una cantidad válida para el artículo: \rArtículo de prueba";
        QTest::newRow("cantidad negativa") << "cantidad" << "-2"
                                           << "Debe escribir una cantidad válida para el artículo: \rArtículo de prueba";
    }
    void entradaInvalida()
    {
        QFETCH(QString, celda);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        CapturaPrueba p;
        p.articulo(Money::fromDouble(100), {}, kClave);
        Captura& cap = p.abre();
        // Row 0 first gets the article and 2 units, so there is a priced line whose fields and
        // total can be compared after the refusal.
        cap.ValidaClave(kClave);
        cap.ValidaCantidad(0, QStringLiteral("2"));
        // A copy, because a reference would follow the line if it changed.
        const LineaDetalle antes = cap.mDetalle().linea(0);
        const Money total = cap.totales().Total;
        // Messages from the setup are dropped, so only the refusal's message is compared.
        p.mensajes.mostrados.clear();
        ResultadoCelda r;
        // The key goes to the current row (row 0, the only one); the other cells are addressed by
        // row 0 explicitly.
        if (celda == QLatin1String("clave"))
            r = cap.ValidaClave(texto);
        else if (celda == QLatin1String("precio"))
            r = cap.ValidaPrecio(0, texto);
        else if (celda == QLatin1String("descuento"))
            r = cap.ValidaDescuento(0, texto);
        else
            r = cap.ValidaCantidad(0, texto);
        QCOMPARE(r, ResultadoCelda::Rechazada);
        // Exactly one message, with the row's text.
        QCOMPARE(p.mensajes.textos(), QStringList{mensaje});
        const LineaDetalle& despues = cap.mDetalle().linea(0);
        QCOMPARE(despues.ID, antes.ID);
        QCOMPARE(despues.Cantidad, antes.Cantidad);
        QCOMPARE(despues.PrecioEdit, antes.PrecioEdit);
        QCOMPARE(despues.Descuento, antes.Descuento);
        QCOMPARE(cap.totales().Total, total);
        // A refused key must not add a row either.
        QCOMPARE(cap.mDetalle().filas(), 1);
    }

    void sinClienteNoSeAgrega()
    {
        CapturaPrueba p;
        p.articulo(Money::fromDouble(100), {}, kClave);
        // Rows are committed by hand here because the capture is built directly instead of through
        // abre(), which would commit them and choose a customer.
        p.confirma();
        Captura cap(p.sesion(), p.contexto());
        cap.muestra();
        // With no customer chosen, the typed key is refused with this message.
        QCOMPARE(cap.ValidaClave(kClave), ResultadoCelda::Rechazada);
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Primero debe seleccionar un cliente")});
        // Adding by id from code is also refused: row 0 stays without an article.
        cap.AgregaArt(cap.mDetalle().linea(0).ID);
        QVERIFY(!cap.mDetalle().linea(0).tieneArticulo());
    }

    void articuloInactivoConArticulosBaja()
    {
        CapturaPrueba p;
        testsupport::ErpFixture::Articulo a;
        a.clave = kClave;
        // Status "B" with the "Articulos baja" setting turned on.
        a.estatus = QStringLiteral("B");
        p.erp().precio(p.erp().articulo(a), demo::listaPrecioLista, Money::fromDouble(10));
        p.ajuste(QStringLiteral("Articulos baja"), QStringLiteral("S"));
        Captura& cap = p.abre();
        cap.ValidaClave(kClave);
        // Even with the setting on, the key leaves row 0 empty, and the last message says the
        // article is not active.
        QVERIFY(!cap.mDetalle().linea(0).tieneArticulo());
        QCOMPARE(p.mensajes.textos().last(), QStringLiteral("El artículo no esta activo."));
    }

    // Tiers: only the most specific level counts, and only its largest
    // quantity; reaching it switches the price, falling below restores it.
    void nivelesEnCascada_data()
    {
        // Each row gives the second quantity typed and the price expected after it, starting from
        // 12 units at the price of 80.
        QTest::addColumn<QString>("cantidad");
        QTest::addColumn<double>("precio");
        // At 9, the article's own 5-unit level (90) is not used: only its largest quantity, 10,
        // counts, so the price falls back to 100.
        QTest::newRow("debajo del nivel") << "9" << 100.0;
        // 9.995 is within 0.01 of the 10-unit level, so it counts as reached and keeps 80.
        QTest::newRow("a 0.01 del nivel") << "9.995" << 80.0;
        QTest::newRow("en el nivel") << "10" << 80.0;
        QTest::newRow("sobre el nivel") << "25" << 80.0;
        // 6 would reach the group's 5-unit level, but the article has levels of its own, so the
        // list price of 100 applies.
        QTest::newRow("el nivel del grupo no cuenta") << "6" << 100.0;
    }
    void nivelesEnCascada()
    {
        QFETCH(QString, cantidad);
        QFETCH(double, precio);
        CapturaPrueba p;
        testsupport::ErpFixture::Articulo a;
        a.clave = kClave;
        a.impuesto = 0;
        a.linea = demo::lineaHerramientaElectrica;
        const int art = p.erp().articulo(a);
        // List price 100, wholesale 80, distributor 90, and no tax on the article.
        p.erp().precio(art, demo::listaPrecioLista, Money::fromDouble(100));
        p.erp().precio(art, demo::listaMayoreo, Money::fromDouble(80));
        p.erp().precio(art, demo::listaDistribuidor, Money::fromDouble(90));
        p.confirma();
        PoliticaPrueba pol;
        // One group level and two article levels; the article tab is the more specific one.
        pol.niveles = {{Pestana::Grupos, demo::grupoHerramientas, demo::listaDistribuidor, 5},
                       {Pestana::Articulos, art, demo::listaMayoreo, 10},
                       {Pestana::Articulos, art, demo::listaDistribuidor, 5}};
        // creaPolitica gives a positive id when the policy is stored.
        QVERIFY(creaPolitica(p.sesion(), pol) > 0);
        Captura& cap = p.abre();
        cap.ValidaClave(kClave);
        // 12 units reach the 10-unit level first, so every row starts from 80 and shows whether
        // the next quantity keeps or restores the price.
        QCOMPARE(cap.ValidaCantidad(0, QStringLiteral("12")), ResultadoCelda::Aceptada);
        QCOMPARE(cap.ValidaCantidad(0, cantidad), ResultadoCelda::Aceptada);
        QCOMPARE(d(cap.mDetalle().linea(0).PrecioEdit), precio);
    }

    void existenciasPorAlmacen()
    {
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(10), {}, kClave);
        // 7 units in the general warehouse, and 3 in the other warehouse with 1 committed.
        p.erp().movimiento(art, demo::almacenGeneral, 7);
        p.erp().movimiento(art, demo::almacenBodega, 3);
        p.erp().comprometidas(art, demo::almacenBodega, 1);
        p.ajuste(QStringLiteral("Sucursales"), QStringLiteral("S"));
        Captura& cap = p.abre();
        cap.ValidaClave(kClave);
        // The line's stock is 7, the general warehouse's.
        QCOMPARE(cap.mDetalle().linea(0).Existencia, 7.0);
        QString titulo;
        // Starts as true, so false after the call shows that the method wrote it.
        bool porSucursal = true;
        auto mExiste = cap.existencias(0, &titulo, &porSucursal);
        QVERIFY(mExiste);
        QVERIFY(!porSucursal);
        QCOMPARE(titulo, QStringLiteral("Existencias: Artículo de prueba"));
        // The stock table has four rows.
        QCOMPARE(mExiste->filas(), 4);
        QCOMPARE(mExiste->texto(0, 0), QStringLiteral("Almacén general"));
        QCOMPARE(mExiste->valor(0, 1).toDouble(), 7.0);
        QCOMPARE(mExiste->valor(1, 1).toDouble(), 3.0);
        // Column 2 of the second warehouse is 3 on hand minus 1 committed, which is 2.
        QCOMPARE(mExiste->valor(1, 2).toDouble(), 2.0);
    }
};

// Runs the suite with a QCoreApplication and no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCapturaArticulos)
#include "test_captura_articulos.moc"
