// The ERP procedures the system relies on, called as the system calls them,
// on a copy of the demo ERP. Each test works in its own transaction, rolled
// back afterwards.
#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/erp_fixture.h"
#include "support/test_databases.h"

#include <QtTest>

#include <memory>

using testsupport::ErpFixture;
namespace demo = testsupport::demo;

// Every slot shares one attachment to a copy of DEMO.fdb; the fixture and transaction are rebuilt
// for each test and torn down fixture first, because the fixture is built on both the attachment
// and the transaction.
class TestErpProcedimientos : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DatabaseFolder> m_folder;
    // Open from initTestCase to cleanupTestCase; released before m_folder, which holds the
    // database file.
    std::unique_ptr<db::Attachment> m_att;
    // Valid only between init and cleanup; destroying it without a commit undoes everything the
    // test wrote.
    std::unique_ptr<db::Transaction> m_tr;
    // Writes test rows through m_att and m_tr, so it must go before m_tr.
    std::unique_ptr<ErpFixture> m_erp;

    // A query in the current test's transaction; usable only inside a test slot.
    db::Query query() { return db::Query(*m_att, *m_tr); }

    // Runs GET_POLS_DSCTO_ART at the current time and returns the DESCUENTO of each row in the
    // order the procedure yields them, so callers check both which policies apply and their order;
    // an invalid QVariant as sucursal is sent as null.
    QList<double> politicas(int cliente, int articulo, const QDate& fecha, double unidades, const QVariant& sucursal)
    {
        db::Query q(*m_att, *m_tr);
        q.prepare(QStringLiteral("select * from GET_POLS_DSCTO_ART(:cli, :art, :fecha, current_time, :u, :suc)"));
        q.setParam(QStringLiteral("cli"), cliente);
        q.setParam(QStringLiteral("art"), articulo);
        q.setParam(QStringLiteral("fecha"), fecha);
        q.setParam(QStringLiteral("u"), unidades);
        q.setParam(QStringLiteral("suc"), sucursal);
        q.execute();
        QList<double> descuentos;
        while (q.next())
            descuentos << q.toDouble(QStringLiteral("DESCUENTO"));
        return descuentos;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_folder = std::make_unique<testsupport::DatabaseFolder>(false);
        m_folder->copyDemoErp();
        m_att = std::make_unique<db::Attachment>(m_folder->params(QStringLiteral("DEMO.fdb")));
        m_att->connect();
    }

    void init()
    {
        // A fresh transaction per test; the fixture below is created after it starts because it
        // writes through it.
        m_tr = std::make_unique<db::Transaction>(*m_att);
        m_tr->start();
        m_erp = std::make_unique<ErpFixture>(*m_att, *m_tr);
    }

    void cleanup()
    {
        // The fixture goes before the transaction it refers to; resetting the transaction then
        // rolls back every row the test added.
        m_erp.reset();
        m_tr.reset(); // rolls back
    }

    void cleanupTestCase()
    {
        // The attachment is closed before the folder holding DEMO.fdb is released.
        m_att.reset();
        m_folder.reset();
    }

    void precioPorListaYMoneda()
    {
        const int art = m_erp->articulo();
        // Prices for the article on two lists; the credit list gets none.
        m_erp->precio(art, demo::listaPrecioLista, Money::fromDouble(169.82));
        m_erp->precio(art, demo::listaMayoreo, Money::fromDouble(150.5));
        const struct {
            int lista;
            int moneda;
            double precio;
            const char* nombre;
        } casos[] = {
            {demo::listaPrecioLista, 1, 169.82, "Precio de lista"},
            {demo::listaMayoreo, 1, 150.5, "Mayoreo"},
            {demo::listaCredito, 1, 0, "Crédito"},        // the list has no price for it
            {demo::listaPrecioLista, 2, 10.0, "Precio de lista"}, // dollars at yesterday's 16.9820
        };
        // Prepared once and executed again for each case with new parameters.
        db::Query q = query();
        q.prepare(QStringLiteral("select PRECIO_UNITARIO, NOMBRE_PRECIO"
                                 " from GET_PRECIO_ART(:art, :lista, :moneda, current_date, null)"));
        for (const auto& c : casos) {
            q.setParam(QStringLiteral("art"), art);
            q.setParam(QStringLiteral("lista"), c.lista);
            q.setParam(QStringLiteral("moneda"), c.moneda);
            q.execute();
            QVERIFY2(q.next(), c.nombre);
            QCOMPARE(q.toMoney(0), Money::fromDouble(c.precio));
            // Compared trimmed, so trailing blanks in the returned name do not matter; fromUtf8 is
            // needed for the accented name.
            QCOMPARE(q.string(1).trimmed(), QString::fromUtf8(c.nombre));
            QVERIFY(!q.next());
        }
    }

    void politicasVigentes()
    {
        // Clears the demo's own policies, so only the thirteen below can show up.
        m_erp->sinPoliticasDescuento();
        const QDate hoy = QDate::currentDate();
        const int cliente = m_erp->cliente();
        const int otroCliente = m_erp->cliente({.nombre = QStringLiteral("Otro cliente")});
        const int art = m_erp->articulo({.linea = demo::lineaHerramientaElectrica});
        // Same line as art, so policy 4 appearing would mean an article policy matched by line
        // instead of by article.
        const int otroArt = m_erp->articulo({.linea = demo::lineaHerramientaElectrica});
        // Each policy has a distinct percentage, so the result tells which applied.
        m_erp->politicaDescuento({.cliente = cliente, .descuento = 1});
        m_erp->politicaDescuento({.cliente = otroCliente, .descuento = 2});
        m_erp->politicaDescuento({.articulo = art, .descuento = 3});
        m_erp->politicaDescuento({.articulo = otroArt, .descuento = 4});
        m_erp->politicaDescuento({.linea = demo::lineaHerramientaElectrica, .descuento = 5});
        m_erp->politicaDescuento({.linea = demo::lineaCemento, .descuento = 6});
        m_erp->politicaDescuento({.sucursal = demo::sucursalZapopan, .descuento = 7});
        // Needs at least 10 units; appears at 10 and not at 9.
        m_erp->politicaDescuento({.descuento = 8, .unidadesMinimas = 10});
        // Valid from yesterday through today, inclusive at both ends: present for yesterday and
        // today, absent tomorrow.
        m_erp->politicaDescuento({.descuento = 9, .desde = hoy.addDays(-1), .hasta = hoy});
        // Starts tomorrow, so only the "mañana" case sees it.
        m_erp->politicaDescuento({.descuento = 10, .desde = hoy.addDays(1)});
        // Ended yesterday, so only the "ayer" case sees it.
        m_erp->politicaDescuento({.descuento = 11, .hasta = hoy.addDays(-1)});
        m_erp->politicaDescuento({.descuento = 12, .habilitada = false});
        m_erp->politicaDescuento({.cliente = cliente, .descuento = 13, .exclusiva = true});

        const struct {
            const char* caso;
            QDate fecha;
            double unidades;
            QVariant sucursal;
            QList<double> esperados; // exclusive first, then in creation order
        } casos[] = {
            {"hoy, 1 unidad, sin sucursal", hoy, 1, QVariant(), {13, 1, 3, 5, 9}},
            {"sucursal Zapopan", hoy, 1, demo::sucursalZapopan, {13, 1, 3, 5, 7, 9}},
            {"otra sucursal", hoy, 1, demo::sucursalMatriz, {13, 1, 3, 5, 9}},
            {"9 unidades", hoy, 9, QVariant(), {13, 1, 3, 5, 9}},
            {"10 unidades", hoy, 10, QVariant(), {13, 1, 3, 5, 8, 9}},
            {"mañana", hoy.addDays(1), 1, QVariant(), {13, 1, 3, 5, 10}},
            {"ayer", hoy.addDays(-1), 1, QVariant(), {13, 1, 3, 5, 9, 11}},
        };
        for (const auto& c : casos)
            QVERIFY2(politicas(cliente, art, c.fecha, c.unidades, c.sucursal) == c.esperados, c.caso);
    }

    void politicaConListaYVolumen()
    {
        // Leaves just one policy, tied to the distributor list and to volume.
        m_erp->sinPoliticasDescuento();
        const int art = m_erp->articulo();
        m_erp->politicaDescuento({.lista = demo::listaDistribuidor, .descuento = 5, .tipo = QStringLiteral("V"),
                                  .unidadesMinimas = 20, .volumen = true});
        db::Query q = query();
        // Asks at exactly the 20-unit minimum for the public client, without the branch argument.
        q.exec(QStringLiteral("select PRECIO_EMPRESA_ID, DESCUENTO, ES_EXCLUSIVO, TIPO_DSCTO, DSCTO_VOL_APL"
                              " from GET_POLS_DSCTO_ART(:cli, :art, current_date, current_time, 20)"),
               {{QStringLiteral("cli"), m_erp->clientePublico()}, {QStringLiteral("art"), art}});
        QVERIFY(q.next());
        QCOMPARE(q.toInt(0), demo::listaDistribuidor);
        QCOMPARE(q.toDouble(1), 5.0);
        // Not created as exclusive, so ES_EXCLUSIVO comes back 'N'.
        QCOMPARE(q.string(2), QStringLiteral("N"));
        QCOMPARE(q.string(3), QStringLiteral("V"));
        QCOMPARE(q.value(4).toBool(), true);
        QVERIFY(!q.next());
    }

    void descuentoMaximo()
    {
        // Clears the demo's maximum-discount rows so the limits below are the only ones.
        m_erp->sinDescuentosMaximos();
        const int art = m_erp->articulo({.linea = demo::lineaHerramientaElectrica});
        const int otro = m_erp->articulo({.linea = demo::lineaHerramientaManual});
        db::Query q = query();
        q.prepare(QStringLiteral("execute procedure GET_DSCTO_MAX_ART :art, current_date, :suc"));
        // Re-executes the prepared call; -1 when no row comes back, so a missing row fails the
        // comparison instead of reading a stale value.
        const auto maximo = [&](int articulo, const QVariant& sucursal) {
            q.setParam(QStringLiteral("art"), articulo);
            q.setParam(QStringLiteral("suc"), sucursal);
            q.execute();
            return q.next() ? q.toDouble(0) : -1;
        };
        // With no limit rows at all the maximum is 100.
        QCOMPARE(maximo(art, QVariant()), 100.0); // nothing limits it
        m_erp->descuentoMaximo({.maximo = 30});
        // The expired 5 must be ignored, so the general 30 is the maximum.
        m_erp->descuentoMaximo({.maximo = 5, .hasta = QDate::currentDate().addDays(-1)}); // expired
        QCOMPARE(maximo(art, QVariant()), 30.0);
        m_erp->descuentoMaximo({.linea = demo::lineaHerramientaElectrica, .maximo = 15});
        // A line limit of 15 applies to art's line only; otro, on another line, stays at 30.
        QCOMPARE(maximo(art, QVariant()), 15.0);
        QCOMPARE(maximo(otro, QVariant()), 30.0);
        m_erp->descuentoMaximo({.sucursal = demo::sucursalZapopan, .maximo = 12});
        // The branch limit of 12 applies only when asked for Zapopan.
        QCOMPARE(maximo(otro, demo::sucursalZapopan), 12.0);
        QCOMPARE(maximo(otro, demo::sucursalMatriz), 30.0);
        m_erp->descuentoMaximo({.nombre = QStringLiteral("Tope del artículo"), .articulo = art, .maximo = 20});
        QCOMPARE(maximo(art, demo::sucursalZapopan), 20.0); // the article's own beats line and branch
        // The second output column names the limit that was chosen, read from the same row.
        QCOMPARE(q.string(1).trimmed(), QStringLiteral("Tope del artículo"));
    }

    void existenciaYCosto()
    {
        const int art = m_erp->articulo();
        const QDate hoy = QDate::currentDate();
        // General warehouse: +10 at 5, +10 at 7, -5 at 6 and, three days ahead, +100 at 6; Bodega:
        // +4 at 6.
        m_erp->movimiento(art, demo::almacenGeneral, 10, Money::fromDouble(5), hoy.addDays(-10));
        m_erp->movimiento(art, demo::almacenGeneral, 10, Money::fromDouble(7), hoy.addDays(-5));
        m_erp->movimiento(art, demo::almacenGeneral, -5, Money::fromDouble(6), hoy.addDays(-1));
        m_erp->movimiento(art, demo::almacenBodega, 4, Money::fromDouble(6), hoy.addDays(-1));
        m_erp->movimiento(art, demo::almacenGeneral, 100, Money::fromDouble(6), hoy.addDays(3));
        const struct {
            const char* caso;
            QVariant almacen;
            QString corte;
            double existencia;
            double costo;
        } casos[] = {
            {"hasta hoy", demo::almacenGeneral, hoy.toString(QStringLiteral("MM-dd-yyyy")), 15, 90},
            {"sin fecha límite", demo::almacenGeneral, QStringLiteral("12-31-9999"), 115, 690},
            {"antes de la salida", demo::almacenGeneral, hoy.addDays(-2).toString(QStringLiteral("MM-dd-yyyy")), 20,
             120},
            {"otro almacén", demo::almacenBodega, QStringLiteral("12-31-9999"), 4, 24},
            {"almacén sin movimientos", demo::almacenZapopan, QStringLiteral("12-31-9999"), 0, 0},
            {"todos los almacenes", QVariant(), hoy.toString(QStringLiteral("MM-dd-yyyy")), 19, 114},
        };
        db::Query q = query();
        q.prepare(QStringLiteral("execute procedure CALC_EXIS_ARTALM :art, :alm, :corte"));
        for (const auto& c : casos) {
            q.setParam(QStringLiteral("art"), art);
            q.setParam(QStringLiteral("alm"), c.almacen);
            // The cut date goes as a MM-dd-yyyy string, the format given in the cases.
            q.setParam(QStringLiteral("corte"), c.corte);
            q.execute();
            QVERIFY2(q.next(), c.caso);
            // Exact comparison works because every expected quantity is a whole number.
            QVERIFY2(q.toDouble(0) == c.existencia, c.caso);
            QVERIFY2(q.toMoney(1) == Money::fromDouble(c.costo), c.caso);
        }
    }

    void cargosAbiertosDelCliente()
    {
        const QDate hoy = QDate::currentDate();
        const int cli = m_erp->cliente({.condicion = demo::condicionCredito30});
        // Charge of 1000 plus 160 = 1160, due ten days ago; the 500 payment leaves 660.
        const int vencido = m_erp->cargo(cli, Money::fromDouble(1000), Money::fromDouble(160), hoy.addDays(-40),
                                         hoy.addDays(-10));
        m_erp->abono(vencido, Money::fromDouble(500), hoy.addDays(-3));
        // 200 plus 32 = 232, paid in full by the 232 payment, so it is not open.
        const int pagado = m_erp->cargo(cli, Money::fromDouble(200), Money::fromDouble(32), hoy.addDays(-60),
                                        hoy.addDays(-30));
        m_erp->abono(pagado, Money::fromDouble(232), hoy.addDays(-35));
        // 300 plus 48 = 348, due in 28 days, with no payment.
        const int porVencer = m_erp->cargo(cli, Money::fromDouble(300), Money::fromDouble(48), hoy.addDays(-2),
                                           hoy.addDays(28));
        // A charge for another client, which must not appear in either result.
        m_erp->cargo(m_erp->cliente(), Money::fromDouble(999), Money(), hoy.addDays(-90), hoy.addDays(-60));

        // Called as the capture window calls it; the fifth column is the days
        // overdue, the seventh the balance.
        db::Query q = query();
        q.exec(QStringLiteral("SELECT * FROM cargos_cliente( :id, current_date, current_date, 'N', 'N' ) "),
               {{QStringLiteral("id"), cli}});
        // Keyed by the first column, the charge id, so rows can be checked without depending on
        // their order.
        QHash<int, QPair<int, Money>> filas;
        while (q.next())
            filas.insert(q.toInt(0), {q.toInt(4), q.toMoney(6)});
        // Only the overdue and the not-yet-due charges are open; days overdue are 10 and -28, the
        // latter negative because the due date is ahead.
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas.value(vencido), qMakePair(10, Money::fromDouble(660)));
        QCOMPARE(filas.value(porVencer), qMakePair(-28, Money::fromDouble(348)));

        // With the last two arguments set to 'S' the result holds the two charges whose due dates
        // are past, paid or not, and not the one due in 28 days.
        q.exec(QStringLiteral("SELECT * FROM cargos_cliente( :id, current_date, current_date, 'S', 'S' ) "),
               {{QStringLiteral("id"), cli}});
        QSet<int> vencidos;
        while (q.next())
            vencidos << q.toInt(0);
        QCOMPARE(vencidos, (QSet<int>{vencido, pagado}));
    }

    void totalesDelDocumentoDesdeSusLineas_data()
    {
        // Both rows expect the same totals, so the 'S' or 'N' passed as :iva must not change them
        // for this document.
        QTest::addColumn<QString>("preciosConImpuesto");
        QTest::newRow("precios sin impuesto") << QStringLiteral("N");
        QTest::newRow("precios con impuesto") << QStringLiteral("S");
    }

    void totalesDelDocumentoDesdeSusLineas()
    {
        QFETCH(QString, preciosConImpuesto);
        const int conIva = m_erp->articulo();
        const int otroConIva = m_erp->articulo();
        // This article uses the demo's 0 % tax, so its line adds no tax.
        const int sinIva = m_erp->articulo({.impuesto = demo::impuestoIva0});
        const int componente = m_erp->articulo();
        const int doc = m_erp->documentoPv({});
        const int l1 = m_erp->lineaPv(doc, conIva, 2, Money::fromDouble(100));
        const int l2 = m_erp->lineaPv(doc, otroConIva, 3, Money::fromDouble(33.33), 10);
        const int l3 = m_erp->lineaPv(doc, sinIva, 1, Money::fromDouble(50));
        // A component line ('C'); the totals below leave out its 5 × 10 = 50.
        m_erp->lineaPv(doc, componente, 5, Money::fromDouble(10), 0, {}, QStringLiteral("C"));
        // What the capture writes before asking the ERP: amounts it does not keep.
        db::Query q = query();
        // Sets stale amounts of 1 first, so the checks can tell whether the procedure wrote its
        // totals back.
        q.exec(QStringLiteral("update doctos_pv set importe_neto = 1, total_impuestos = 1 where docto_pv_id = :id"),
               {{QStringLiteral("id"), doc}});

        // Only calculating writes nothing.
        q.exec(QStringLiteral("SELECT * FROM CALC_TOTALES_DOCTO_PV(:id , 'S' , :iva , :proc )"),
               {{QStringLiteral("id"), doc}, {QStringLiteral("iva"), preciosConImpuesto}, {QStringLiteral("proc"), 7}});
        QVERIFY(q.next());
        // Net 200 + 89.99 + 50 = 339.99; tax 46.40 is 289.99 × 0.16 rounded to cents, 50 adds
        // none; total 339.99 + 46.40 = 386.39.
        QCOMPARE(q.toMoney(QStringLiteral("IMPORTE_NETO")), Money::fromDouble(339.99));
        QCOMPARE(q.toMoney(QStringLiteral("TOTAL_IMPUESTOS")), Money::fromDouble(46.40));
        QCOMPARE(q.toMoney(QStringLiteral("TOTAL")), Money::fromDouble(386.39));
        // The header still holds the stale 1, so the call with 'S' returned totals without storing
        // them.
        QCOMPARE(q.scalar(QStringLiteral("select importe_neto from doctos_pv where docto_pv_id = :id"),
                          {{QStringLiteral("id"), doc}})
                     .value<Money>(),
                 Money::fromDouble(1));

        // The same call with 'N' stores the totals in the document header.
        q.exec(QStringLiteral("SELECT * FROM CALC_TOTALES_DOCTO_PV(:id , 'N' , :iva , :proc )"),
               {{QStringLiteral("id"), doc}, {QStringLiteral("iva"), preciosConImpuesto}, {QStringLiteral("proc"), 7}});
        QVERIFY(q.next());
        q.exec(QStringLiteral("select importe_neto, total_impuestos from doctos_pv where docto_pv_id = :id"),
               {{QStringLiteral("id"), doc}});
        QVERIFY(q.next());
        QCOMPARE(q.toMoney(0), Money::fromDouble(339.99));
        QCOMPARE(q.toMoney(1), Money::fromDouble(46.40));
        const struct {
            int linea;
            double neto;
        } lineas[] = {{l1, 200.00}, {l2, 89.99}, {l3, 50.00}};
        // The 'N' call also stores each line's net amount; the component line is not checked.
        q.prepare(QStringLiteral("select precio_total_neto from doctos_pv_det where docto_pv_det_id = :id"));
        for (const auto& l : lineas) {
            q.setParam(QStringLiteral("id"), l.linea);
            q.execute();
            QVERIFY(q.next());
            QCOMPARE(q.toMoney(0), Money::fromDouble(l.neto));
        }
    }

    void comisionesYPrecioDelCliente()
    {
        // Salesperson 2 has the per-article policy of the demo: 4 % on power
        // tools, 1.5 % otherwise; salesperson 1 the general 2 %; 5 none.
        const int taladro = m_erp->articulo({.linea = demo::lineaHerramientaElectrica});
        const int martillo = m_erp->articulo({.linea = demo::lineaHerramientaManual});
        db::Query q = query();
        // Runs either procedure with the salesperson and the article or client id; -1 when no row
        // comes back.
        const auto comision = [&](const QString& sql, int vendedor, int otro) {
            q.exec(sql, {{QStringLiteral("v"), vendedor}, {QStringLiteral("o"), otro}});
            return q.next() ? q.toDouble(0) : -1;
        };
        const QString porArticulo = QStringLiteral("execute procedure GET_COMIS_VEN_ART :v, :o");
        const QString porCliente = QStringLiteral("execute procedure get_comis_ven_cli(:v , :o)");
        QCOMPARE(comision(porArticulo, 2, taladro), 4.0);
        QCOMPARE(comision(porArticulo, 2, martillo), 1.5);
        QCOMPARE(comision(porArticulo, 5, martillo), 0.0);
        // The per-client procedure gives the general 2 % for salesperson 1 with the public client.
        QCOMPARE(comision(porCliente, 1, m_erp->clientePublico()), 2.0);

        m_erp->precio(martillo, demo::listaPrecioLista, Money::fromDouble(120));
        m_erp->precio(martillo, demo::listaDistribuidor, Money::fromDouble(95));
        const int comun = m_erp->cliente();
        // Client type 3 is the kind this test expects to price from the distributor list.
        const int distribuidor = m_erp->cliente({.tipo = 3});
        const int especial = m_erp->cliente();
        // A client-specific price, with its id drawn from the ID_CATALOGOS generator.
        q.exec(QStringLiteral("insert into PRECIOS_CLI_CLI (precio_cli_cli_id, cliente_id, articulo_id, precio)"
                              " values (gen_id(ID_CATALOGOS, 1), :c, :a, 88.5)"),
               {{QStringLiteral("c"), especial}, {QStringLiteral("a"), martillo}});
        const struct {
            int cliente;
            double precio;
        } casos[] = {{comun, 120}, {distribuidor, 95}, {especial, 88.5}};
        for (const auto& c : casos) {
            // Currency 1 and today's date; the first output column is the price.
            q.exec(QStringLiteral("  execute procedure  GET_PRECIO_ARTCLI_MON(:Cliente,:Articulo,current_date,1)"),
                   {{QStringLiteral("Cliente"), c.cliente}, {QStringLiteral("Articulo"), martillo}});
            QVERIFY(q.next());
            QCOMPARE(q.toMoney(0), Money::fromDouble(c.precio));
        }
    }
};

QTEST_GUILESS_MAIN(TestErpProcedimientos)
#include "test_erp_procedimientos.moc"
