// Pricing of captured lines on the stand-in ERP: the list by payment term,
// prices with and without tax, the minimum price, the fallback list, the
// price choice list, commissions, customer prices and the term permission.
#include "captura_prueba.h"

#include "comun/tabla_memoria.h"
#include "shell/registro.h"

#include <QtTest>

namespace demo = testsupport::demo;

// Each slot builds a fresh CapturaPrueba with its own article, customer and settings.
class TestCapturaPrecios : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Cash list 100 and credit list 120; with "precio captura con iva" the shown price adds 16%
    // (100 becomes 116 and 120 becomes 139.2), while the subtotal stays untaxed.
    void listaPorPlazo_data()
    {
        QTest::addColumn<bool>("conIva");
        QTest::addColumn<bool>("credito");
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("subtotal");
        QTest::newRow("contado sin impuesto") << false << false << 100.0 << 100.0;
        QTest::newRow("crédito sin impuesto") << false << true << 120.0 << 120.0;
        QTest::newRow("contado con impuesto") << true << false << 116.0 << 100.0;
        QTest::newRow("crédito con impuesto") << true << true << 139.2 << 120.0;
    }
    void listaPorPlazo()
    {
        QFETCH(bool, conIva);
        QFETCH(bool, credito);
        QFETCH(double, precio);
        QFETCH(double, subtotal);
        CapturaPrueba p;
        // Cash price 100 and credit price 120, with the default tax argument.
        p.articulo(Money::fromDouble(100), Money::fromDouble(120), kClave);
        testsupport::ErpFixture::Cliente c;
        // The customer's payment term decides which list the line takes.
        c.condicion = credito ? demo::condicionCredito30 : demo::condicionContado;
        const int cliente = p.erp().cliente(c);
        p.ajuste(QStringLiteral("precio captura con iva"), conIva ? QStringLiteral("S") : QStringLiteral("N"));
        Captura& cap = p.abre(p.contexto(), cliente);
        // Dcontado is true only for the cash term.
        QCOMPARE(cap.encabezado().Dcontado, !credito);
        QCOMPARE(cap.ValidaClave(kClave), ResultadoCelda::Aceptada);
        const LineaDetalle& l = cap.mDetalle().linea(0);
        QCOMPARE(d(l.PrecioEdit), precio);
        QCOMPARE(d(l.Subtotal), subtotal);
        QCOMPARE(cap.ValidaCantidad(0, QStringLiteral("2")), ResultadoCelda::Aceptada);
        // Two units: for example, credit with tax gives a total of 278.4 and a subtotal of 240.
        QCOMPARE(d(cap.totales().Total), precio * 2);
        QCOMPARE(d(cap.totales().SubTotal), subtotal * 2);
    }

    // The minimum price in the typed price, the typed discount and the price
    // choice list; "preciomin" turns the rule off everywhere.
    void precioMinimo_data()
    {
        // lugar is where a price under the minimum is tried, sinMinimo sets "preciomin", mensaje
        // is every message joined by '|' (empty for none), and precio and descuento are the line's
        // values afterwards.
        QTest::addColumn<QString>("lugar");
        QTest::addColumn<bool>("sinMinimo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("descuento");
        // The typed 80 is under the minimum of 90, so the message names the minimum and the price
        // stays 100.
        QTest::newRow("precio tecleado") << "precio" << false << "El precio indicado es menor al mínimo $90.00" << 100.0 << 0.0;
        QTest::newRow("precio tecleado, preciomin") << "precio" << true << "" << 80.0 << 0.0;
        // A 20% discount turns 100 into 80, which is under 90, so the discount is refused and
        // stays 0.
        QTest::newRow("descuento tecleado") << "descuento" << false << "El precio con descuento es menor al precio mínimo."
                                           << 100.0 << 0.0;
        QTest::newRow("descuento tecleado, preciomin") << "descuento" << true << "" << 100.0 << 20.0;
        // Choosing 85 from the list is under 90, so a warning is shown and the price stays 100.
        QTest::newRow("lista de precios") << "lista" << false << "El precio no debe ser menor al mínimo" << 100.0 << 0.0;
        QTest::newRow("lista de precios, preciomin") << "lista" << true << "" << 85.0 << 0.0;
    }
    void precioMinimo()
    {
        QFETCH(QString, lugar);
        QFETCH(bool, sinMinimo);
        QFETCH(QString, mensaje);
        QFETCH(double, precio);
        QFETCH(double, descuento);
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(100), {}, kClave, 0);
        // Minimum list at 90; the choice list's one row offers the 85 below it.
        p.erp().precio(art, demo::listaMinimo, Money::fromDouble(90));
        p.erp().precio(art, demo::listaMayoreo, Money::fromDouble(85));
        p.ajuste(QStringLiteral("preciomin"), sinMinimo ? QStringLiteral("S") : QStringLiteral("N"));
        // Includes list 2 in the price choice list, with an empty user argument; the list then has
        // exactly one row.
        QString incluir = QStringLiteral("S");
        p.sesion().registro().ValorRegistro(QStringLiteral("OrdenesPV"), QStringLiteral("Precio_2"), {},
                                            QStringLiteral("incluir"), incluir, false);
        Captura& cap = p.abre();
        cap.ValidaClave(kClave);
        QCOMPARE(d(cap.mDetalle().linea(0).PMinimo), 90.0);
        // Drops the messages from opening and typing, so only the one caused by the lower price is
        // compared.
        p.mensajes.mostrados.clear();

        ResultadoCelda r = ResultadoCelda::Aceptada;
        if (lugar == QLatin1String("precio")) {
            r = cap.ValidaPrecio(0, QStringLiteral("80"));
        } else if (lugar == QLatin1String("descuento")) {
            r = cap.ValidaDescuento(0, QStringLiteral("20"));
        } else {
            // The choice list holds one row, so EligePrecio takes it without moving the cursor.
            auto precios = cap.preciosArticulo(0);
            QVERIFY(precios);
            QCOMPARE(precios->filas(), 1);
            cap.EligePrecio(0, *precios);
        }
        QCOMPARE(p.mensajes.textos().join(QLatin1Char('|')), mensaje);
        // Only a typed discount under the minimum without "preciomin" refuses the cell; the typed
        // price and the list choice warn and keep the old price, but do not return Rechazada.
        QCOMPARE(r == ResultadoCelda::Rechazada, lugar == QLatin1String("descuento") && !sinMinimo);
        QCOMPARE(d(cap.mDetalle().linea(0).PrecioEdit), precio);
        QCOMPARE(cap.mDetalle().linea(0).Descuento, descuento);
    }

    // The discount policy warns below the minimum even with "preciomin".
    void politicaAvisaBajoMinimo_data()
    {
        // The warning is expected in both rows.
        QTest::addColumn<bool>("sinMinimo");
        QTest::newRow("con la regla") << false;
        QTest::newRow("preciomin") << true;
    }
    void politicaAvisaBajoMinimo()
    {
        QFETCH(bool, sinMinimo);
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(100), {}, kClave, 0);
        p.erp().precio(art, demo::listaMinimo, Money::fromDouble(90));
        // Existing discount policies are removed, so only this 20% one applies.
        p.erp().sinPoliticasDescuento();
        testsupport::ErpFixture::PoliticaDescuento pol;
        pol.articulo = art;
        pol.descuento = 20;
        p.erp().politicaDescuento(pol);
        // "PoliticasDesc" makes the capture apply the discount policy when the key is typed.
        p.ajuste(QStringLiteral("PoliticasDesc"), QStringLiteral("S"));
        p.ajuste(QStringLiteral("preciomin"), sinMinimo ? QStringLiteral("S") : QStringLiteral("N"));
        Captura& cap = p.abre();
        cap.ValidaClave(kClave);
        // 100 less 20% is 80, under the minimum of 90, so the warning shows both amounts under the
        // title "Pedidos".
        QCOMPARE(cap.mDetalle().linea(0).Descuento, 20.0);
        QCOMPARE(p.mensajes.mostrados.last().titulo, QStringLiteral("Pedidos"));
        QCOMPARE(p.mensajes.mostrados.last().texto,
                 QStringLiteral("El precio con descuento es menor al precio mínimo: $80.00 vs $90.00"));
    }

    void listaDeRespaldo()
    {
        CapturaPrueba p;
        p.articulo(Money::fromDouble(150), {}, kClave);
        ContextoCaptura c = p.contexto();
        c.Precio1 = demo::listaMayoreo; // the article has no price there
        Captura& cap = p.abre(c);
        cap.ValidaClave(kClave);
        // The price falls back to the list price of 150, and a message names the article and says
        // so.
        QCOMPARE(d(cap.mDetalle().linea(0).PrecioEdit), 150.0);
        QVERIFY(p.mensajes.textos().contains(QStringLiteral(
            "El artículo Artículo de prueba no cuenta con el precio seleccionado, se insertara con el precio de lista")));
    }

    // F5 lists the included lists; "neto" lists show and give the price with tax.
    void eligePrecioNeto_data()
    {
        // Wholesale at 80 is marked "neto" and shows with tax, 80 × 1.16 = 92.8; distributor at 90
        // is not, and shows 90. The chosen line gets the price in the capture's own terms: 80 or
        // 92.8, and 90 or 90 × 1.16 = 104.4.
        QTest::addColumn<bool>("conIva");
        QTest::addColumn<int>("lista");
        QTest::addColumn<double>("mostrado");
        QTest::addColumn<double>("precio");
        QTest::newRow("neto, captura sin impuesto") << false << demo::listaMayoreo << 92.8 << 80.0;
        QTest::newRow("neto, captura con impuesto") << true << demo::listaMayoreo << 92.8 << 92.8;
        QTest::newRow("sin neto, captura sin impuesto") << false << demo::listaDistribuidor << 90.0 << 90.0;
        QTest::newRow("sin neto, captura con impuesto") << true << demo::listaDistribuidor << 90.0 << 104.4;
    }
    void eligePrecioNeto()
    {
        QFETCH(bool, conIva);
        QFETCH(int, lista);
        QFETCH(double, mostrado);
        QFETCH(double, precio);
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(100), {}, kClave);
        p.erp().precio(art, demo::listaMayoreo, Money::fromDouble(80));
        p.erp().precio(art, demo::listaDistribuidor, Money::fromDouble(90));
        Registro& r = p.sesion().registro();
        // Writes one registry value for list l under "OrdenesPV", key "Precio_l", with an empty
        // user argument and a local copy of the text.
        const auto pon = [&](int l, const char* nombre, const QString& valor) {
            QString v = valor;
            r.ValorRegistro(QStringLiteral("OrdenesPV"), QStringLiteral("Precio_%1").arg(l), {}, QString::fromLatin1(nombre),
                            v, false);
        };
        pon(demo::listaMayoreo, "incluir", QStringLiteral("S"));
        pon(demo::listaMayoreo, "neto", QStringLiteral("S"));
        pon(demo::listaMayoreo, "nombre_mostrar", QStringLiteral("Mayoreo"));
        // "orden" values of 2 and 1 put Distribuidor first in the choice list.
        pon(demo::listaMayoreo, "orden", QStringLiteral("2"));
        pon(demo::listaDistribuidor, "incluir", QStringLiteral("S"));
        pon(demo::listaDistribuidor, "nombre_mostrar", QStringLiteral("Distribuidor"));
        pon(demo::listaDistribuidor, "orden", QStringLiteral("1"));
        p.ajuste(QStringLiteral("precio captura con iva"), conIva ? QStringLiteral("S") : QStringLiteral("N"));
        Captura& cap = p.abre();
        cap.ValidaClave(kClave);
        auto precios = cap.preciosArticulo(0);
        QCOMPARE(precios->filas(), 2);
        QCOMPARE(precios->texto(0, 0), QStringLiteral("Distribuidor")); // by "orden"
        // Row 1 is Mayoreo and row 0 is Distribuidor, following the order above.
        precios->irAFila(lista == demo::listaMayoreo ? 1 : 0);
        QCOMPARE(d(precios->valorActual(QStringLiteral("Precio")).value<Money>()), mostrado);
        cap.EligePrecio(0, *precios);
        QCOMPARE(d(cap.mDetalle().linea(0).PrecioEdit), precio);
        // ImpNeto matches the chosen price in every row.
        QCOMPARE(d(cap.mDetalle().linea(0).ImpNeto), precio);
        // Choosing a price marks the document as modified.
        QVERIFY(cap.Modificado);
    }

    // Commission per article (the salesperson's policy is "A") or per customer.
    void comisiones_data()
    {
        // A salesperson policy of type "A" takes the article's detail row (5%) and "C" takes the
        // customer's row (4%); the policy's own 2% appears in neither result.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<double>("comision");
        QTest::newRow("por artículo") << "A" << 5.0;
        QTest::newRow("por cliente") << "C" << 4.0;
    }
    void comisiones()
    {
        QFETCH(QString, tipo);
        QFETCH(double, comision);
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(100), {}, kClave);
        const int politica = p.nuevoId();
        // A policy, a salesperson using it, and a customer of that salesperson, each with an id
        // from nuevoId().
        p.ejecuta(QStringLiteral("insert into politicas_comisiones_vendedores (politica_comis_ven_id, nombre, tipo_calculo,"
                                 " pctje_comis) values (:id, 'Comisión de prueba', :tipo, 2)"),
                  {{QStringLiteral("id"), politica}, {QStringLiteral("tipo"), tipo}});
        const int vendedor = p.nuevoId();
        p.ejecuta(QStringLiteral("insert into vendedores (vendedor_id, nombre, politica_comis_ven_id)"
                                 " values (:id, 'Vendedor de prueba', :pol)"),
                  {{QStringLiteral("id"), vendedor}, {QStringLiteral("pol"), politica}});
        testsupport::ErpFixture::Cliente c;
        c.vendedor = vendedor;
        const int cliente = p.erp().cliente(c);
        // One detail row for the article only, and one for the customer only.
        p.ejecuta(QStringLiteral("insert into politicas_comis_ven_det (politica_comis_ven_det_id, politica_comis_ven_id,"
                                 " articulo_id, cliente_id, pctje_comis) values (:id, :pol, :art, null, 5)"),
                  {{QStringLiteral("id"), p.nuevoId()}, {QStringLiteral("pol"), politica}, {QStringLiteral("art"), art}});
        p.ejecuta(QStringLiteral("insert into politicas_comis_ven_det (politica_comis_ven_det_id, politica_comis_ven_id,"
                                 " articulo_id, cliente_id, pctje_comis) values (:id, :pol, null, :cli, 4)"),
                  {{QStringLiteral("id"), p.nuevoId()}, {QStringLiteral("pol"), politica}, {QStringLiteral("cli"), cliente}});
        Captura& cap = p.abre(p.contexto(), cliente);
        // Opening with the customer brings in its salesperson.
        QCOMPARE(cap.encabezado().VendID, vendedor);
        cap.ValidaClave(kClave);
        QCOMPARE(cap.mDetalle().linea(0).Comision, comision);
    }

    // A loaded document's first term change is the load's own; later
    // changes to a longer term need the right.
    void permisoDePlazo_data()
    {
        // pregunta tells which of the two tries at the credit term is refused.
        QTest::addColumn<bool>("nuevo");
        QTest::addColumn<int>("pregunta");  // of the two changes, which one asks (0 none)
        QTest::newRow("documento nuevo: el primer cambio pregunta") << true << 1;
        QTest::newRow("documento cargado: pregunta el segundo") << false << 2;
    }
    void permisoDePlazo()
    {
        QFETCH(bool, nuevo);
        QFETCH(int, pregunta);
        CapturaPrueba p;
        p.articulo(Money::fromDouble(100), {}, kClave);
        // A pointer, because a loaded document is a different capture, returned by reabre().
        Captura* abierta = &p.abre();
        if (!nuevo) {
            // One unit and a save give a stored order, which is reopened by id and folio and then
            // put in edit.
            abierta->ValidaClave(kClave);
            abierta->ValidaCantidad(0, QStringLiteral("1"));
            QVERIFY(abierta->Guarda(false));
            abierta = &p.reabre(p.contexto(), abierta->encabezado().FolioInt, abierta->encabezado().vFolio);
            QVERIFY(abierta->pulsaEditar());
        }
        Captura& cap = *abierta;
        // The term-change right is removed from entry 30 only after opening, so opening and
        // loading still have it.
        p.sesion().AccesoModulos[30] = kTodosLosPermisos & ~Captura::kCambiarPlazo;
        QCOMPARE(cap.encabezado().PlazoCte, demo::condicionContado);
        p.mensajes.mostrados.clear();
        // Answers No to the question that the first change may ask.
        p.mensajes.responde({mb::IdNo});
        cap.CambiaPlazo(demo::condicionCredito30);
        // In a new document the change is refused and the term stays cash; in a loaded one it is
        // accepted as part of the load.
        const bool primeraAceptada = cap.encabezado().PlazoCte == demo::condicionCredito30;
        QCOMPARE(primeraAceptada, pregunta != 1);
        if (primeraAceptada)
            cap.CambiaPlazo(demo::condicionContado); // back to cash: fewer days, never asked
        // The next try at the credit term is refused in both rows, with the permission message.
        p.mensajes.responde({mb::IdNo});
        cap.CambiaPlazo(demo::condicionCredito30);
        QCOMPARE(cap.encabezado().PlazoCte, demo::condicionContado);
        QVERIFY(p.mensajes.textos().contains(QStringLiteral("No tiene permiso para modificar el plazo")));
    }

    // The customer's special price in force replaces the list price of a
    // discounted line when the customer is chosen again.
    void precioEspecialDelCliente_data()
    {
        // The special price's dates are relative to today: one range spans today and the other
        // ended yesterday.
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<double>("precio");
        const QDate hoy = QDate::currentDate();
        QTest::newRow("vigente") << hoy.addDays(-1) << hoy.addDays(1) << 70.0;
        QTest::newRow("vencido") << hoy.addDays(-10) << hoy.addDays(-1) << 100.0;
    }
    void precioEspecialDelCliente()
    {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(double, precio);
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(100), {}, kClave);
        // A 5% policy on the article gives the line a discount, and "PoliticasDesc" turns policies
        // on.
        p.erp().sinPoliticasDescuento();
        testsupport::ErpFixture::PoliticaDescuento pol;
        pol.articulo = art;
        pol.descuento = 5;
        p.erp().politicaDescuento(pol);
        // A special price of 70 for the test's own customer and the article, between the row's
        // dates.
        p.ejecuta(QStringLiteral("insert into PRECIOS_CLI_CLI (precio_cli_cli_id, cliente_id, articulo_id, precio,"
                                 " fecha_ini, fecha_fin) values (:id, :cli, :art, 70, :desde, :hasta)"),
                  {{QStringLiteral("id"), p.nuevoId()}, {QStringLiteral("cli"), p.cliente()},
                   {QStringLiteral("art"), art}, {QStringLiteral("desde"), desde}, {QStringLiteral("hasta"), hasta}});
        p.ajuste(QStringLiteral("PoliticasDesc"), QStringLiteral("S"));
        Captura& cap = p.abre();
        cap.ValidaClave(kClave);
        QCOMPARE(cap.mDetalle().linea(0).Descuento, 5.0);
        // Choosing the same customer again reprices the discounted line.
        cap.SeleccionaCliente(p.cliente());
        // Precio1 becomes 70 only while the special price is in force; otherwise it stays at the
        // list price of 100.
        QCOMPARE(d(cap.mDetalle().linea(0).Precio1), precio);
    }
};

// Runs the suite without a GUI application; the moc include below is needed for the Q_OBJECT class
// declared in this file.
QTEST_GUILESS_MAIN(TestCapturaPrecios)
#include "test_captura_precios.moc"
