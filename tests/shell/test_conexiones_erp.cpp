// Where the ERP's connections are found and how database paths are built.
#include "comun/usuario_windows.h"
#include "shell/conexiones_erp.h"
#include "shell/edicion_conexiones_erp.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Creates the parent folders of ruta first, so a test can write into a folder that init removed. A
// failed open is recorded as a test failure, and the calling test goes on.
void escribe(const QString& ruta, const QByteArray& contenido)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to empty content.
QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a per-user file whose bar holds the given user and connection. The bar sits under an
// element named after UsuarioWindows(); %1 fills both the opening and the closing tag of that
// element.
QByteArray barraUsuario(const QString& usuario, const QString& conexion)
{
    return QStringLiteral("<ProgramData><CurrentUser><%1><Software><Microsip><Barra_Microsip>"
                          "<Usuario>%2</Usuario><Conexi_n>%3</Conexi_n>"
                          "</Barra_Microsip></Microsip></Software></%1></CurrentUser></ProgramData>")
        .arg(UsuarioWindows(), usuario, conexion)
        .toUtf8();
}

} // namespace

// Tests for ConfiguracionErp, the path builders, registraConexionErp and EdicionConexionesErp.
// Every case reads and writes only under the two temporary folders.
class TestConexionesErp : public QObject {
    Q_OBJECT

    QTemporaryDir m_comun;
    // m_comun holds the machine-wide files and m_local the per-user files. Both folders live as
    // long as the test object and are emptied before each test.
    QTemporaryDir m_local;

private Q_SLOTS:
    // Runs before every test function. It points both environment variables at the temporary
    // folders, then deletes everything in them, so no test sees files left by the one before. The
    // tests that write registro.ini straight into these folders rely on the configuration being
    // read from here.
    void init()
    {
        qputenv("QUILVAS_COMMON_APPDATA", m_comun.path().toUtf8());
        qputenv("QUILVAS_LOCAL_APPDATA", m_local.path().toUtf8());
        QDir(m_comun.path()).removeRecursively();
        QDir(m_local.path()).removeRecursively();
    }

    // Each row gives the server, data folder and protocol, and the expected Config and company
    // paths. With SRV and D:\Datos\, protocol 1 gives \\SRV\D:\Datos\System\Config.fdb and
    // protocol 2 gives SRV:D:\Datos\System\Config.fdb. A folder without backslashes is joined with
    // forward slashes, and an empty server with protocol 0 leaves the folder as it is.
    void paths_data()
    {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("directorio");
        QTest::addColumn<int>("protocolo");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("empresa");
        QTest::newRow("protocol 1: UNC share") << "SRV" << "D:\\Datos\\" << 1 << "\\\\SRV\\D:\\Datos\\System\\Config.fdb"
                                               << "\\\\SRV\\D:\\Datos\\DEMO.fdb";
        QTest::newRow("server, protocol 2") << "SRV" << "D:\\Datos\\" << 2 << "SRV:D:\\Datos\\System\\Config.fdb"
                                            << "SRV:D:\\Datos\\DEMO.fdb";
        QTest::newRow("no backslash: slash") << "localhost" << "/srv/erp/" << 2 << "localhost:/srv/erp/System/Config.fdb"
                                             << "localhost:/srv/erp/DEMO.fdb";
        QTest::newRow("embedded") << "" << "/srv/erp/" << 0 << "/srv/erp/System/Config.fdb" << "/srv/erp/DEMO.fdb";
    }
    // The Metadatos path is expected to differ from the Config path only in its file name, so no
    // column of its own is needed.
    void paths()
    {
        QFETCH(QString, servidor);
        QFETCH(QString, directorio);
        QFETCH(int, protocolo);
        QFETCH(QString, config);
        QFETCH(QString, empresa);
        // The name "x" plays no part; only the server, folder and protocol shape the paths built
        // from DB().
        const ConexionErp c{QStringLiteral("x"), servidor, directorio, protocolo};
        QCOMPARE(rutaConfig(c.DB()), config);
        QCOMPARE(rutaEmpresa(c.DB(), QStringLiteral("DEMO")), empresa);
        QCOMPARE(rutaMetadatos(c.DB()), QString(config).replace(QStringLiteral("Config"), QStringLiteral("Metadatos")));
    }

