// quilvas-admin on a copy of the demo ERP, as an administrator runs it.
#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/formatos_instalados.h"
#include "support/test_databases.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Exit code of one tool run, with its standard output followed by its standard error as one text.
struct Salida {
    int codigo;
    QString texto;
};

// Runs the tool with standard input closed (a password prompt reads nothing)
// and the ERP settings files, when given, in that folder.
Salida admin(const QStringList& argumentos, const QString& appData = QString())
{
    QProcess p;
    // Without a folder, the tool inherits this process's environment and settings locations
    // unchanged.
    if (!appData.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Common and per-user settings go to two subfolders of the same folder, so a test can
        // create and remove both files.
        env.insert(QStringLiteral("QUILVAS_COMMON_APPDATA"), appData + QStringLiteral("/comun"));
        env.insert(QStringLiteral("QUILVAS_LOCAL_APPDATA"), appData + QStringLiteral("/local"));
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(QUILVAS_ADMIN), argumentos);
    p.closeWriteChannel();
    // 300000 ms is five minutes. On timeout, qFatal aborts the whole run instead of failing one
    // check.
    if (!p.waitForFinished(300000))
        qFatal("quilvas-admin did not finish");
    // Output and error are concatenated, not interleaved, so contains() checks find a message in
    // either stream.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// Database command arguments, always for company DEMO with password "x". With an empty orden and
// mid(1), the result is only the options, for example {"--datos", path, "--empresa", "DEMO",
// "--usuario", "SYSDBA", "--clave", "x"}, which follow a formato subcommand.
QStringList argumentosBd(const QString& orden, const QString& datos, const QString& usuario)
{
    return {orden, QStringLiteral("--datos"), datos, QStringLiteral("--empresa"), QStringLiteral("DEMO"),
            QStringLiteral("--usuario"), usuario, QStringLiteral("--clave"), QStringLiteral("x")};
}

} // namespace

class TestAdminCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void installsThenVerifies()
    {
        testsupport::DatabaseFolder carpeta(false);
        // Each test works on its own fresh copy of the demo ERP, so installing in one test does
        // not change another.
        carpeta.copyDemoErp();
        const QStringList comunes{QStringLiteral("--datos"), carpeta.path(), QStringLiteral("--empresa"),
                                  QStringLiteral("DEMO"), QStringLiteral("--usuario"), QStringLiteral("SYSDBA"),
                                  QStringLiteral("--clave"), QStringLiteral("masterkey")};

        Salida r = admin(QStringList{QStringLiteral("verificar-bd")} + comunes);
        // Before installation, verificar-bd exits 1 and says the database needs an update.
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.texto.contains(QStringLiteral("Es necesario actualizar la base de datos")), qPrintable(r.texto));

        r = admin(QStringList{QStringLiteral("actualizar-bd")} + comunes);
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        // The installation log shows its start, the permission grants and the final marker.
        QVERIFY(r.texto.contains(QStringLiteral(": Inicia")));
        QVERIFY(r.texto.contains(QStringLiteral(" - Se dieron permisos")));
        QVERIFY(r.texto.contains(QStringLiteral("* Terminado *")));

        r = admin(QStringList{QStringLiteral("verificar-bd")} + comunes);
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));

        // A second run completes too.
        r = admin(QStringList{QStringLiteral("actualizar-bd")} + comunes);
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
    }

    // The demo tool and the installation in folders whose names are not
    // plain ASCII: the names reach Firebird whole, not as "?".
    void demoAndInstallationInAnyFolder_data()
    {
        QTest::addColumn<QString>("nombre");
        // ñ is in Latin-1; the Japanese characters are not, so both single-byte and wider
        // encodings are covered.
        QTest::newRow("Spanish") << QStringLiteral("compañía");
        QTest::newRow("Japanese") << QStringLiteral("日本");
    }

    void demoAndInstallationInAnyFolder()
    {
        QFETCH(QString, nombre);
        QTemporaryDir raiz;
        // The data folder ends in '/', so DEMO.fdb is appended directly at the existence check.
        // The folder does not exist yet; the demo tool makes it.
        const QString datos = raiz.filePath(nombre) + QLatin1Char('/');
        QProcess demo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILVAS_COMMON_APPDATA"), raiz.filePath(QStringLiteral("comun")));
        env.insert(QStringLiteral("QUILVAS_LOCAL_APPDATA"), raiz.filePath(QStringLiteral("local")));
        // The per-user config location is redirected too, so the demo tool does not touch the real
        // home folder's settings.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz.filePath(QStringLiteral("config")));
        demo.setProcessEnvironment(env);
        // The demo database is built with small counts: 30 articles, 10 customers and 3 orders.
        demo.start(QStringLiteral(QUILVAS_DEMO),
                   {datos, QStringLiteral("--articulos"), QStringLiteral("30"), QStringLiteral("--clientes"),
                    QStringLiteral("10"), QStringLiteral("--ordenes"), QStringLiteral("3")});
        QVERIFY(demo.waitForFinished(300000));
        QVERIFY2(demo.exitCode() == 0, demo.readAllStandardError().constData());
        QVERIFY(QFileInfo::exists(datos + QStringLiteral("DEMO.fdb")));

        // The database the demo tool made in that folder must install and then verify as up to
        // date.
        Salida r = admin(argumentosBd(QStringLiteral("actualizar-bd"), datos, QStringLiteral("SYSDBA")));
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        r = admin(argumentosBd(QStringLiteral("verificar-bd"), datos, QStringLiteral("SYSDBA")));
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        QVERIFY(r.texto.contains(QStringLiteral("La base de datos está actualizada")));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("texto");
        // Each row gives the arguments and a fragment expected in the output. Only a non-zero exit
        // is required, not a particular code.
        QTest::newRow("no command") << QStringList{} << "actualizar-bd, verificar-bd, formato o conexion";
        QTest::newRow("format without a file") << QStringList{"formato", "exportar", "Orden de venta"} << "Use: formato";
        QTest::newRow("connection without a folder") << QStringList{"conexion", "agregar", "X"} << "--directorio";
        QTest::newRow("missing options") << QStringList{"verificar-bd", "--empresa", "DEMO"} << "Faltan datos";
        // For a folder that does not exist, only the generic "Error" text is expected.
        QTest::newRow("missing folder") << QStringList{"verificar-bd", "--datos", "/no/existe/", "--empresa", "DEMO",
                                                       "--usuario", "SYSDBA", "--clave", "x"}
                                        << "Error";
    }
    void refusals()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, texto);
        const Salida r = admin(argumentos);
        QVERIFY(r.codigo != 0);
        QVERIFY2(r.texto.contains(texto), qPrintable(r.texto));
    }

    void unknownCompany()
    {
        testsupport::DatabaseFolder carpeta(false);
        carpeta.copyDemoErp();
        // A company missing from the folder exits 1 with a message that names it.
        const Salida r = admin({QStringLiteral("actualizar-bd"), QStringLiteral("--datos"), carpeta.path(),
                                QStringLiteral("--empresa"), QStringLiteral("NOEXISTE"), QStringLiteral("--usuario"),
                                QStringLiteral("SYSDBA"), QStringLiteral("--clave"), QStringLiteral("x")});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.texto.contains(QStringLiteral("NOEXISTE")), qPrintable(r.texto));
    }

    // CONTADOR1 may open no company of the demo: it used to exit 1 in silence.
    void aUserWithoutCompaniesIsTold()
    {
        testsupport::DatabaseFolder carpeta(false);
        carpeta.copyDemoErp();
        // CONTADOR1 is a demo user that has access to no company.
        const Salida r = admin(argumentosBd(QStringLiteral("verificar-bd"), carpeta.path(), QStringLiteral("CONTADOR1")));
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.texto.contains(QStringLiteral("CONTADOR1 no tiene acceso a ninguna empresa")), qPrintable(r.texto));
    }

    // Ctrl+C and SIGTERM end the tool while the Firebird client waits for a
    // server that accepted the connection and never answers.
    void aSignalEndsTheToolWhileItConnects_data()
    {
        QTest::addColumn<int>("senal");
        QTest::newRow("Ctrl+C") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void aSignalEndsTheToolWhileItConnects()
    {
        QFETCH(int, senal);
        // Listens on a free local port and never answers, so the Firebird client blocks while
        // connecting.
        QTcpServer mudo;
        QVERIFY(mudo.listen(QHostAddress::LocalHost));
        QProcess p;
        p.start(QStringLiteral(QUILVAS_ADMIN),
                argumentosBd(QStringLiteral("verificar-bd"),
                             QStringLiteral("127.0.0.1/%1:/datos/").arg(mudo.serverPort()), QStringLiteral("SYSDBA")));
        QVERIFY(p.waitForStarted());
        // Polls for up to 20 s, waiting 100 ms at a time, until the tool has connected. This way
        // the signal arrives while the client is blocked, not before it starts.
        QTRY_VERIFY_WITH_TIMEOUT(mudo.hasPendingConnections() || (mudo.waitForNewConnection(100), mudo.hasPendingConnections()),
                                 20000);
        ::kill(pid_t(p.processId()), senal);
        // Not the connect timeout's error (exit 1): the signal's own end.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // NormalExit means the tool handled the signal and exited by itself; a process killed by
        // the signal would report CrashExit. The code is 128 plus the signal: 130 for SIGINT (2)
        // and 143 for SIGTERM (15).
        QCOMPARE(p.exitCode(), 128 + senal);
    }

    // An administrator takes a format out, edits it and puts it back; a file
    // the engine cannot read is refused with its message and stores nothing.
    void formatRoundTrip()
    {
        testsupport::DatabaseFolder carpeta(false);
        carpeta.copyDemoErp();
        QTemporaryDir dir;
        // Puts the formato subcommand and its own arguments before the database options.
        const auto formato = [&](const QStringList& orden) {
            return admin(QStringList{QStringLiteral("formato")} + orden
                         + argumentosBd(QString(), carpeta.path(), QStringLiteral("SYSDBA")).mid(1));
        };
        const QString archivo = dir.filePath(QStringLiteral("orden.json"));
        Salida r = formato({QStringLiteral("listar")});
        // Before actualizar-bd, listar exits 1 and tells the user to install.
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.texto.contains(QStringLiteral("instale el sistema con actualizar-bd")), qPrintable(r.texto));
        r = admin(argumentosBd(QStringLiteral("actualizar-bd"), carpeta.path(), QStringLiteral("SYSDBA")));
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));

        r = formato({QStringLiteral("listar")});
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        // After installation, the three installed formats are listed one per line, with nothing
        // else printed.
        QCOMPARE(r.texto, QStringLiteral("Cotización\nOrden de venta\nTicket 80 mm\n"));

        r = formato({QStringLiteral("exportar"), QStringLiteral("Orden de venta"), archivo});
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray plantilla = f.readAll();
        // The export matches the template of entry 0 of FormatosInstalados byte for byte.
        QCOMPARE(plantilla, FormatosInstalados().at(0).plantilla);
        plantilla.replace("ORDEN DE VENTA", "PEDIDO DEL CLIENTE");
        // The file is truncated and rewritten in place with the edited title.
        QVERIFY(f.resize(0) && f.write(plantilla) == plantilla.size());
        f.close();
        r = formato({QStringLiteral("importar"), archivo, QStringLiteral("Orden de venta")});
        // With a name that exists, importar replaces that format.
        QVERIFY2(r.codigo == 0 && r.texto.contains(QStringLiteral("Forma reemplazada: Orden de venta")), qPrintable(r.texto));
        // Without a name, the file's.
        r = formato({QStringLiteral("importar"), archivo});
        // Without a name, the file's base name "orden" becomes a new format.
        QVERIFY2(r.codigo == 0 && r.texto.contains(QStringLiteral("Forma agregada: orden")), qPrintable(r.texto));

        const QString roto = dir.filePath(QStringLiteral("roto.json"));
        QFile g(roto);
        // The JSON is cut off mid-object, so the template cannot be parsed.
        QVERIFY(g.open(QIODevice::WriteOnly) && g.write("{\"titulo\": {\"alto\": 5,") > 0);
        g.close();
        r = formato({QStringLiteral("importar"), roto, QStringLiteral("Orden de venta")});
        QCOMPARE(r.codigo, 1);
        // The message names both the format and the part that failed.
        QVERIFY2(r.texto.contains(QStringLiteral("Forma \"Orden de venta\", plantilla: no es JSON válido")), qPrintable(r.texto));

        const QString vuelta = dir.filePath(QStringLiteral("vuelta.json"));
        r = formato({QStringLiteral("exportar"), QStringLiteral("Orden de venta"), vuelta});
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        QFile h(vuelta);
        QVERIFY(h.open(QIODevice::ReadOnly));
        // Exporting after the failed import still gives the edited template, so the broken file
        // replaced nothing.
        QCOMPARE(h.readAll(), plantilla);
        r = formato({QStringLiteral("listar")});
        // The imported "orden" is listed after the three installed formats.
        QCOMPARE(r.texto, QStringLiteral("Cotización\nOrden de venta\nTicket 80 mm\norden\n"));
        r = formato({QStringLiteral("exportar"), QStringLiteral("orden de venta"), vuelta});
        QCOMPARE(r.codigo, 1);
        // Names are matched with their case: "orden de venta" is not found, even though "Orden de
        // venta" exists.
        QVERIFY2(r.texto.contains(QStringLiteral("No existe la forma \"orden de venta\"")), qPrintable(r.texto));
    }

    // A format tried on a stored order makes its PDF; what the engine or the
    // options refuse is said, with nothing written.
    void formatTrial()
    {
        testsupport::DatabaseFolder carpeta(false);
        carpeta.copyDemoErp();
        QTemporaryDir dir;
        Salida r = admin(argumentosBd(QStringLiteral("actualizar-bd"), carpeta.path(), QStringLiteral("SYSDBA")));
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        // A format whose view the database refuses.
        const QString rota = dir.filePath(QStringLiteral("Rota.json"));
        QFile f(rota);
        // The view selects a column that does not exist. Importing accepts it; the error shows
        // only when the format is tried.
        QVERIFY(f.open(QIODevice::WriteOnly)
                && f.write("{\"vistas\": [{\"nombre\": \"lineas\", \"sql\": \"select nada from zrt_datosrb\"}]}") > 0);
        f.close();
        const auto formato = [&](const QStringList& orden) {
            return admin(QStringList{QStringLiteral("formato")} + orden
                         + argumentosBd(QString(), carpeta.path(), QStringLiteral("SYSDBA")).mid(1));
        };
        r = formato({QStringLiteral("importar"), rota});
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        QString orden;
        {
            // The attachment and transaction are closed at the end of this block, before the tool
            // runs again.
            db::Attachment empresa(carpeta.params(QStringLiteral("DEMO.fdb")));
            empresa.connect();
            db::Transaction tr(empresa);
            db::Query q(empresa, tr);
            // The lowest id of a stored order (tipo_docto 'O'). The result is empty if the demo
            // has none, which the next check rejects.
            orden = q.scalar(QStringLiteral("select min(docto_pv_id) from doctos_pv where tipo_docto = 'O'")).toString();
        }
        QVERIFY(!orden.isEmpty());

        const QString pdf = dir.filePath(QStringLiteral("orden.pdf"));
        // Each case is the arguments after "probar", the expected exit code and a fragment of the
        // output. Code 1 is a refusal while running; code 2 is an argument error.
        const struct {
            QStringList argumentos;
            int codigo;
            QString dice;
        } casos[] = {
            {{QStringLiteral("Orden de venta"), pdf, QStringLiteral("--orden"), orden}, 0, QStringLiteral("Se guardó ") + pdf},
            {{QStringLiteral("Rota"), dir.filePath(QStringLiteral("rota.pdf")), QStringLiteral("--orden"), orden},
             1,
             QStringLiteral("Forma \"Rota\", vista \"lineas\":")},
            {{QStringLiteral("Cotización"), dir.filePath(QStringLiteral("c.pdf")), QStringLiteral("--cotizacion"),
              QStringLiteral("424242")},
             1,
             QStringLiteral("No existe la cotización 424242")},
            {{QStringLiteral("No hay"), dir.filePath(QStringLiteral("n.pdf")), QStringLiteral("--orden"), orden},
             1,
             QStringLiteral("No existe la forma \"No hay\"")},
            {{QStringLiteral("Orden de venta"), dir.filePath(QStringLiteral("d.pdf"))}, 2, QStringLiteral("--cotizacion FOLIO")},
            {{QStringLiteral("Orden de venta"), dir.filePath(QStringLiteral("d.pdf")), QStringLiteral("--orden"), orden,
              QStringLiteral("--cotizacion"), QStringLiteral("1")},
             2,
             QStringLiteral("Use: formato")},
            {{QStringLiteral("Orden de venta"), dir.filePath(QStringLiteral("d.pdf")), QStringLiteral("--orden"),
              QStringLiteral("A12")},
             2,
             QStringLiteral("Use: formato")},
        };
        for (const auto& c : casos) {
            r = formato(QStringList{QStringLiteral("probar")} + c.argumentos);
            QVERIFY2(r.codigo == c.codigo && r.texto.contains(c.dice), qPrintable(c.argumentos.join(' ') + ":\n" + r.texto));
        }
        QFile hecho(pdf);
        QVERIFY(hecho.open(QIODevice::ReadOnly));
        // The file written must begin with the PDF header bytes.
        QVERIFY(hecho.read(5) == "%PDF-");
        // No refused case left a file; d.pdf is shared by the three argument-error cases.
        for (const char* archivo : {"rota.pdf", "c.pdf", "n.pdf", "d.pdf"})
            QVERIFY2(!QFileInfo::exists(dir.filePath(QString::fromLatin1(archivo))), archivo);
    }

    // Connections added, listed and removed without editing the XML files,
    // which are created when missing.
    void connectionsRoundTrip()
    {
        QTemporaryDir appData;
        // With --servidor, the connection is listed as server, colon, folder.
        const QStringList agregar{QStringLiteral("conexion"), QStringLiteral("agregar"), QStringLiteral("Matriz"),
                                  QStringLiteral("--servidor"), QStringLiteral("srv"), QStringLiteral("--directorio"),
                                  QStringLiteral("/erp/datos/")};
        Salida r = admin(agregar, appData.path());
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        // No server is given here, so only the folder is listed.
        r = admin({QStringLiteral("conexion"), QStringLiteral("agregar"), QStringLiteral("Compañía Sur"),
                   QStringLiteral("--directorio"), QStringLiteral("/sur/")},
                  appData.path());
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        r = admin({QStringLiteral("conexion"), QStringLiteral("listar")}, appData.path());
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        QVERIFY2(r.texto.contains(QStringLiteral("Matriz\tsrv:/erp/datos/")), qPrintable(r.texto));
        // The name is stored with ñ, í and the space each replaced by an underscore: "Compañía
        // Sur" becomes "Compa__a_Sur".
        QVERIFY2(r.texto.contains(QStringLiteral("Compa__a_Sur\t/sur/")), qPrintable(r.texto));
        QVERIFY2(!r.texto.contains(QStringLiteral("No existe")), qPrintable(r.texto)); // the per-user file was made too

        // The same name for another folder is refused, then replaced when asked.
        r = admin({QStringLiteral("conexion"), QStringLiteral("agregar"), QStringLiteral("Matriz"),
                   QStringLiteral("--directorio"), QStringLiteral("/otro/")},
                  appData.path());
        // Adding a name that already exists is refused with exit 1 unless --reemplazar is given.
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.texto.contains(QStringLiteral("Ya existe la conexión Matriz")), qPrintable(r.texto));
        r = admin({QStringLiteral("conexion"), QStringLiteral("agregar"), QStringLiteral("Matriz"),
                   QStringLiteral("--directorio"), QStringLiteral("/otro/"), QStringLiteral("--reemplazar")},
                  appData.path());
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));

        r = admin({QStringLiteral("conexion"), QStringLiteral("quitar"), QStringLiteral("Matriz")}, appData.path());
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        // Removing a connection that is already gone exits 1.
        r = admin({QStringLiteral("conexion"), QStringLiteral("quitar"), QStringLiteral("Matriz")}, appData.path());
        QCOMPARE(r.codigo, 1);
        r = admin({QStringLiteral("conexion"), QStringLiteral("listar")}, appData.path());
        QVERIFY2(!r.texto.contains(QStringLiteral("Matriz")), qPrintable(r.texto));
        // Removing one connection leaves the others.
        QVERIFY2(r.texto.contains(QStringLiteral("Compa__a_Sur")), qPrintable(r.texto));
    }
};

QTEST_GUILESS_MAIN(TestAdminCli)
#include "test_admin_cli.moc"
