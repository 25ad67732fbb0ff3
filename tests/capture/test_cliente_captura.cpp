// The customer of a document on the stand-in ERP: the status rules, the
// generic RFC, overdue credit and the credit limit, the customer cache.
#include "captura_prueba.h"

#include "comun/tabla_memoria.h"

#include <QtTest>

namespace demo = testsupport::demo;

// Data-driven Qt tests of how a capture window treats the customer of a document. Each test builds
// its own CapturaPrueba, creates a customer in the ERP fixture with one field varied, and sets
// ajustes and session rights before abre(). Answers for the ScriptedMensaje boxes are queued
// before the call that asks. The tests then check what SeleccionaCliente, opening with a customer,
// or Guarda leaves in the header and in the boxes shown. The cache test instead drives
// CargaClientes and NuevoDocumento and reads the customer table the window keeps.
class TestClienteCaptura : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a status letter with the "verificar cliente" setting and gives the expected
    // outcome. For example, B is refused with the baja notice only when verifying. C is accepted
    // either way but always shows the credit notice and forces a cash sale. V is refused only when
    // verifying, because the authorisation question is answered No.
    void estatus_data()
    {
        QTest::addColumn<QString>("estatus");
        QTest::addColumn<bool>("verifica");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<bool>("soloContado");
        // The C notice is expected whether or not verification is on, unlike the B and V texts,
        // which appear only in the verifying rows.
        const QString credito = QStringLiteral("El cliente está suspendido en crédito, solo se le puede vender de contado");
        const QString ventas = QStringLiteral("El cliente está suspendido en ventas.");
        QTest::newRow("A") << "A" << true << true << "" << false;
        QTest::newRow("B verificando") << "B" << true << false << "El cliente está dado de baja" << false;
        QTest::newRow("B sin verificar") << "B" << false << true << "" << false;
        QTest::newRow("C verificando") << "C" << true << true << credito << true;
        QTest::newRow("C sin verificar") << "C" << false << true << credito << true;
        QTest::newRow("V verificando, sin autorización") << "V" << true << false << ventas << false;
        QTest::newRow("V sin verificar") << "V" << false << true << "" << false;
    }
    void estatus()
    {
        QFETCH(QString, estatus);
        QFETCH(bool, verifica);
        QFETCH(bool, aceptado);
        QFETCH(QString, mensaje);
        QFETCH(bool, soloContado);
        CapturaPrueba p;
        // Takes the kClientesVencidos bit out of the session's rights, so every row runs as a user
        // without it and any authorisation depends on the queued answer.
        p.sesion().AccesoModulos[30] &= ~Captura::kClientesVencidos;
        testsupport::ErpFixture::Cliente c;
        c.estatus = estatus;
        // A credit condition is needed so that a C customer visibly switches the document to cash:
        // Dcontado set and DiasPlazo dropped to 0.
        c.condicion = demo::condicionCredito30;
        const int cliente = p.erp().cliente(c);
        p.ajuste(QStringLiteral("verificar cliente"), verifica ? QStringLiteral("S") : QStringLiteral("N"));
        Captura& cap = p.abre();
        p.mensajes.responde({mb::IdNo}); // another user's authorisation: no
        // A refused status leaves CveCte at 0, while a refused overdue check in creditoVencido
        // leaves -1, so the two refusal paths can be told apart.
        QCOMPARE(cap.SeleccionaCliente(cliente), aceptado);
        QCOMPARE(cap.encabezado().CveCte, aceptado ? cliente : 0);
        // Without a notice, the first box is the customer's address.
        QCOMPARE(p.mensajes.textos().value(0), mensaje.isEmpty() ? QStringLiteral("Calle de prueba 1") : mensaje);
        // Only the verifying V row shows its notice under the "Situación cliente" title. The other
        // rows do not check titles.
        if (estatus == QLatin1String("V") && verifica)
            QCOMPARE(p.mensajes.mostrados[0].titulo, QStringLiteral("Situación cliente"));
        QCOMPARE(cap.encabezado().SoloContado, soloContado);
        if (soloContado) {
            QVERIFY(cap.encabezado().Dcontado);
            QCOMPARE(cap.encabezado().DiasPlazo, 0);
        }
    }

    // A customer created with its RFC cleared is opened directly through abre(context, customer).
    // The header must carry the fixed generic RFC instead of an empty one.
    void rfcVacioEsGenerico()
    {
        CapturaPrueba p;
        testsupport::ErpFixture::Cliente c;
        c.rfc.clear();
        const int cliente = p.erp().cliente(c);
        Captura& cap = p.abre(p.contexto(), cliente);
        QCOMPARE(cap.encabezado().CveCte, cliente);
        QCOMPARE(cap.encabezado().RFC, QStringLiteral("XAXX010101000"));
    }

    // Overdue charges: the cashier is asked; No leaves the document without
    // customer. SYSDBA is never asked.
    void creditoVencido_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<bool>("pregunta");
        QTest::newRow("cajero") << "CAJERO1" << true;
        QTest::newRow("SYSDBA") << "SYSDBA" << false;
    }
    void creditoVencido()
    {
        QFETCH(QString, usuario);
        QFETCH(bool, pregunta);
        CapturaPrueba p;
        testsupport::ErpFixture::Cliente c;
        c.nombre = QStringLiteral("Constructora Morosa");
        c.condicion = demo::condicionCredito30;
        const int cliente = p.erp().cliente(c);
        // Books a charge dated 60 days back and due 30 days back, so it is already overdue on
        // whatever day the test runs.
        p.erp().cargo(cliente, Money::fromDouble(500), Money::fromDouble(80), QDate::currentDate().addDays(-60),
                      QDate::currentDate().addDays(-30));
        // Turns on the credit check that makes SeleccionaCliente look at overdue charges.
        p.ajuste(QStringLiteral("vercredito cliente"), QStringLiteral("S"));
        p.sesion().Usuario = usuario;
        Captura& cap = p.abre();
        p.mensajes.responde({mb::IdNo});
        // Selection succeeds only when no question is asked. The cashier's question gets the
        // queued No and is refused.
        QCOMPARE(cap.SeleccionaCliente(cliente), !pregunta);
        QCOMPARE(p.mensajes.textos().contains(QStringLiteral(
                     "El cliente Constructora Morosa tiene creditos vencidos.\r\r¿Desea autorizar al cliente? ")),
                 pregunta);
        QCOMPARE(cap.encabezado().CveCte, pregunta ? -1 : cliente);
    }

    // A credit sale above the customer's limit asks; Yes needs the right
    // (or another user's authorisation).
    void limiteDeCredito_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("conDerecho");
        QTest::addColumn<bool>("guardada");
        QTest::newRow("no") << int(mb::IdNo) << true << false;
        QTest::newRow("sí, con el derecho") << int(mb::IdYes) << true << true;
        QTest::newRow("sí, sin el derecho ni autorización") << int(mb::IdYes) << false << false;
    }
    void limiteDeCredito()
    {
        QFETCH(int, respuesta);
        QFETCH(bool, conDerecho);
        QFETCH(bool, guardada);
        CapturaPrueba p;
        // The article costs 100, so the two units captured below make 200, above the limit of 150
        // set on the customer. This matches the amounts in the expected warning.
        p.articulo(Money::fromDouble(100), Money::fromDouble(100), kClave);
        testsupport::ErpFixture::Cliente c;
        c.nombre = QStringLiteral("Taller Límite");
        c.condicion = demo::condicionCredito30;
        c.limiteCredito = Money::fromDouble(150);
        const int cliente = p.erp().cliente(c);
        p.ajuste(QStringLiteral("vercredito cliente"), QStringLiteral("S"));
        p.sesion().Usuario = QStringLiteral("CAJERO1");
        if (!conDerecho)
            p.sesion().AccesoModulos[30] &= ~Captura::kClientesVencidos;
        Captura& cap = p.abre(p.contexto(), cliente);
        cap.ValidaClave(kClave);
        cap.ValidaCantidad(0, QStringLiteral("2"));
        // Clears the boxes from opening and capture, so index 0 below is the limit warning raised
        // by Guarda.
        p.mensajes.mostrados.clear();
        // The first answer goes to the limit question. The extra No covers the authorisation
        // request that follows a Yes without the right.
        p.mensajes.responde({respuesta, mb::IdNo});
        QCOMPARE(cap.Guarda(false), guardada);
        QCOMPARE(p.mensajes.mostrados.value(0).titulo, QStringLiteral("Advertencia"));
        QCOMPARE(p.mensajes.mostrados.value(0).texto,
                 QStringLiteral("El cliente Taller Límite ha superado su límite de crédito.\rEl importe es:  $200.00"
                                " Limite de credito:  $150.00\r\r¿Desea autorizar al cliente? "));
    }

    // With a salesperson per document, a new document asks for one.
    void vendedorPorDocumento()
    {
        CapturaPrueba p;
        p.ajuste(QStringLiteral("vendedor_x_docto"), QStringLiteral("S"));
        Captura& cap = p.abre();
        int pedidos = 0;
        // Replaces the salesperson chooser with a counter, so the test sees how often it is
        // requested without any window.
        cap.EligeVendedor = [&] { ++pedidos; };
        cap.NuevoDocumento(true);
        QCOMPARE(pedidos, 1);
        // With false, no salesperson is requested. The count stays at 1 and VendID stays 0, since
        // the hook picks nobody.
        cap.NuevoDocumento(false); // a reopened order that is gone: no question
        QCOMPARE(pedidos, 1);
        QCOMPARE(cap.encabezado().VendID, 0);
    }

    // The cache is read by the first search; customers changed later in the
    // ERP come in at the next new document.
    void cacheDeClientes()
    {
        CapturaPrueba p;
        Captura& cap = p.abre();
        // Opening does not read customers. The table stays empty until the first search or an
        // explicit CargaClientes.
        QVERIFY(!cap.clientesCargados());
        int avisos = 0;
        cap.CargaClientes([&](int) { ++avisos; });
        const int antes = cap.mClientes().numeroRegistros();
        QVERIFY(antes > 0);
        // One progress call is expected per full 265 records, by integer division. For example,
        // 600 customers give 2 calls and 200 give none.
        QCOMPARE(avisos, antes / 265);
        testsupport::ErpFixture::Cliente c;
        c.nombre = QStringLiteral("Cliente Recién Dado de Alta");
        const int nuevo = p.erp().cliente(c);
        // Renames the fixture's own customer and stamps its modification one minute ahead, so it
        // counts as changed after the load.
        p.ejecuta(QStringLiteral("update clientes set nombre = 'Ferretería La Prueba Renombrada',"
                                 " fecha_hora_ult_modif = dateadd(1 minute to current_timestamp) where cliente_id = :id"),
                  {{"id", p.cliente()}});
        // The newly created customer gets the same forward stamp, so both rows fall inside the
        // next refresh.
        p.ejecuta(QStringLiteral("update clientes set fecha_hora_ult_modif = dateadd(1 minute to current_timestamp)"
                                 " where cliente_id = :id"),
                  {{"id", nuevo}});
        // Commits so the window's own connection sees the changes before the refresh.
        p.confirma();
        cap.NuevoDocumento(true);
        // Only one row is added: the renamed customer replaces its old row, and the new one is
        // appended.
        QCOMPARE(cap.mClientes().numeroRegistros(), antes + 1);
        QStringList nombres;
        for (int r = 0; r < cap.mClientes().numeroRegistros(); ++r)
            nombres << cap.mClientes().textoRegistro(r, 2);
        QVERIFY(nombres.contains(QStringLiteral("Cliente Recién Dado de Alta")));
        QVERIFY(nombres.contains(QStringLiteral("Ferretería La Prueba Renombrada")));
        // The old name must be gone, which shows the changed row was updated in place rather than
        // added twice.
        QVERIFY(!nombres.contains(QStringLiteral("Ferretería La Prueba")));
    }
};

QTEST_GUILESS_MAIN(TestClienteCaptura)
#include "test_cliente_captura.moc"