    // The machine file lists four elements, but only three connections come out. _ABC_ is listed
    // as ABC, and A_B keeps its inner underscore. SinDirectorio, which has no data folder, is
    // dropped. Local, with an empty server and protocol 3, yields its bare folder.
    void connectionsFromTheFiles()
    {
        escribe(ConfiguracionErp::archivoComun(),
                "<ProgramData><LocalMachine><Software><Microsip><Conexiones>"
                "<_ABC_><Nombre_del_servidor>SRV</Nombre_del_servidor><Directorio_de_datos>D:\\Datos\\</Directorio_de_datos>"
                "<Protocolo>1</Protocolo></_ABC_>"
                "<A_B><Directorio_de_datos>/datos/</Directorio_de_datos></A_B>"
                "<SinDirectorio><Nombre_del_servidor>X</Nombre_del_servidor></SinDirectorio>"
                "<Local><Nombre_del_servidor></Nombre_del_servidor><Directorio_de_datos>/srv/</Directorio_de_datos>"
                "<Protocolo>3</Protocolo></Local>"
                "</Conexiones></Microsip></Software></LocalMachine></ProgramData>");
        escribe(ConfiguracionErp::archivoLocal(), barraUsuario(QStringLiteral("cajero1"), QStringLiteral("Local")));
        ConfiguracionErp cfg;
        QVERIFY(cfg.carga());
        // usaArchivo is true here because the connections come from the XML file. In
        // registryWithoutTheMachineFile the same call is false.
        QVERIFY(cfg.usaArchivo());
        QStringList nombres;
        for (const ConexionErp& c : cfg.conexiones())
            nombres << c.nombre;
        QCOMPARE(nombres, (QStringList{"ABC", "A_B", "Local"}));
        // Protocol 1 turns server and folder into the UNC form \\SRV\D:\Datos\, as in the paths
        // rows.
        QCOMPARE(cfg.conexion(QStringLiteral("ABC"))->DB(), QStringLiteral("\\\\SRV\\D:\\Datos\\"));
        QCOMPARE(cfg.conexion(QStringLiteral("A_B"))->DB(), QStringLiteral("/datos/"));
        QCOMPARE(cfg.conexion(QStringLiteral("Local"))->DB(), QStringLiteral("/srv/"));
        QCOMPARE(cfg.ultimoUsuario(), QStringLiteral("cajero1"));
        QCOMPARE(cfg.ultimaConexion(), QStringLiteral("Local"));

        // Written back into the per-user file, read again next time.
        cfg.guardaUltimaConexion(QStringLiteral("SYSDBA"), QStringLiteral("ABC"));
        // A fresh object proves the saved user and connection reached the per-user file and are
        // not just held in cfg.
        ConfiguracionErp otra;
        QVERIFY(otra.carga());
        QCOMPARE(otra.ultimoUsuario(), QStringLiteral("SYSDBA"));
        QCOMPARE(otra.ultimaConexion(), QStringLiteral("ABC"));
    }

