// quilvas-demo --listo leaves an ERP on which a cashier logs in and
// captures: the system installed, the settings capture reads, every demo
// user logging in with a valid register, cashier, branch and warehouse and
// the rights the demo gives them, and orders saved by the capture, some of
// them since turned into sales.
#include "demo_tool.h"

#include "app/inicio_sesion.h"
#include "capture/ajustes_captura.h"
#include "comun/clave_serie.h"
#include "comun/texto.h"
#include "db/query.h"
#include "printing/error_reporte.h"
#include "printing/pdf_documento.h"
#include "printing/pdf_leido.h"
#include "shell/esquema.h"
#include "shell/formatos_instalados.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"

#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>
#include <optional>

// QtTest case that runs the demo tool once with --listo and then checks what it left through a
// Sesion opened on the databases it created. QtTest runs the private slots in declaration order,
// and all of them share m_sesion and the working folder set in initTestCase.
class TestDemoListo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The working folder before the test, so that cleanupTestCase can put it back after the slots
    // have moved it into temporary folders.
    QString m_antes;
    // Created in initTestCase only after the tool exits with code 0, so every helper below depends
    // on that slot having got that far.
    std::unique_ptr<Sesion> m_sesion;

    // Dereferences without a check, so it is valid only after initTestCase has created the
    // session.
    Sesion& s() { return *m_sesion; }

    // Runs a one-value query through a new query object from creaQuery(true), so the helpers never
    // share query state with a loop still open on another query.
    QVariant scalar(const QString& sql, const QVariantHash& params = {})
    {
        return s().creaQuery(true)->scalar(sql, params);
    }

    // For counts, where an empty result read through QVariant::toInt becomes 0.
    int cuenta(const QString& sql, const QVariantHash& params = {}) { return scalar(sql, params).toInt(); }

    // Reads the price-list id stored under the given registry key, then the name of that list in
    // precios_empresa.
    QString nombreLista(const QString& clave)
    {
        return scalar(QStringLiteral("select nombre from precios_empresa where precio_empresa_id = :id"),
                      {{QStringLiteral("id"), s().registro().lee(clave).toInt()}})
            .toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The user records are used only where no Ordenes.ini replaces them.
        m_antes = QDir::currentPath();
        // The tool reads Ordenes.ini from the working folder, as the refusal test below shows, so
        // the run happens inside the empty temporary folder.
        QDir::setCurrent(m_dir.path());
        const QString folder = m_dir.filePath(QStringLiteral("demo"));
        // The demo goes into demo/ under the temporary folder, with 40 articles and 15 customers.
        // The application-data folder is given separately so the run writes nothing outside m_dir.
        const DemoToolRun run = runDemoTool({folder, QStringLiteral("--listo"), QStringLiteral("--articulos"),
                                             QStringLiteral("40"), QStringLiteral("--clientes"), QStringLiteral("15"),
                                             QStringLiteral("--ordenes"), QStringLiteral("3")},
                                            m_dir.filePath(QStringLiteral("appdata")));
        // On failure the tool's error output becomes the test message, and QtTest then runs none
        // of the test slots.
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

        m_sesion = std::make_unique<Sesion>();
        // Builds the connection parameters for one database file under the demo folder. All three
        // files use the same user and password.
        const auto params = [&](const QString& archivo) {
            db::ConnectionParams p;
            p.database = folder + QLatin1Char('/') + archivo;
            p.user = QStringLiteral("SYSDBA");
            p.password = QStringLiteral("masterkey");
            return p;
        };
        // Parameters are set on each of the three connections (configuration, metadata and company
        // database) before any of them connects.
        s().fbConfig.setParams(params(QStringLiteral("System/Config.fdb")));
        s().fbMetadatos.setParams(params(QStringLiteral("System/Metadatos.fdb")));
        s().fbDatabase.setParams(params(QStringLiteral("DEMO.fdb")));
        s().fbConfig.connect();
        s().fbMetadatos.connect();
        s().fbDatabase.connect();
        s().Usuario = QStringLiteral("SYSDBA");
    }

    void cleanupTestCase()
    {
        // The session is released before the folder is restored. m_dir itself, with everything the
        // tool created, is removed when the test object is destroyed.
        m_sesion.reset();
        QDir::setCurrent(m_antes);
    }

    // Ordenes.ini in the working folder would replace the users' records:
    // refused before anything is created.
    void refusedWhereOrdenesIniWouldReplaceTheUsers()
    {
        QTemporaryDir estacion;
        QFile ini(estacion.filePath(QStringLiteral("Ordenes.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Any section in the file is enough to make it present; the value written is only there so
        // the file is not empty.
        ini.write("[OrdenVta]\ncaja=2\n");
        ini.close();
        // The tool looks in the working folder, so the station folder that holds Ordenes.ini has
        // to be current during the run.
        QDir::setCurrent(estacion.path());
        const DemoToolRun run = runDemoTool({estacion.filePath(QStringLiteral("demo")), QStringLiteral("--listo")},
                                            estacion.filePath(QStringLiteral("appdata")));
        // The folder is restored before any check, because a failing QVERIFY returns at once and
        // would otherwise leave the working folder inside estacion, which is deleted when the slot
        // ends.
        QDir::setCurrent(m_dir.path());
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.contains(QStringLiteral("Ordenes.ini")), qPrintable(run.errors));
        // Neither the demo folder nor the application-data folder exists, which shows the refusal
        // came before anything was written.
        QVERIFY(!QFileInfo::exists(estacion.filePath(QStringLiteral("demo"))));
        QVERIFY(!QFileInfo::exists(estacion.filePath(QStringLiteral("appdata"))));
    }

    void schemaIsCurrent() { QCOMPARE(EstadoBaseDatos(s()), EstadoEsquema::Actual); }

    // The print window offers the formats the installation brings and the demo's invoice.
    void formatsInFormas()
    {
        // IniciaConfig and DeshaceConfig bracket the use of qConfig. The same pairing appears in
        // the printing test below.
        s().IniciaConfig();
        db::Query& q = s().qConfig();
        const int carpeta = CarpetaFormas(q);
        // Ordered by name, so the expected list is in alphabetical order, and any extra or missing
        // format fails the comparison.
        q.prepare(QStringLiteral("select name from rb_item where folder_id = :f order by name"));
        q.setParam(QStringLiteral("f"), carpeta);
        q.execute();
        QStringList nombres;
        while (q.next())
            nombres << q.string(0);
        q.close();
        s().DeshaceConfig();
        QCOMPARE(nombres, (QStringList{QStringLiteral("Cotización"), QStringLiteral("Factura electrónica"),
                                       QStringLiteral("Orden de venta"), QStringLiteral("Ticket 80 mm")}));
    }

    void captureFindsItsSettings()
    {
        const AjustesCaptura a = leeAjustesCaptura(s().registro(), false);
        QVERIFY(a.PrecSp);
        QVERIFY(a.Combos);
        QVERIFY(a.precioCapturaConIva);
        // The tool is expected to switch on precios with SP, combos and capture prices with IVA,
        // and to use the general-public customer as the default customer.
        QVERIFY(!a.Agrupa); // excluded by combos
        QCOMPARE(scalar(QStringLiteral("select nombre from clientes where cliente_id = :id"),
                        {{QStringLiteral("id"), a.CteID}})
                     .toString(),
                 QStringLiteral("Público en General"));
        // The key proposed for a new customer is free.
        QVERIFY(!a.SerieCliente.isEmpty());
        // The key is built by RellenaClave from the proposed series with length 6. It must match
        // no existing customer key, otherwise the first customer created at the counter would
        // collide.
        QCOMPARE(scalar(QStringLiteral("select count(*) from claves_clientes where clave_cliente = :c"),
                        {{QStringLiteral("c"), RellenaClave(a.SerieCliente, 6)}})
                     .toInt(),
                 0);
        // Registry keys precio1 and precio2 hold price-list ids; nombreLista turns them into
        // names.
        QCOMPARE(nombreLista(QStringLiteral("precio1")), QStringLiteral("Precio de lista"));
        QCOMPARE(nombreLista(QStringLiteral("precio2")), QStringLiteral("Crédito"));
    }

    // What the price choice list offers, in its order: every list but the minimum price.
    void priceListsShownWhileCapturing()
    {
        // Keyed by the display order read from the registry, so values() returns the names by
        // ascending order. Two lists with the same order would leave one entry and make the
        // comparison fail.
        QMap<int, QString> mostradas;
        auto q = s().creaQuery(true);
        // All ids are collected before the registry is read, so the loop below never interleaves
        // registry reads with this open query.
        q->exec(QStringLiteral("select precio_empresa_id from precios_empresa"));
        QList<int> listas;
        while (q->next())
            listas << q->toInt(0);
        for (int id : listas) {
            // The registry folder for each list is named after its id, for example Precio_3 for id
            // 3.
            const QString carpeta = QStringLiteral("Precio_") + QString::number(id);
            const auto valor = [&](const QString& nombre) {
                QString v;
                s().registro().ValorRegistro(QStringLiteral("OrdenesPV"), carpeta, QString(), nombre, v, true);
                return v;
            };
            // Only lists whose incluir value is exactly "S" are shown. The minimum-price list is
            // missing from the expected result because its value is not "S".
            if (valor(QStringLiteral("incluir")) == QLatin1String("S"))
                mostradas.insert(valor(QStringLiteral("orden")).toInt(), valor(QStringLiteral("nombre_mostrar")));
        }
        QCOMPARE(mostradas.values(), (QStringList{QStringLiteral("Precio de lista"), QStringLiteral("Mayoreo"),
                                                  QStringLiteral("Distribuidor"), QStringLiteral("Crédito")}));
    }

    // Each user logs in with a record whose four values the configuration
    // window would accept, and the rights the demo gives them. Module
    // numbers: 2 permissions, 9 articles, 10 configuration, 20 cascading
    // prices, 30 orders, 31 quotes.
    void userLogsInReadyToCapture_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QList<int>>("abre");
        QTest::addColumn<QList<int>>("noAbre");
        QTest::addColumn<bool>("cambiaPrecios");
        // SYSDBA opens every module checked. CAJERO1 lacks 2 and 10 but may change prices.
        // VENDEDOR1 lacks only 2 and may not change prices.
        QTest::newRow("SYSDBA") << QStringLiteral("SYSDBA") << QList<int>{2, 9, 10, 20, 30, 31} << QList<int>{} << true;
        QTest::newRow("CAJERO1") << QStringLiteral("CAJERO1") << QList<int>{9, 20, 30, 31} << QList<int>{2, 10}
                                 << true;
        QTest::newRow("VENDEDOR1") << QStringLiteral("VENDEDOR1") << QList<int>{9, 10, 20, 30, 31} << QList<int>{2}
                                   << false;
    }

    void userLogsInReadyToCapture()
    {
        QFETCH(QString, usuario);
        QFETCH(QList<int>, abre);
        QFETCH(QList<int>, noAbre);
        QFETCH(bool, cambiaPrecios);
        // The user's record decides the register only when no Ordenes.ini is in use, so that is
        // confirmed first.
        QVERIFY(!usaOrdenesIni());
        // PreparaUsuario must report Listo before LeeDatosUsuario fills Reg_Id and AccesoModulos
        // from that user.
        QCOMPARE(PreparaUsuario(s(), usuario), ResultadoAcceso::Listo);
        LeeDatosUsuario(s());
        QVERIFY(s().Reg_Id > 0);

        // AccesoModulos is indexed by module number, and any nonzero value means the module opens.
        for (int modulo : abre)
            QVERIFY2(s().AccesoModulos[size_t(modulo)] != 0, qPrintable(QString::number(modulo)));
        for (int modulo : noAbre)
            QVERIFY2(s().AccesoModulos[size_t(modulo)] == 0, qPrintable(QString::number(modulo)));
        // "Nuevo" in both lists; "Cambiar el precio" not for the salesperson.
        for (int lista : {30, 31}) {
            // Bit 2 and bit 8 of the order and quote entries are tested separately, so a user can
            // open a list without being allowed to change prices in it.
            QVERIFY(s().AccesoModulos[size_t(lista)] & 2);
            QCOMPARE(bool(s().AccesoModulos[size_t(lista)] & 8), cambiaPrecios);
        }

        // The four values are read the way the configuration window reads them, and the queries
        // below check each one against the tables.
        const ValoresUsuario v = leeValoresUsuario(s(), s().Usuario_Id, s().Usuario);
        // The register must have an order folio counter ('O') above zero, or saving an order would
        // have no folio to take.
        QVERIFY(scalar(QStringLiteral("select consecutivo from folios_cajas where caja_id = :caja and tipo_docto = 'O'"),
                       {{QStringLiteral("caja"), v.caja}})
                    .toInt()
                > 0);
        // The cashier must either be allowed to operate every register ('T') or be assigned to
        // this register. Because the row is matched by its id, the count is exactly 1 when valid
        // and 0 otherwise.
        QCOMPARE(scalar(QStringLiteral("select count(*) from cajeros c where c.cajero_id = :cajero and"
                                       " (c.operar_cajas = 'T' or exists (select 1 from cajas_cajeros j"
                                       "   where j.cajero_id = c.cajero_id and j.caja_id = :caja))"),
                        {{QStringLiteral("caja"), v.caja}, {QStringLiteral("cajero"), v.cajero}})
                     .toInt(),
                 1);
        // The warehouse must belong to the user's branch; a warehouse from another branch gives 0.
        QCOMPARE(scalar(QStringLiteral("select count(*) from almacenes a where a.almacen_id = :almacen"
                                       " and a.sucursal_id = :sucursal"),
                        {{QStringLiteral("almacen"), v.almacen}, {QStringLiteral("sucursal"), v.sucursal}})
                     .toInt(),
                 1);
    }

    // Pending orders were saved by the capture: each has its shadow row
    // with the header's date (backdated together) and a shadow line for
    // every ERP line, kits with their components included.
    void savedOrdersCarryTheirShadowRows()
    {
        // Pending means a shadow row with no destination sale yet.
        const QString pendientes = QStringLiteral(
            " from zrt_doctos_pv z join doctos_pv d on d.docto_pv_id = z.docto_pv_id"
            " where z.doctos_pv_id_dest is null");
        QVERIFY(cuenta(QStringLiteral("select count(*)") + pendientes) > 0);
        // Counts pending shadow rows without a matching pending order ('O', estatus 'P') carrying
        // the same folio; the count must be 0.
        QCOMPARE(cuenta(QStringLiteral("select count(*) from zrt_doctos_pv z where z.doctos_pv_id_dest is null and"
                                       " not exists (select 1 from doctos_pv d where d.docto_pv_id = z.docto_pv_id"
                                       "   and d.tipo_docto = 'O' and d.estatus = 'P' and d.folio = z.folio)")),
                 0);
        // Header and shadow dates must be identical, which is what moving both back in time
        // together leaves.
        QCOMPARE(cuenta(QStringLiteral("select count(*)") + pendientes + QStringLiteral(" and d.fecha <> z.fecha")), 0);
        // Shadow lines reuse the ERP line id as their own id, so every ERP line of a shadowed
        // document must find one. Converted orders no longer have ERP lines, so only pending ones
        // take part.
        QCOMPARE(cuenta(QStringLiteral("select count(*) from doctos_pv_det l join zrt_doctos_pv z"
                                       "   on z.docto_pv_id = l.docto_pv_id"
                                       " where not exists (select 1 from zrt_doctos_pv_det s"
                                       "   where s.zrt_docto_pv_det_id = l.docto_pv_det_id)")),
                 0);
        // At least one pending order has a component line (rol 'C'), that is, it was captured with
        // a kit.
        QVERIFY(cuenta(QStringLiteral("select count(*)") + pendientes
                       + QStringLiteral(" and exists (select 1 from zrt_doctos_pv_det s"
                                        "   where s.zrt_docto_pv_id = z.docto_pv_id and s.rol = 'C')"))
                > 0);
    }

    // Months of counter history up to today, at several registers by
    // several cashiers, with discounts and notes on some lines.
    void ordersSpreadOverMonthsRegistersAndCashiers()
    {
        // The history must begin more than 60 days back and end exactly today, with more than 30
        // distinct days in between.
        QVERIFY(scalar(QStringLiteral("select min(fecha) from zrt_doctos_pv")).toDate()
                < QDate::currentDate().addDays(-60));
        QCOMPARE(scalar(QStringLiteral("select max(fecha) from zrt_doctos_pv")).toDate(), QDate::currentDate());
        QVERIFY(cuenta(QStringLiteral("select count(distinct fecha) from zrt_doctos_pv")) > 30);
        const QString guardadas = QStringLiteral(" from doctos_pv d join zrt_doctos_pv z on z.docto_pv_id = d.docto_pv_id");
        // Both counts need more than one distinct value among captured documents: registers here,
        // cashiers in the next check.
        QVERIFY(cuenta(QStringLiteral("select count(distinct d.caja_id)") + guardadas) > 1);
        QVERIFY(cuenta(QStringLiteral("select count(distinct d.cajero_id)") + guardadas) > 1);
        QVERIFY(cuenta(QStringLiteral("select count(*) from zrt_doctos_pv_det where descuento > 0")) > 0);
        QVERIFY(cuenta(QStringLiteral("select count(*) from zrt_doctos_pv_det where notas <> ''")) > 0);
    }

    // Orders turned into sales the ERP's way: the order is gone, the sale
    // carries its lines and the link, and the trigger recorded the sale on
    // the shadow row. Exactly one of those sales is cancelled.
    void someOrdersBecameSalesOneCancelled()
    {
        // Joins each shadow row to the sale recorded on it; rows still pending drop out of the
        // join.
        const QString convertidas = QStringLiteral(
            " from zrt_doctos_pv z join doctos_pv v on v.docto_pv_id = z.doctos_pv_id_dest");
        QVERIFY(cuenta(QStringLiteral("select count(*)") + convertidas) > 1);
        // A converted row fails if its order row still exists, if its sale is missing, not 'V' or
        // dated before the order, or if no doctos_pv_ligas row links the order to the sale.
        QCOMPARE(cuenta(QStringLiteral("select count(*) from zrt_doctos_pv z where z.doctos_pv_id_dest is not null"
                                       " and (exists (select 1 from doctos_pv o where o.docto_pv_id = z.docto_pv_id)"
                                       "   or not exists (select 1 from doctos_pv v where v.docto_pv_id = z.doctos_pv_id_dest"
                                       "     and v.tipo_docto = 'V' and v.fecha >= z.fecha)"
                                       "   or not exists (select 1 from doctos_pv_ligas l"
                                       "     where l.docto_pv_fte_id = z.docto_pv_id"
                                       "       and l.docto_pv_dest_id = z.doctos_pv_id_dest))")),
                 0);
        // A sale must have exactly as many lines as the order's shadow, components included. For
        // example, a kit with three components recorded as four shadow lines needs four sale
        // lines.
        QCOMPARE(cuenta(QStringLiteral("select count(*)") + convertidas
                        + QStringLiteral(" where (select count(*) from doctos_pv_det l where l.docto_pv_id = v.docto_pv_id)"
                                         " <> (select count(*) from zrt_doctos_pv_det s"
                                         "     where s.zrt_docto_pv_id = z.docto_pv_id)")),
                 0);
        // Exactly one converted sale has estatus 'C'; every other one must be 'N'.
        QCOMPARE(cuenta(QStringLiteral("select count(*)") + convertidas + QStringLiteral(" where v.estatus = 'C'")), 1);
        QCOMPARE(cuenta(QStringLiteral("select count(*)") + convertidas + QStringLiteral(" where v.estatus not in ('C', 'N')")),
                 0);
    }

    // What the orders list reads when it shows the sales its orders became:
    // pending orders, served ones and the cancelled one.
    void ordersListShowsPendingServedAndCancelled()
    {
        // The list shows the sales only while the registry option "mostrar OV" is on.
        QVERIFY(s().registro().leeSN(QStringLiteral("mostrar OV")));
        QSet<QString> vistos;
        auto q = s().creaQuery(true);
        // The last year up to today with 'P'. Each row contributes its status followed by its
        // document type, so "PO" is a pending order, "NV" a sale and "CV" the cancelled sale. As a
        // set, repeats are ignored, but any other pair fails.
        q->exec(QStringLiteral("select estatus, tipo_docto from zrt_lee_ov(:ini, :fin, 'P')"),
                {{QStringLiteral("ini"), QDate::currentDate().addYears(-1)}, {QStringLiteral("fin"), QDate::currentDate()}});
        while (q->next())
            vistos << q->string(0) + q->string(1);
        QCOMPARE(vistos, (QSet<QString>{QStringLiteral("PO"), QStringLiteral("NV"), QStringLiteral("CV")}));
    }

    // Quotes saved by the capture over the last months and this week, some
    // with kits (the kit line followed by its components), and the older
    // ones partly turned into orders, which marked them served.
    void quotesSavedAndSomeServed()
    {
        const QDate hoy = QDate::currentDate();
        // More than 10 quotes with estatus 'A' and at least one with 'S'.
        QVERIFY(cuenta(QStringLiteral("select count(*) from zrt_ov_cotiza where estatus = 'A'")) > 10);
        QVERIFY(cuenta(QStringLiteral("select count(*) from zrt_ov_cotiza where estatus = 'S'")) > 0);
        QVERIFY(scalar(QStringLiteral("select min(fecha) from zrt_ov_cotiza")).toDate() < hoy.addDays(-60));
        // dayOfWeek runs from Monday = 1 to Sunday = 7, so modulo 7 gives the days back to the
        // last Sunday. A Wednesday (3) goes back 3 days, and a Sunday stays on today.
        QVERIFY(cuenta(QStringLiteral("select count(*) from zrt_ov_cotiza where fecha >= :domingo"),
                       {{QStringLiteral("domingo"), hoy.addDays(-(hoy.dayOfWeek() % 7))}})
                > 0);
        // Every quote header must have at least one line.
        QCOMPARE(cuenta(QStringLiteral("select count(*) from zrt_ov_cotiza c where not exists"
                                       " (select 1 from zrt_ov_cotiza_det d where d.folio = c.folio)")),
                 0);
        // A kit line (rol 'J') must be followed directly by a component at the next partida.
        QVERIFY(cuenta(QStringLiteral("select count(*) from zrt_ov_cotiza_det j where j.rol = 'J' and exists"
                                      " (select 1 from zrt_ov_cotiza_det k where k.folio = j.folio"
                                      "  and k.partida = j.partida + 1 and k.rol = 'C')"))
                > 0);
        // Each served quote gave one order, saved by the capture after the quote.
        QVERIFY(cuenta(QStringLiteral("select count(*) from zrt_doctos_pv z join zrt_ov_cotiza c"
                                      " on c.cliente_id = z.cliente_id and z.fecha > c.fecha where c.estatus = 'S'"))
                > 0);
    }

    // Every order and quote of the ready demo prints with each installed
    // format of its kind as quilvas-admin formato probar prints it, and the
    // page adds up: Subtotal + IVA = Total, an order's as its header has them.
    void everyDocumentPrintsWithEachInstalledFormat()
    {
        // Each installed format's template is read once, by name, from the forms folder. The
        // configuration connection is then released before the documents are read.
        s().IniciaConfig();
        const int carpeta = CarpetaFormas(s().qConfig());
        std::map<QString, QByteArray> plantillas;
        for (const FormatoInstalado& f : FormatosInstalados())
            plantillas[f.nombre] = s()
                                       .qConfig()
                                       .scalar(QStringLiteral("select template from rb_item where folder_id = :f and name = :n"),
                                               {{QStringLiteral("f"), carpeta}, {QStringLiteral("n"), f.nombre}})
                                       .toByteArray();
        s().DeshaceConfig();
        struct Caso {
            DocumentoImpreso documento;
            // Empty for quotes, whose amounts are checked only against each other.
            std::optional<Money> total; // an order's header
        };
        std::vector<Caso> casos;
        auto q = s().creaQuery(true);
        // The header total is importe_neto plus total_impuestos, later compared with the printed
        // Total.
        q->exec(QStringLiteral("select docto_pv_id, folio, importe_neto + total_impuestos from doctos_pv where tipo_docto = 'O'"));
        while (q->next())
            casos.push_back({{DocumentoImpreso::Tipo::Orden, q->toInt(0), QuitaCeros(q->string(1))}, q->toMoney(2)});
        q->exec(QStringLiteral("select folio from zrt_ov_cotiza"));
        // Quotes are identified by their folio, which also serves as their displayed number.
        while (q->next())
            casos.push_back({{DocumentoImpreso::Tipo::Cotizacion, q->toInt(0), QString::number(q->toInt(0))}, std::nullopt});
        q->close();
        // The three checks before ensure both kinds are present; this only requires the set to be
        // large.
        QVERIFY(casos.size() > 100);

        QTemporaryDir dir;
        // Every render overwrites the same file, which is read back before the next one.
        const QString archivo = dir.filePath(QStringLiteral("documento.pdf"));
        QStringList fallas;
        for (const Caso& c : casos) {
            const bool orden = c.documento.tipo == DocumentoImpreso::Tipo::Orden;
            // Each document prints with the format of its kind and with the ticket, which is why
            // the final message counts twice the number of cases.
            for (const QString& forma : {orden ? QStringLiteral("Orden de venta") : QStringLiteral("Cotización"),
                                        QStringLiteral("Ticket 80 mm")}) {
                const QString cual = forma + QLatin1Char(' ') + c.documento.foldoc + QStringLiteral(": ");
                try {
                    GuardaPdfDocumento(s(), forma, plantillas.at(forma), c.documento, archivo);
                } catch (const ErrorReporte& e) {
                    // A report error is recorded and the loop moves on, so one run lists every
                    // document that fails instead of stopping at the first.
                    fallas << cual + e.texto();
                    continue;
                }
                // Pages are joined so that amounts are found wherever they fall on the page.
                const QString texto = leePdf(archivo).paginas.join(QLatin1Char('\n'));
                const auto subtotal = importeImpreso(texto, QStringLiteral("Subtotal"));
                const auto iva = importeImpreso(texto, QStringLiteral("IVA"));
                const auto total = importeImpreso(texto, QStringLiteral("Total"));
                // A missing amount shows as "?" in the message.
                const auto cifra = [](const std::optional<Money>& m) { return m ? m->toString(2) : QStringLiteral("?"); };
                // Fails if any amount is missing or if subtotal plus IVA differs from Total. For
                // example, 100.00 + 16.00 must read 116.00, and an order must also print its
                // header total.
                if (!subtotal || !iva || !total || *subtotal + *iva != *total || (c.total && *c.total != *total))
                    fallas << cual + QStringLiteral("Subtotal %1 + IVA %2, Total %3 (encabezado %4)")
                                         .arg(cifra(subtotal), cifra(iva), cifra(total), cifra(c.total));
            }
        }
        // The message gives failures over renders, then one line per failure.
        QVERIFY2(fallas.isEmpty(), qPrintable(QStringLiteral("%1 de %2 documentos:\n").arg(fallas.size()).arg(casos.size() * 2)
                                              + fallas.join(QLatin1Char('\n'))));
    }
};

// QTEST_MAIN supplies main, creates the application object and runs the slots of this class.
QTEST_MAIN(TestDemoListo)
#include "test_demo_listo.moc"
