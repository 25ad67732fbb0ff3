// The demo ERP as the system meets it: what the tool builds, the ERP's
// contract queries on it, and the tool's refusal to overwrite a folder.
#include "demo_tool.h"

#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/conexiones_erp.h"
#include "support/erp_fixture.h"
#include "support/test_databases.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Each slot either starts quilvas-demo in a child process or opens the demo copied into a scratch
// folder. buildsACompanyAndRegistersTheConnection sets two environment variables in this process,
// and they stay set for the slots declared after it.
class TestDemoErp : public QObject {
    Q_OBJECT

    static void write(const QString& path, const QByteArray& content)
    {
        // Parent folders are made first because QFile does not create missing directories, and the
        // settings file sits several folders below appData.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // QVERIFY returns only from this helper. A failed open leaves the file unwritten, and the
        // caller carries on until its own checks fail.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // A missing or unreadable file reads as empty, which never equals the non-empty content
        // the tests compare against.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Each row puts a dummy file where one of the ERP databases would go, relative to the target
    // folder: two under System and the company database at the top.
    void refusesAFolderThatHoldsAnErpDatabase_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::newRow("configuración") << QStringLiteral("System/Config.fdb");
        QTest::newRow("metadatos") << QStringLiteral("System/Metadatos.fdb");
        QTest::newRow("empresa") << QStringLiteral("DEMO.fdb");
    }