    // A malformed machine file yields no connections at all. A good machine file whose per-user
    // file is missing or malformed keeps its one connection, even though carga reports failure.
    void badFilesKeepWhatWasRead_data()
    {
        QTest::addColumn<QByteArray>("comun");
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<int>("conexiones");
        const QByteArray buena = "<ProgramData><LocalMachine><Software><Microsip><Conexiones>"
                                 "<C1><Directorio_de_datos>/d/</Directorio_de_datos></C1>"
                                 "</Conexiones></Microsip></Software></LocalMachine></ProgramData>";
        // The machine file is cut off mid-tag. An empty local column means no per-user file is
        // written.
        QTest::newRow("malformed machine file") << QByteArray("<ProgramData><Local") << QByteArray() << 0;
        QTest::newRow("per-user file missing") << buena << QByteArray() << 1;
        QTest::newRow("per-user file malformed") << buena << QByteArray("not xml at all") << 1;
    }
    void badFilesKeepWhatWasRead()
    {
        QFETCH(QByteArray, comun);
        QFETCH(QByteArray, local);
        QFETCH(int, conexiones);
        escribe(ConfiguracionErp::archivoComun(), comun);
        // Skipping the write for an empty column is what produces the "per-user file missing" row.
        if (!local.isEmpty())
            escribe(ConfiguracionErp::archivoLocal(), local);
        ConfiguracionErp cfg;
        // carga returns false in every row, yet the connections parsed before the failure stay
        // available.
        QVERIFY(!cfg.carga());
        QCOMPARE(cfg.conexiones().size(), conexiones);
    }

    // With no machine XML, connections and the last login come from the registro.ini files in the
    // two folders. Their keys use spaces, such as "Nombre del servidor", where the XML uses
    // underscores. The user key is "Conexión", while the XML element is Conexi_n.
    void registryWithoutTheMachineFile()
    {
        {
            // The QSettings objects live only in this block, so their destructors flush the INI
            // files before carga reads them.
            QSettings maquina(m_comun.filePath(QStringLiteral("Microsip/registro.ini")), QSettings::IniFormat);
            maquina.setValue(QStringLiteral("Conexiones/Matriz/Protocolo"), 2);
            maquina.setValue(QStringLiteral("Conexiones/Matriz/Nombre del servidor"), QStringLiteral("srv"));
            maquina.setValue(QStringLiteral("Conexiones/Matriz/Directorio de datos"), QStringLiteral("/erp/"));
            QSettings usuario(m_local.filePath(QStringLiteral("Microsip/registro.ini")), QSettings::IniFormat);
            usuario.setValue(QStringLiteral("Barra Microsip/Usuario"), QStringLiteral("VENDEDOR1"));
            usuario.setValue(QStringLiteral("Barra Microsip/Conexión"), QStringLiteral("Matriz"));
        }
        ConfiguracionErp cfg;
        QVERIFY(cfg.carga());
        // usaArchivo false marks the INI files as the source of the connections.
        QVERIFY(!cfg.usaArchivo());
        QCOMPARE(cfg.conexiones().size(), 1);
        // Protocol 2 joins server and folder with a colon: srv and /erp/ give srv:/erp/.
        QCOMPARE(cfg.conexiones().first().DB(), QStringLiteral("srv:/erp/"));
        QCOMPARE(cfg.ultimoUsuario(), QStringLiteral("VENDEDOR1"));
        // A second object reads SYSDBA back, so the save went to a file that carga reads when no
        // machine XML exists.
        cfg.guardaUltimaConexion(QStringLiteral("SYSDBA"), QStringLiteral("Matriz"));
        ConfiguracionErp otra;
        otra.carga();
        QCOMPARE(otra.ultimoUsuario(), QStringLiteral("SYSDBA"));
    }

    // With both folders empty, carga succeeds with no connections. A machine file without a
    // per-user file fails instead, as missingPerUserFileIsCreatedByTheLogin shows.
    void nothingConfigured()
    {
        ConfiguracionErp cfg;
        QVERIFY(cfg.carga());
        QVERIFY(cfg.conexiones().isEmpty());
    }