    void refusesAFolderThatHoldsAnErpDatabase()
    {
        QFETCH(QString, existing);
        // A fresh temporary folder per row. The file is closed before the tool runs, so its
        // content is on disk and its timestamp is fixed.
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("System")));
        QFile file(dir.filePath(existing));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("datos que no se deben tocar");
        file.close();
        const QDateTime stamp = QFileInfo(file).lastModified();

        // Only the folder is passed, with no --empresa, so the DEMO.fdb row relies on the tool's
        // default company name. The appdata folder does not exist yet.
        const DemoToolRun run = runDemoTool({dir.path()}, dir.filePath(QStringLiteral("appdata")));
        QVERIFY(run.exitCode != 0);
        // A non-zero exit is not enough: standard error must name --reemplazar, and that text is
        // printed if the check fails.
        QVERIFY2(run.errors.contains(QStringLiteral("--reemplazar")), qPrintable(run.errors));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("datos que no se deben tocar"));
        // An unchanged modification time shows the file was not even rewritten with the same
        // bytes.
        QCOMPARE(QFileInfo(file).lastModified(), stamp);
        // Nothing else was created, and no connection was registered.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), existing == QLatin1String("DEMO.fdb") ? 1 : 0);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("System"))).entryList(QDir::Files).size(),
                 existing.startsWith(QLatin1String("System")) ? 1 : 0);
        // appdata still missing shows the tool wrote nothing under common, local or config before
        // refusing.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("appdata"))));
    }

    // Each row pairs bad arguments with text the error output must contain.
    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("sin carpeta") << QStringList{QStringLiteral("--articulos"), QStringLiteral("50")}
                                     << QStringLiteral("Falta la carpeta");
        QTest::newRow("número no válido") << QStringList{QStringLiteral("x"), QStringLiteral("--clientes"),
                                                         QStringLiteral("muchos")}
                                          << QStringLiteral("--clientes");
        QTest::newRow("opción desconocida") << QStringList{QStringLiteral("x"), QStringLiteral("--nada")}
                                            << QStringLiteral("--nada");
        QTest::newRow("empresa con espacios") << QStringList{QStringLiteral("x"), QStringLiteral("--empresa"),
                                                             QStringLiteral("MI EMPRESA")}
                                              << QStringLiteral("MI EMPRESA");
    }

    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The working directory moves into the scratch folder, so a relative folder x would be
        // created exactly where the last check looks.
        QDir::setCurrent(dir.path());
        const DemoToolRun run = runDemoTool(arguments, dir.filePath(QStringLiteral("appdata")));
        // Exit code 2 marks an argument error, distinct from the 1 that
        // refusesToTouchTheErpSettings expects. The non-zero check in
        // refusesAFolderThatHoldsAnErpDatabase accepts either.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // The argument check must come before the folder named x is created.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
    }

    // The shared settings file is the ERP's: one the tool cannot read, or a
    // connection of the same name that leads elsewhere, is left as it is and
    // nothing is built.
    void refusesToTouchTheErpSettings_data()
    {
        QTest::addColumn<QByteArray>("shared");
        // A bare & inside an element is not well-formed XML, so the document cannot be read as XML
        // at all.
        QTest::newRow("raw ampersand in a folder name")
            << QByteArray("<ProgramData><LocalMachine><Software><Microsip><Conexiones><Otra>"
                          "<Directorio_de_datos>/datos/A & B/</Directorio_de_datos>"
                          "</Otra></Conexiones></Microsip></Software></LocalMachine></ProgramData>");
        // This document is well-formed and declares its encoding with CRLF line ends. It holds a
        // connection erp, the same name as the target folder, whose data folder points somewhere
        // else.
        QTest::newRow("a connection of that name leading elsewhere")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ProgramData><LocalMachine><Software>"
                          "<Microsip><Conexiones><erp><Directorio_de_datos>/datos/compa\xF1\xED" "a/</Directorio_de_datos>"
                          "</erp></Conexiones></Microsip></Software></LocalMachine></ProgramData>\r\n");
    }
    void refusesToTouchTheErpSettings()
    {
        QFETCH(QByteArray, shared);
        QTemporaryDir dir;
        const QString appData = dir.filePath(QStringLiteral("appdata"));
        // Under the common root that runDemoTool sets for the tool, so this is the shared file the
        // tool reads.
        const QString sharedFile = appData + QStringLiteral("/common/Microsip/ProgramData.xml");
        write(sharedFile, shared);
        const DemoToolRun run = runDemoTool({dir.filePath(QStringLiteral("erp"))}, appData);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("--reemplazar-conexion")), qPrintable(run.errors));
        // The comparison is byte for byte: any rewrite, even one that keeps the meaning, the
        // declaration or the line ends, fails it.
        QCOMPARE(read(sharedFile), shared);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("erp"))));
        // The local settings folder must not exist either, so the refusal has to come before
        // anything under local is written.
        QVERIFY(!QFileInfo::exists(appData + QStringLiteral("/local")));
    }

    // A second company name, registered and reachable through the connection
    // settings the tool writes, with the demo users and their company access.
    void buildsACompanyAndRegistersTheConnection()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("DatosPrueba"));
        const QString appData = dir.filePath(QStringLiteral("appdata"));
        // Told to, it replaces a connection of that name that led elsewhere.
        write(appData + QStringLiteral("/common/Microsip/ProgramData.xml"),
              "<ProgramData><LocalMachine><Software><Microsip><Conexiones><DatosPrueba>"
              "<Directorio_de_datos>/otra/</Directorio_de_datos>"
              "</DatosPrueba></Conexiones></Microsip></Software></LocalMachine></ProgramData>");
        // The connection takes its name from the folder, DatosPrueba, which matches the entry
        // above pointing at /otra/. --reemplazar-conexion allows replacing it, --empresa gives the
        // company file PRUEBA.fdb, and --sucursales asks for the branch tables checked further
        // down.
        const DemoToolRun run = runDemoTool({folder, QStringLiteral("--empresa"), QStringLiteral("PRUEBA"),
                                             QStringLiteral("--articulos"), QStringLiteral("40"),
                                             QStringLiteral("--clientes"), QStringLiteral("15"),
                                             QStringLiteral("--ordenes"), QStringLiteral("3"),
                                             QStringLiteral("--reemplazar-conexion"), QStringLiteral("--sucursales")},
                                            appData);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(run.output.contains(QStringLiteral("Listo en")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/PRUEBA.fdb")));

        // Pointing this process at the same common and local folders the tool was given lets
        // ConfiguracionErp load what the tool wrote. The variables stay set afterwards.
        qputenv("QUILVAS_COMMON_APPDATA", (appData + QStringLiteral("/common")).toLocal8Bit());
        qputenv("QUILVAS_LOCAL_APPDATA", (appData + QStringLiteral("/local")).toLocal8Bit());
        ConfiguracionErp settings;
        QVERIFY(settings.carga());
        // The tool also records the new connection and SYSDBA as the last ones used.
        QCOMPARE(settings.ultimaConexion(), QStringLiteral("DatosPrueba"));
        QCOMPARE(settings.ultimoUsuario(), QStringLiteral("SYSDBA"));
        const ConexionErp* c = settings.conexion(QStringLiteral("DatosPrueba"));
        QVERIFY(c);
        // The stored data folder carries a trailing slash, and rutaConfig and rutaEmpresa build
        // their paths from it.
        QCOMPARE(c->DB(), folder + QLatin1Char('/'));

        db::Attachment config({rutaConfig(c->DB()), QStringLiteral("VENDEDOR1"), QStringLiteral("x"),
                               QStringLiteral("USUARIO_MICROSIP")});
        config.connect();
        db::Transaction tr(config);
        db::Query q(config, tr);
        // Trimming makes fixed-width text padded with spaces compare equal to the plain strings
        // below.
        q.setTrimText(true);
        // The user with limited access sees the company through empresas_usuarios.
        q.exec(QStringLiteral("select e.nombre_corto from empresas e"
                              "  join empresas_usuarios u on e.empresa_id=u.empresa_id"
                              " where u.usuario_id=(select usuario_id from usuarios where nombre='VENDEDOR1')"));
        QVERIFY(q.next());
        QCOMPARE(q.string(0), QStringLiteral("PRUEBA"));
        // Only tipo 'U' rows, in id order. CAJERO1 must have T and the other two L, and the query
        // above already showed an L user still reaching PRUEBA through empresas_usuarios.
        q.exec(QStringLiteral("select nombre, acceso_empresas from usuarios where tipo='U' order by usuario_id"));
        QStringList users;
        while (q.next())
            users << q.string(0) + QLatin1Char(':') + q.string(1);
        QCOMPARE(users, (QStringList{QStringLiteral("CAJERO1:T"), QStringLiteral("VENDEDOR1:L"),
                                     QStringLiteral("CONTADOR1:L")}));
        tr.commit();
        config.disconnect();

        // An ordinary user reaches the company's tables and procedures through the role.
        db::Attachment company({rutaEmpresa(c->DB(), QStringLiteral("PRUEBA")), QStringLiteral("CAJERO1"),
                                QStringLiteral("x"), QStringLiteral("USUARIO_MICROSIP")});
        company.connect();
        db::Transaction ctr(company);
        db::Query cq(company, ctr);
        // Forty articles, as asked for with --articulos 40.
        QCOMPARE(cq.scalar(QStringLiteral("select count(*) from articulos")).toInt(), 40);
        // gen_id with step 1 advances the generator, so a positive result shows CAJERO1 may both
        // read and move ID_DOCTOS.
        QVERIFY(cq.scalar(QStringLiteral("select gen_id(ID_DOCTOS, 1) from rdb$database")).toInt() > 0);
        // Rows are fetched to the end and thrown away. Only that executing and fetching work for
        // this user is checked.
        cq.exec(QStringLiteral("select * from GET_POLS_DSCTO_ART(1, 1, current_date, current_time, 1)"));
        while (cq.next()) {
        }
        // Asked for, the branch companion lists every branch with its zone,
        // and a branch's stock is what its warehouses hold.
        QCOMPARE(cq.scalar(QStringLiteral("select count(*) from ZRT_SYNC_SUCURSALES s"
                                          " join ZRT_ZONAS z on z.zona_id = s.zona_id"
                                          " join sucursales e on e.sucursal_id = s.sucursal_id"))
                     .toInt(),
                 3);
        // At least one positive stock keeps the comparison below from passing on all-zero figures.
        QVERIFY(cq.scalar(QStringLiteral("select count(*) from ZRT_EXISTENCIAS where existencia > 0")).toInt() > 0);
        struct BranchStock {
            int article;
            int branch;
            double units;
        };
        QList<BranchStock> reported;
        // Every reported row is taken, zeros included, and each is recomputed from its branch's
        // warehouses.
        cq.exec(QStringLiteral("select articulo_id, sucursal_id, existencia from ZRT_EXISTENCIAS"));
        while (cq.next())
            reported.append({cq.toInt(0), cq.toInt(1), cq.toDouble(2)});
        // A branch may own several warehouses. values(r.branch) returns them all, or none for a
        // branch without warehouses, which leaves the expected total at 0.
        QMultiHash<int, int> warehousesOfBranch;
        cq.exec(QStringLiteral("select sucursal_id, almacen_id from almacenes"));
        while (cq.next())
            warehousesOfBranch.insert(cq.toInt(0), cq.toInt(1));
        db::Query stock(company, ctr);
        // Prepared once and run again for each article and warehouse pair, binding art and alm by
        // name each time.
        stock.prepare(QStringLiteral("execute procedure CALC_EXIS_ARTALM :art, :alm, '12-31-9999'"));
        for (const BranchStock& r : reported) {
            double units = 0;
            for (int warehouse : warehousesOfBranch.values(r.branch)) {
                stock.setParam(QStringLiteral("art"), r.article);
                stock.setParam(QStringLiteral("alm"), warehouse);
                stock.execute();
                QVERIFY(stock.next());
                // Example: a branch with warehouses holding 3 and 4 units of an article must
                // report 7 for it in ZRT_EXISTENCIAS.
                units += stock.toDouble(0);
            }
            // QCOMPARE on doubles compares fuzzily, so rounding from summing several warehouses
            // does not fail it.
            QCOMPARE(r.units, units);
        }
        // Rolling back discards the transaction's work. The folder itself goes away with the
        // QTemporaryDir.
        ctr.rollback();
    }

    // What capture reads from the ERP is in the demo built for the test run,
    // consistent with the rest of the catalog. Each query counts rows; some
    // must find rows, the others must find none.
    void demoHoldsWhatCaptureReads_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("expectRows");
        // Each row is a name, a count query and whether the count must be positive. The query is
        // converted with fromUtf8, so any non-ASCII text in it survives.
        const auto row = [](const char* name, const char* query, bool expectRows) {
            QTest::newRow(name) << QString::fromUtf8(query) << expectRows;
        };
        // Rows expecting true need at least one match. Rows expecting false are rules the demo
        // must never break, such as inventory movements or commitments for articles that are not
        // stocked.
        row("servicio no almacenable con clave y precios",
            "select count(*) from articulos a where a.es_almacenable = 'N' and a.es_juego = 'N' and a.estatus = 'A'"
            " and exists (select 1 from claves_articulos c where c.articulo_id = a.articulo_id and c.rol_clave_art_id = 1)"
            " and (select count(*) from precios_articulos p where p.articulo_id = a.articulo_id) >= 4",
            true);
        row("ningún movimiento de inventario de lo no almacenable",
            "select count(*) from doctos_in_det d join articulos a on a.articulo_id = d.articulo_id"
            " where a.es_almacenable = 'N'",
            false);
        row("unidades comprometidas de lo no almacenable",
            "select count(*) from COMPROM_ARTICULOS c join articulos a on a.articulo_id = c.articulo_id"
            " where a.es_almacenable = 'N'",
            false);
        row("artículo con IVA 16 % e IEPS",
            "select count(*) from articulos a"
            " where exists (select 1 from impuestos_articulos i where i.articulo_id = a.articulo_id"
            "   and i.impuesto_id = 1)"
            " and exists (select 1 from impuestos_articulos i join impuestos t on t.impuesto_id = i.impuesto_id"
            "   join tipos_impuestos y on y.tipo_impto_id = t.tipo_impto_id"
            "   where i.articulo_id = a.articulo_id and y.id_interno = 'P' and t.pctje_impuesto > 0)",
            true);
        row("artículo con IVA fronterizo de 8 %",
            "select count(*) from impuestos_articulos i join impuestos t on t.impuesto_id = i.impuesto_id"
            " join tipos_impuestos y on y.tipo_impto_id = t.tipo_impto_id"
            " where y.id_interno = 'V' and t.pctje_impuesto = 8",
            true);
        // Zero VAT rows or two VAT rows both make the subquery differ from 1, so every article
        // must carry exactly one tax whose type is V.
        row("artículo sin exactamente un IVA",
            "select count(*) from articulos a where 1 <> (select count(*) from impuestos_articulos i"
            " join impuestos t on t.impuesto_id = i.impuesto_id"
            " join tipos_impuestos y on y.tipo_impto_id = t.tipo_impto_id"
            " where i.articulo_id = a.articulo_id and y.id_interno = 'V')",
            false);
        // An enabled offer in force today must hold a detail that names a classifier but no value,
        // and the classifier must actually be used in the catalog.
        row("oferta vigente con clasificador sin valor",
            "select count(*) from Ofertas_mm_det d join Ofertas_mm o on o.oferta_mm_id = d.oferta_mm_id"
            " where d.articulo_id is null and d.clasif_id is not null and d.valor_clasif_id is null"
            " and o.habilitada = 'S' and current_date between o.fecha_ini_vigencia and o.fecha_fin_vigencia"
            " and exists (select 1 from elementos_cat_clasif e join clasificadores_cat_valores v"
            "   on v.valor_clasif_id = e.valor_clasif_id where v.clasif_id = d.clasif_id)",
            true);
        // These three dated rows pair with datedSpecialPricesApplyOnlyWithinTheirDates, which
        // expects one price in force and two outside their dates.
        row("precio especial vigente", "select count(*) from PRECIOS_CLI_CLI where current_date between fecha_ini and fecha_fin",
            true);
        row("precio especial vencido", "select count(*) from PRECIOS_CLI_CLI where fecha_fin < current_date", true);
        row("precio especial futuro", "select count(*) from PRECIOS_CLI_CLI where fecha_ini > current_date", true);
        // The cross join tests every stockable article in every warehouse. A missing row counts,
        // and so does a null or empty location, since neither is greater than ''.
        row("almacenable sin localización en algún almacén",
            "select count(*) from articulos a cross join almacenes w where a.es_almacenable = 'S'"
            " and not exists (select 1 from niveles_articulos n where n.articulo_id = a.articulo_id"
            "   and n.almacen_id = w.almacen_id and n.localizacion > '')",
            false);
        row("localización de lo no almacenable",
            "select count(*) from niveles_articulos n join articulos a on a.articulo_id = n.articulo_id"
            " where a.es_almacenable = 'N'",
            false);
        // Saved orders as reopening reads them: kits with their component
        // rows, notes, offer records, customers no longer active.
        row("juego de una orden con sus componentes ligados",
            "select count(*) from doctos_pv_det k join doctos_pv m on m.docto_pv_id = k.docto_pv_id"
            " join articulos a on a.articulo_id = k.articulo_id"
            " where m.tipo_docto = 'O' and k.rol = 'J' and a.es_juego = 'S'"
            " and exists (select 1 from Sub_Movtos_pv s where s.docto_pv_det_id = k.docto_pv_det_id)",
            true);
        // For each kit line and each component in its kit definition, a linked component line must
        // exist in the same document. It must have the same units, a non-empty key, zero prices
        // and position zero.
        row("componente del juego sin su fila, o con otras unidades, precio o posición",
            "select count(*) from doctos_pv_det k join juegos_det j on j.articulo_id = k.articulo_id"
            " where k.rol = 'J' and not exists (select 1 from Sub_Movtos_pv s"
            "   join doctos_pv_det c on c.docto_pv_det_id = s.sub_movto_pv_id"
            "   where s.docto_pv_det_id = k.docto_pv_det_id and c.docto_pv_id = k.docto_pv_id and c.rol = 'C'"
            "   and c.articulo_id = j.componente_id and c.clave_articulo > '' and c.unidades = j.unidades"
            "   and c.precio_unitario = 0 and c.precio_unitario_impto = 0 and c.posicion = 0)",
            false);
        // The left join keeps links whose component line is missing or lies in another document.
        // c.rol is then null, and is distinct from counts that as a mismatch where <> would not.
        row("liga de componente ajena a su juego",
            "select count(*) from Sub_Movtos_pv s join doctos_pv_det k on k.docto_pv_det_id = s.docto_pv_det_id"
            " left join doctos_pv_det c on c.docto_pv_det_id = s.sub_movto_pv_id and c.docto_pv_id = k.docto_pv_id"
            " where k.rol <> 'J' or c.rol is distinct from 'C' or not exists (select 1 from juegos_det j"
            "   where j.articulo_id = k.articulo_id and j.componente_id = c.articulo_id)",
            false);
        // The reverse check: each component line is the target of some link.
        row("componente sin su juego",
            "select count(*) from doctos_pv_det c where c.rol = 'C'"
            " and not exists (select 1 from Sub_Movtos_pv s where s.sub_movto_pv_id = c.docto_pv_det_id)",
            false);
        row("partida de una orden con notas",
            "select count(*) from doctos_pv_det d join doctos_pv m on m.docto_pv_id = d.docto_pv_id"
            " where m.tipo_docto = 'O' and d.rol = 'N' and d.notas is not null",
            true);
        row("registro de oferta de una orden con su nombre y sus partidas",
            "select count(*) from doctos_pv_ofertas_mm o join doctos_pv m on m.docto_pv_id = o.docto_pv_id"
            " join DOCTOS_PV_NOMBRES_OFERTAS_MM n on n.nombre_oferta_id = o.nombre_oferta_id"
            " join Ofertas_mm f on f.nombre = n.nombre_oferta"
            " where m.tipo_docto = 'O' and exists (select 1 from DOCTOS_PV_OFERTAS_MM_DET d"
            "   where d.docto_pv_oferta_mm_id = o.docto_pv_oferta_mm_id)",
            true);
        // Each offer detail must point to a line of its own document, with the original and
        // current line equal. Units, discount and both prices must match that line. The left join
        // lets a missing line show as l.docto_pv_det_id is null.
        row("detalle de oferta fuera de su documento o distinto de su partida",
            "select count(*) from DOCTOS_PV_OFERTAS_MM_DET d"
            " join doctos_pv_ofertas_mm o on o.docto_pv_oferta_mm_id = d.docto_pv_oferta_mm_id"
            " left join doctos_pv_det l on l.docto_pv_det_id = d.docto_pv_det_id and l.docto_pv_id = o.docto_pv_id"
            " where l.docto_pv_det_id is null or d.docto_pv_det_orig_id <> d.docto_pv_det_id"
            " or d.unidades <> l.unidades or d.pctje_dscto <> l.pctje_dscto"
            " or d.precio_especial <> l.precio_unitario or d.precio_unitario_orig <> l.precio_unitario",
            false);
        row("registro de oferta sin partidas",
            "select count(*) from doctos_pv_ofertas_mm o where not exists (select 1 from DOCTOS_PV_OFERTAS_MM_DET d"
            " where d.docto_pv_oferta_mm_id = o.docto_pv_oferta_mm_id)",
            false);
        row("orden pendiente de un cliente dado de baja",
            "select count(*) from doctos_pv m join clientes c on c.cliente_id = m.cliente_id"
            " where m.tipo_docto = 'O' and m.estatus = 'P' and c.estatus = 'B'",
            true);
        row("orden pendiente de un cliente suspendido para ventas",
            "select count(*) from doctos_pv m join clientes c on c.cliente_id = m.cliente_id"
            " where m.tipo_docto = 'O' and m.estatus = 'P' and c.estatus = 'V'",
            true);
        // The stamped invoices carry what the invoice readers must cope with.
        row("factura con un atributo opcional en blanco",
            "select count(*) from usos_folios_fiscales where xml containing 'condicionesDePago=\"   \"'", true);
        // &#10; is the XML escape for a line feed, so this finds a description holding both a |
        // and a line break.
        row("descripción con | y salto de línea",
            "select count(*) from usos_folios_fiscales where xml containing '| tramo de 6 m&#10;sin cople'", true);
        // The pattern needs RegimenFiscal to appear at least twice anywhere in the stored XML.
        row("dos regímenes fiscales",
            "select count(*) from usos_folios_fiscales where xml similar to '%RegimenFiscal%RegimenFiscal%'", true);
        row("información aduanera",
            "select count(*) from usos_folios_fiscales where xml containing 'cfdi:InformacionAduanera'", true);
        row("impuestos retenidos y trasladados",
            "select count(*) from usos_folios_fiscales"
            " where xml containing 'cfdi:Retencion impuesto' and xml containing 'cfdi:Traslado impuesto'",
            true);
        row("complemento de donativos",
            "select count(*) from usos_folios_fiscales where xml containing 'donat:Donatarias'", true);
        row("pago en parcialidades",
            "select count(*) from usos_folios_fiscales where xml containing 'MontoFolioFiscalOrig='", true);
        row("documento sin XML", "select count(*) from usos_folios_fiscales where xml is null", true);
        row("factura recibida", "select count(*) from cfd_recibidos where xml containing 'tfd:TimbreFiscalDigital'", true);
        row("XML recibido que no es un CFDI",
            "select count(*) from cfd_recibidos where xml not containing 'cfdi:Comprobante'", true);
        // The demo copied here must not hold the branch tables.
        // buildsACompanyAndRegistersTheConnection gets them only by passing --sucursales.
        row("tablas del sincronizador de sucursales sin pedirlas",
            "select count(*) from rdb$relations"
            " where rdb$relation_name in ('ZRT_SYNC_SUCURSALES', 'ZRT_EXISTENCIAS', 'ZRT_ZONAS')",
            false);
    }

    void demoHoldsWhatCaptureReads()
    {
        QFETCH(QString, query);
        QFETCH(bool, expectRows);
        // Each row copies the demo into its own fresh folder, so no row can affect another.
        testsupport::DatabaseFolder folder(false);
        folder.copyDemoErp();
        db::Attachment att(folder.params(QStringLiteral("DEMO.fdb")));
        att.connect();
        db::Transaction tr(att);
        db::Query q(att, tr);
        const int rows = q.scalar(query).toInt();
        // The count is printed when the check fails, showing how many rows broke the rule.
        QVERIFY2(expectRows ? rows > 0 : rows == 0, qPrintable(QString::number(rows)));
        tr.rollback();
    }

    // The customer's special price counts only within its dates: in force,
    // the price procedure gives it; ended or not yet begun, it does not.
    void datedSpecialPricesApplyOnlyWithinTheirDates()
    {
        testsupport::DatabaseFolder folder(false);
        folder.copyDemoErp();
        db::Attachment att(folder.params(QStringLiteral("DEMO.fdb")));
        att.connect();
        db::Transaction tr(att);
        db::Query q(att, tr);
        struct SpecialPrice {
            int customer;
            int article;
            QString price;
            bool applies;
        };
        QList<SpecialPrice> prices;
        // Rows without a start date are left out. The database itself decides, against its own
        // current date, whether each price is in force, so the test and the procedure agree on
        // today.
        q.exec(QStringLiteral("select cliente_id, articulo_id, precio,"
                              "   case when current_date between fecha_ini and fecha_fin then 1 else 0 end"
                              " from PRECIOS_CLI_CLI where fecha_ini is not null"));
        while (q.next())
            prices.append({q.toInt(0), q.toInt(1), q.value(2).toString(), q.toInt(3) == 1});
        // The procedure is asked for today's price of each customer and article pair.
        q.prepare(QStringLiteral("execute procedure GET_PRECIO_ARTCLI_MON :cliente, :articulo, current_date, 1"));
        int inForce = 0;
        int outside = 0;
        for (const SpecialPrice& p : prices) {
            (p.applies ? inForce : outside)++;
            q.setParam(QStringLiteral("cliente"), p.customer);
            q.setParam(QStringLiteral("articulo"), p.article);
            q.execute();
            QVERIFY(q.next());
            // In force, the returned price must equal the special price. Outside its dates it must
            // differ. Example: a special price of 90 that ended last month, with 100 returned
            // instead, gives 100 == 90 false, which matches applies false.
            QCOMPARE(q.value(0).toString() == p.price, p.applies);
        }
        // One in force and two outside, matching the dated rows that demoHoldsWhatCaptureReads
        // expects to find.
        QCOMPARE(inForce, 1);
        QCOMPARE(outside, 2);
        tr.rollback();
    }

    // The queries other parts of the system run on the ERP find what they need
    // in the demo built for the test run.
    void demoAnswersTheErpContract()
    {
        testsupport::DatabaseFolder folder(false);
        folder.copyDemoErp();
        // The version is read from the metadata database under System, separate from the company
        // database opened below.
        db::Attachment meta(folder.params(QStringLiteral("System/Metadatos.fdb")));
        meta.connect();
        db::Transaction mtr(meta);
        db::Query m(meta, mtr);
        // max over the text column picks the greatest string, and substring keeps its first three
        // characters, so 7210315 gives 721.
        m.exec(QStringLiteral("SELECT substring(max(v.version_sis) from 1 for 3), max(v.version_sis) version"
                              " FROM versiones_sis v"
                              "   JOIN sistemas s on s.sistema_id = v.sistema_id"
                              " WHERE s.nombre = 'Microsip - Administración'"));
        QVERIFY(m.next());
        QCOMPARE(m.string(0).toInt(), 721);
        QCOMPARE(m.string(1), QStringLiteral("7210315"));
        QVERIFY(m.scalar(QStringLiteral("SELECT count(*) FROM Sat_Regimen_Fiscal Where Fisica='Sí'")).toInt() > 5);
        mtr.commit();

        db::Attachment att(folder.params(QStringLiteral("DEMO.fdb")));
        att.connect();
        db::Transaction tr(att);
        db::Query q(att, tr);
        q.setTrimText(true);
        // registry is a tree. The inner query finds the top-level DatosEmpresa node, whose
        // padre_id is 0, and the outer query reads its Nombre child.
        QCOMPARE(q.scalar(QStringLiteral("select Valor from registry"
                                         " where padre_id=(select elemento_id from registry"
                                         "   where padre_id=0 and nombre='DatosEmpresa') and nombre='Nombre'"))
                     .toString(),
                 QStringLiteral("Ferretería y Materiales El Surtidor, S.A. de C.V."));
        // The list-price id must equal testsupport::demo::listaPrecioLista, so code using that
        // constant reads this list.
        QCOMPARE(q.scalar(QStringLiteral("select PRECIO_EMPRESA_ID from PRECIOS_EMPRESA"
                                         " where Nombre like'%Precio de lista' "))
                     .toInt(),
                 testsupport::demo::listaPrecioLista);
        QCOMPARE(q.scalar(QStringLiteral("select count(*) from precios_empresa where id_interno = 'M'")).toInt(), 1);
        // Every article has exactly one main key; some have package keys and some are kits.
        QCOMPARE(q.scalar(QStringLiteral("select count(*) from articulos a where 1 <> (select count(*)"
                                         " from claves_articulos c join roles_claves_articulos r"
                                         "   on r.rol_clave_art_id = c.rol_clave_art_id"
                                         " where c.articulo_id = a.articulo_id and r.es_ppal = 'S')"))
                     .toInt(),
                 0);
        QVERIFY(q.scalar(QStringLiteral("select count(*) from claves_articulos c join roles_claves_articulos r"
                                        " on r.rol_clave_art_id = c.rol_clave_art_id where r.es_clave_empaque = TRUE"))
                    .toInt()
                > 0);
        QVERIFY(q.scalar(QStringLiteral("select count(*) from articulos a where a.es_juego = 'S'"
                                        " and exists (select 1 from juegos_det j where j.articulo_id = a.articulo_id)"))
                    .toInt()
                > 0);
        // Customers of every status, each with its main address.
        q.exec(QStringLiteral("select distinct estatus from clientes order by 1"));
        QStringList statuses;
        while (q.next())
            statuses << q.string(0);
        // The distinct statuses, in order, must be exactly A, B, C and V, so a missing status or
        // an extra one both fail.
        QCOMPARE(statuses, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                        QStringLiteral("V")}));
        // Each customer needs an address named exactly 'Dirección principal'.
        QCOMPARE(q.scalar(QStringLiteral("select count(*) from clientes c where not exists (select 1"
                                         " from dirs_clientes d where d.cliente_id = c.cliente_id"
                                         " and d.nombre_consig = 'Dirección principal')"))
                     .toInt(),
                 0);
        // E-mail addresses only on a reserved test domain.
        QVERIFY(q.scalar(QStringLiteral("select count(*) from dirs_clientes where email > ''")).toInt() > 0);
        // email > '' skips null and empty addresses. The check above ensures some remain, so this
        // one cannot pass with no e-mail at all.
        QCOMPARE(q.scalar(QStringLiteral("select count(*) from dirs_clientes where email > ''"
                                         " and email not like '%.example' and email not like '%.test'"))
                     .toInt(),
                 0);
        // Cash and credit terms.
        QVERIFY(q.scalar(QStringLiteral("select count(*) from plazos_cond_pag where dias_plazo = 0")).toInt() > 0);
        QVERIFY(q.scalar(QStringLiteral("select count(*) from plazos_cond_pag where dias_plazo > 0")).toInt() > 0);
        // Pending orders and orders turned into sales.
        QVERIFY(q.scalar(QStringLiteral("select count(*) from doctos_pv where tipo_docto='O' and estatus='P'")).toInt()
                > 0);
        // A link from an order to a sale shows at least one order was turned into a sale.
        QVERIFY(q.scalar(QStringLiteral("select count(*) from doctos_pv_ligas l"
                                        " join doctos_pv o on o.docto_pv_id = l.docto_pv_fte_id and o.tipo_docto = 'O'"
                                        " join doctos_pv v on v.docto_pv_id = l.docto_pv_dest_id and v.tipo_docto = 'V'"))
                    .toInt()
                > 0);
        // Every register that has orders has its next folio beyond them.
        QCOMPARE(q.scalar(QStringLiteral("select count(*) from folios_cajas f where exists (select 1 from doctos_pv d"
                                         " where d.caja_id = f.caja_id and d.tipo_docto = f.tipo_docto"
                                         " and d.folio = f.serie || lpad(f.consecutivo, 9 - char_length(f.serie), '0'))"))
                     .toInt(),
                 0);
        // Offers of the three types.
        QCOMPARE(q.scalar(QStringLiteral("select count(distinct tipo) from Ofertas_mm")).toInt(), 3);
        tr.commit();
    }
};

// QTEST_GUILESS_MAIN runs the slots in declaration order without a GUI application. The moc
// include is needed because the class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestDemoErp)
#include "test_demo_erp.moc"