    // registraConexionErp takes a name, server, folder, protocol, user and an optional replace
    // flag. It adds the connection, records the last login, and returns the name as the connection
    // is listed.
    void demoRegistration()
    {
        registraConexionErp(QStringLiteral("demo"), QString(), QStringLiteral("/tmp/demo/"), 0, QStringLiteral("SYSDBA"));
        // "2 sucursal" is not a valid element name, so it is stored as 2_sucursal, as the lookup
        // further down shows.
        registraConexionErp(QStringLiteral("2 sucursal"), QStringLiteral("srv"), QStringLiteral("/e/"), 2, QStringLiteral("SYSDBA"));
        // The same connection again only changes the last user.
        registraConexionErp(QStringLiteral("demo"), QString(), QStringLiteral("/tmp/demo/"), 0, QStringLiteral("CAJERO1"));
        // Only two connections exist: registering demo again with the same folder added nothing
        // and only set CAJERO1 as the last user.
        ConfiguracionErp cfg;
        QVERIFY(cfg.carga());
        QCOMPARE(cfg.conexiones().size(), 2);
        QCOMPARE(cfg.ultimaConexion(), QStringLiteral("demo"));
        QCOMPARE(cfg.ultimoUsuario(), QStringLiteral("CAJERO1"));
        // A name that is not a valid element name is proposed as it is listed.
        QCOMPARE(registraConexionErp(QStringLiteral("Datos Prueba"), QString(), QStringLiteral("/d/"), 0,
                                     QStringLiteral("SYSDBA")),
                 QStringLiteral("Datos_Prueba"));
        // Reloading picks up the registration of "Datos Prueba", whose listed name Datos_Prueba is
        // now the last connection.
        cfg.carga();
        QCOMPARE(cfg.ultimaConexion(), QStringLiteral("Datos_Prueba"));
        QCOMPARE(cfg.conexion(QStringLiteral("2_sucursal"))->DB(), QStringLiteral("srv:/e/"));

        // Another folder under a name in use: refused, nothing written; replaced when told to.
        const QByteArray antes = contenido(ConfiguracionErp::archivoComun());
        // The same name with a different folder, and no replace flag, throws std::runtime_error.
        // The byte comparison that follows proves the machine file was not touched.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 registraConexionErp(QStringLiteral("demo"), QString(), QStringLiteral("/tmp/otro/"), 0,
                                                     QStringLiteral("CAJERO1")));
        QCOMPARE(contenido(ConfiguracionErp::archivoComun()), antes);
        // With the replace flag true the folder is overwritten. The count of 3 is demo, 2_sucursal
        // and Datos_Prueba, and demo now points to /tmp/otro/.
        registraConexionErp(QStringLiteral("demo"), QString(), QStringLiteral("/tmp/otro/"), 0, QStringLiteral("CAJERO1"),
                            true);
        cfg.carga();
        QCOMPARE(cfg.conexiones().size(), 3);
        QCOMPARE(cfg.conexion(QStringLiteral("demo"))->DB(), QStringLiteral("/tmp/otro/"));
    }

    // Saving the last login changes the two values and not one byte more, in
    // the encoding the file declares, however often it is saved.
    void lastLoginKeepsTheFileByteExact_data()
    {
        // Each row holds the original per-user file, the bytes expected after all saves, and the
        // user and connection saved last.
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QByteArray>("esperado");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("conexion");
        // barra and finBarra wrap the bar in the element named after the Windows user, as
        // barraUsuario does.
        const QByteArray barra = "<CurrentUser><" + UsuarioWindows().toUtf8() + "><Software><Microsip><Barra_Microsip>";
        const QByteArray finBarra = "</Barra_Microsip></Microsip></Software></" + UsuarioWindows().toUtf8() + "></CurrentUser>";
        // In an ISO-8859-1 file, Ñ and í stay single bytes and & becomes &amp;. The two CJK
        // characters, which ISO-8859-1 cannot hold, become numeric character references. The
        // declaration, comment, attribute, Empresa element and CRLF line ends stay as they were.
        QTest::newRow("ISO-8859-1, CRLF, comments, attributes")
            << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ProgramData>\r\n  <!-- Compa\xF1\xED" "a -->\r\n  " + barra
                   + "\r\n    <Empresa tipo='x'>Compa\xF1\xED" "a &amp; Asociados</Empresa>\r\n    <Usuario>cajero1</Usuario>"
                     "\r\n    <Conexi_n>Matriz</Conexi_n>\r\n  "
                   + finBarra + "\r\n</ProgramData>\r\n"
            << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ProgramData>\r\n  <!-- Compa\xF1\xED" "a -->\r\n  " + barra
                   + "\r\n    <Empresa tipo='x'>Compa\xF1\xED" "a &amp; Asociados</Empresa>\r\n    <Usuario>PE\xD1" "A</Usuario>"
                     "\r\n    <Conexi_n>Compa\xF1\xED" "a &amp; &#26085;&#26412;</Conexi_n>\r\n  "
                   + finBarra + "\r\n</ProgramData>\r\n"
            << QStringLiteral("PEÑA") << QStringLiteral("Compañía & 日本");
        // The byte-order mark is kept and no declaration is added. Text is written as UTF-8
        // multibyte sequences, and the self-closing <Usuario/> is opened up to hold its value.
        QTest::newRow("UTF-8 with a byte-order mark, no declaration, empty elements")
            << "\xEF\xBB\xBF<ProgramData>" + barra + "<Usuario/><Conexi_n></Conexi_n>" + finBarra + "</ProgramData>"
            << "\xEF\xBB\xBF<ProgramData>" + barra + "<Usuario>PE\xC3\x91" "A</Usuario><Conexi_n>Compa\xC3\xB1\xC3\xAD" "a &amp; "
                   "\xE6\x97\xA5\xE6\x9C\xAC</Conexi_n>" + finBarra + "</ProgramData>"
            << QStringLiteral("PEÑA") << QStringLiteral("Compañía & 日本");
        // When the bar lacks both elements, they are inserted before its closing tag, each on its
        // own line indented by twelve spaces. The rest of the file keeps its LF line ends.
        QTest::newRow("bar without the two values")
            << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<ProgramData>\n  " + barra + "\n  " + finBarra
                   + "\n</ProgramData>\n"
            << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<ProgramData>\n  " + barra
                   + "\n            <Usuario>SYSDBA</Usuario>\n            <Conexi_n>demo</Conexi_n>\n  " + finBarra
                   + "\n</ProgramData>\n"
            << QStringLiteral("SYSDBA") << QStringLiteral("demo");
    }
    void lastLoginKeepsTheFileByteExact()
    {
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, esperado);
        QFETCH(QString, usuario);
        QFETCH(QString, conexion);
        // A machine file with no connections, so carga fails only if the per-user file is bad.
        escribe(ConfiguracionErp::archivoComun(), "<ProgramData/>");
        escribe(ConfiguracionErp::archivoLocal(), original);
        ConfiguracionErp cfg;
        QVERIFY2(cfg.carga(), qPrintable(cfg.error()));
        // Saves three different users in turn, reloading after each. The third is the row's own
        // user, so the final bytes must equal esperado even after the value has changed and
        // changed back. This shows repeated saves leave no drift.
        for (const QString& otro : {QStringLiteral("Ñandú"), QStringLiteral("x"), usuario}) {
            cfg.guardaUltimaConexion(otro, conexion);
            QVERIFY2(cfg.carga(), qPrintable(cfg.error()));
            QCOMPARE(cfg.ultimoUsuario(), otro);
            QCOMPARE(cfg.ultimaConexion(), conexion);
        }
        // The whole per-user file is compared byte for byte with the expected text.
        QCOMPARE(contenido(ConfiguracionErp::archivoLocal()), esperado);
    }

    // Without the per-user file every start warned and the last user was
    // never remembered: the first login creates it in the ERP's layout.
    void missingPerUserFileIsCreatedByTheLogin()
    {
        // The machine file exists but the per-user file does not. carga fails, and its error names
        // the per-user path.
        escribe(ConfiguracionErp::archivoComun(), "<ProgramData/>");
        ConfiguracionErp cfg;
        QVERIFY(!cfg.carga());
        QVERIFY2(cfg.error().contains(ConfiguracionErp::archivoLocal()), qPrintable(cfg.error()));
        // The save creates the missing file even though the last carga failed. After it, carga
        // succeeds.
        cfg.guardaUltimaConexion(QStringLiteral("CAJERO1"), QStringLiteral("Compañía"));
        QVERIFY2(cfg.carga(), qPrintable(cfg.error()));
        QCOMPARE(cfg.ultimoUsuario(), QStringLiteral("CAJERO1"));
        QCOMPARE(cfg.ultimaConexion(), QStringLiteral("Compañía"));
        const QByteArray creado = contenido(ConfiguracionErp::archivoLocal());
        // The new file declares ISO-8859-1, and "Compañía" is stored as single bytes in it.
        QVERIFY(creado.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
        QVERIFY2(creado.contains("<Conexi_n>Compa\xF1\xED" "a</Conexi_n>"), creado.constData());
    }

    // A file that cannot be read is never rewritten by a save.
    void unreadableFilesAreLeftAlone_data()
    {
        // Each row is a per-user file carga rejects: a raw ampersand, bytes invalid in the
        // declared UTF-8, a root other than ProgramData, and an encoding name that is not
        // recognised.
        QTest::addColumn<QByteArray>("local");
        QTest::newRow("raw ampersand") << QByteArray("<ProgramData><CurrentUser>Tom & Jerry</CurrentUser></ProgramData>");
        QTest::newRow("not in its declared encoding")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProgramData>Compa\xF1\xED" "a</ProgramData>");
        QTest::newRow("another root") << QByteArray("<Otra/>");
        QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"x-nada\"?><ProgramData/>");
    }
    void unreadableFilesAreLeftAlone()
    {
        QFETCH(QByteArray, local);
        escribe(ConfiguracionErp::archivoComun(), "<ProgramData/>");
        escribe(ConfiguracionErp::archivoLocal(), local);
        ConfiguracionErp cfg;
        // After the failed load, both guardaUltimaConexion and registraConexionErp throw. Neither
        // the per-user file nor the machine file changes, even though only the per-user file is
        // bad.
        QVERIFY(!cfg.carga());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, cfg.guardaUltimaConexion(QStringLiteral("SYSDBA"), QStringLiteral("demo")));
        QCOMPARE(contenido(ConfiguracionErp::archivoLocal()), local);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 registraConexionErp(QStringLiteral("demo"), QString(), QStringLiteral("/d/"), 0,
                                                     QStringLiteral("SYSDBA")));
        QCOMPARE(contenido(ConfiguracionErp::archivoLocal()), local);
        QCOMPARE(contenido(ConfiguracionErp::archivoComun()), QByteArray("<ProgramData/>"));
    }

    // Nested 50 000 levels deep the old loader overflowed a 1 MB stack.
    void tooDeepAFileIsRefused()
    {
        // 50 000 nested <a> elements inside the root, with one opening and one closing run.
        const int niveles = 50000;
        escribe(ConfiguracionErp::archivoComun(),
                "<ProgramData>" + QByteArray("<a>").repeated(niveles) + QByteArray("</a>").repeated(niveles) + "</ProgramData>");
        bool cargado = true;
        QString error;
        // carga runs on a thread whose stack is set to 1 MB, so a loader that recursed once per
        // level would crash the test rather than fail. The captured results are read only after
        // wait returns.
        std::unique_ptr<QThread> hilo(QThread::create([&] {
            ConfiguracionErp cfg;
            cargado = cfg.carga();
            error = cfg.error();
        }));
        hilo->setStackSize(1024 * 1024);
        hilo->start();
        // Waits at most 60 seconds; a timeout fails the test.
        QVERIFY(hilo->wait(60000));
        QVERIFY(!cargado);
        // The refusal must mention "niveles" in its error text.
        QVERIFY2(error.contains(QStringLiteral("niveles")), qPrintable(error));
    }

    // The connection list edited as quilvas-admin does.
    void connectionsAddedAndRemoved()
    {
        {
            // agrega returns the name as stored, so "Sucursal Sur" comes back as Sucursal_Sur.
            // guarda writes the machine file, and each edit is scoped so it ends before the file
            // is read.
            EdicionConexionesErp edicion(false);
            QCOMPARE(edicion.agrega({QStringLiteral("Matriz"), QStringLiteral("srv"), QStringLiteral("/erp/"), 2}),
                     QStringLiteral("Matriz"));
            QCOMPARE(edicion.agrega({QStringLiteral("Sucursal Sur"), QString(), QStringLiteral("/sur/"), 0}),
                     QStringLiteral("Sucursal_Sur"));
            edicion.guarda();
        }
        ConfiguracionErp cfg;
        QVERIFY2(cfg.carga(), qPrintable(cfg.error()));
        QCOMPARE(cfg.conexiones().size(), 2);
        QCOMPARE(cfg.conexion(QStringLiteral("Sucursal_Sur"))->DB(), QStringLiteral("/sur/"));
        // A machine file written by the editor starts with the ISO-8859-1 declaration.
        QVERIFY(contenido(ConfiguracionErp::archivoComun()).startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
        // conDos keeps the bytes of the two-connection file, to compare after Norte is added and
        // removed.
        const QByteArray conDos = contenido(ConfiguracionErp::archivoComun());
        {
            EdicionConexionesErp edicion(false);
            // quita returns false for a name that is not there, and Norte is added afterwards.
            QVERIFY(!edicion.quita(QStringLiteral("Norte")));
            QCOMPARE(edicion.agrega({QStringLiteral("Norte"), QString(), QStringLiteral("/norte/"), 0}), QStringLiteral("Norte"));
            edicion.guarda();
        }
        {
            EdicionConexionesErp edicion(false);
            // A new edit session finds Norte in the saved file and removes it. The file must then
            // be byte for byte what it was with two connections.
            QVERIFY(edicion.quita(QStringLiteral("Norte")));
            edicion.guarda();
        }
        // Removing what was added gives back the very same file.
        QCOMPARE(contenido(ConfiguracionErp::archivoComun()), conDos);
    }

    // The first file written takes the connections the registry stand-in held.
    void theRegistryConnectionsCarryOverIntoANewFile()
    {
        {
            // The same INI contents as registryWithoutTheMachineFile, so the only connection at
            // first is Matriz.
            QSettings maquina(m_comun.filePath(QStringLiteral("Microsip/registro.ini")), QSettings::IniFormat);
            maquina.setValue(QStringLiteral("Conexiones/Matriz/Protocolo"), 2);
            maquina.setValue(QStringLiteral("Conexiones/Matriz/Nombre del servidor"), QStringLiteral("srv"));
            maquina.setValue(QStringLiteral("Conexiones/Matriz/Directorio de datos"), QStringLiteral("/erp/"));
            QSettings usuario(m_local.filePath(QStringLiteral("Microsip/registro.ini")), QSettings::IniFormat);
            usuario.setValue(QStringLiteral("Barra Microsip/Usuario"), QStringLiteral("VENDEDOR1"));
            usuario.setValue(QStringLiteral("Barra Microsip/Conexión"), QStringLiteral("Matriz"));
        }
        // Saving one new connection while the list comes from registro.ini writes an XML file.
        // That file also holds Matriz, so the count is 2 and usaArchivo turns true. The last user
        // and connection still come back as VENDEDOR1 and Matriz.
        EdicionConexionesErp edicion(false);
        edicion.agrega({QStringLiteral("Nueva"), QString(), QStringLiteral("/nueva/"), 0});
        edicion.guarda();
        ConfiguracionErp cfg;
        QVERIFY2(cfg.carga(), qPrintable(cfg.error()));
        QVERIFY(cfg.usaArchivo());
        QCOMPARE(cfg.conexiones().size(), 2);
        QCOMPARE(cfg.conexion(QStringLiteral("Matriz"))->DB(), QStringLiteral("srv:/erp/"));
        QCOMPARE(cfg.ultimoUsuario(), QStringLiteral("VENDEDOR1"));
        QCOMPARE(cfg.ultimaConexion(), QStringLiteral("Matriz"));
    }
};

QTEST_GUILESS_MAIN(TestConexionesErp)
#include "test_conexiones_erp.moc"
