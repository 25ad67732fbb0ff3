// Where the ERP's connections are found and how database paths are built.
#include "comun/usuario_windows.h"
#include "shell/conexiones_erp.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void escribe(const QString& ruta, const QByteArray& contenido)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

QByteArray barraUsuario(const QString& usuario, const QString& conexion)
{
    return QStringLiteral("<ProgramData><CurrentUser><%1><Software><Microsip><Barra_Microsip>"
                          "<Usuario>%2</Usuario><Conexi_n>%3</Conexi_n>"
                          "</Barra_Microsip></Microsip></Software></%1></CurrentUser></ProgramData>")
        .arg(UsuarioWindows(), usuario, conexion)
        .toUtf8();
}

} // namespace

class TestConexionesErp : public QObject {
    Q_OBJECT

    QTemporaryDir m_comun;
    QTemporaryDir m_local;

private Q_SLOTS:
    void init()
    {
        qputenv("QUILVAS_COMMON_APPDATA", m_comun.path().toUtf8());
        qputenv("QUILVAS_LOCAL_APPDATA", m_local.path().toUtf8());
        QDir(m_comun.path()).removeRecursively();
        QDir(m_local.path()).removeRecursively();
    }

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
    void paths()
    {
        QFETCH(QString, servidor);
        QFETCH(QString, directorio);
        QFETCH(int, protocolo);
        QFETCH(QString, config);
        QFETCH(QString, empresa);
        const ConexionErp c{QStringLiteral("x"), servidor, directorio, protocolo};
        QCOMPARE(rutaConfig(c.DB()), config);
        QCOMPARE(rutaEmpresa(c.DB(), QStringLiteral("DEMO")), empresa);
        QCOMPARE(rutaMetadatos(c.DB()), QString(config).replace(QStringLiteral("Config"), QStringLiteral("Metadatos")));
    }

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
        QVERIFY(cfg.usaArchivo());
        QStringList nombres;
        for (const ConexionErp& c : cfg.conexiones())
            nombres << c.nombre;
        QCOMPARE(nombres, (QStringList{"ABC", "A_B", "Local"}));
        QCOMPARE(cfg.conexion(QStringLiteral("ABC"))->DB(), QStringLiteral("\\\\SRV\\D:\\Datos\\"));
        QCOMPARE(cfg.conexion(QStringLiteral("A_B"))->DB(), QStringLiteral("/datos/"));
        QCOMPARE(cfg.conexion(QStringLiteral("Local"))->DB(), QStringLiteral("/srv/"));
        QCOMPARE(cfg.ultimoUsuario(), QStringLiteral("cajero1"));
        QCOMPARE(cfg.ultimaConexion(), QStringLiteral("Local"));

        // Written back into the per-user file, read again next time.
        cfg.guardaUltimaConexion(QStringLiteral("SYSDBA"), QStringLiteral("ABC"));
        ConfiguracionErp otra;
        QVERIFY(otra.carga());
        QCOMPARE(otra.ultimoUsuario(), QStringLiteral("SYSDBA"));
        QCOMPARE(otra.ultimaConexion(), QStringLiteral("ABC"));
    }

    void badFilesKeepWhatWasRead_data()
    {
        QTest::addColumn<QByteArray>("comun");
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<int>("conexiones");
        const QByteArray buena = "<ProgramData><LocalMachine><Software><Microsip><Conexiones>"
                                 "<C1><Directorio_de_datos>/d/</Directorio_de_datos></C1>"
                                 "</Conexiones></Microsip></Software></LocalMachine></ProgramData>";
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
        if (!local.isEmpty())
            escribe(ConfiguracionErp::archivoLocal(), local);
        ConfiguracionErp cfg;
        QVERIFY(!cfg.carga());
        QCOMPARE(cfg.conexiones().size(), conexiones);
    }

    void registryWithoutTheMachineFile()
    {
        {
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
        QVERIFY(!cfg.usaArchivo());
        QCOMPARE(cfg.conexiones().size(), 1);
        QCOMPARE(cfg.conexiones().first().DB(), QStringLiteral("srv:/erp/"));
        QCOMPARE(cfg.ultimoUsuario(), QStringLiteral("VENDEDOR1"));
        cfg.guardaUltimaConexion(QStringLiteral("SYSDBA"), QStringLiteral("Matriz"));
        ConfiguracionErp otra;
        otra.carga();
        QCOMPARE(otra.ultimoUsuario(), QStringLiteral("SYSDBA"));
    }

    void nothingConfigured()
    {
        ConfiguracionErp cfg;
        QVERIFY(cfg.carga());
        QVERIFY(cfg.conexiones().isEmpty());
    }

    void demoRegistration()
    {
        registraConexionErp(QStringLiteral("demo"), QString(), QStringLiteral("/tmp/demo/"), 0, QStringLiteral("SYSDBA"));
        registraConexionErp(QStringLiteral("2 sucursal"), QStringLiteral("srv"), QStringLiteral("/e/"), 2, QStringLiteral("SYSDBA"));
        registraConexionErp(QStringLiteral("demo"), QString(), QStringLiteral("/tmp/otro/"), 0, QStringLiteral("CAJERO1"));
        ConfiguracionErp cfg;
        QVERIFY(cfg.carga());
        QCOMPARE(cfg.conexiones().size(), 2);
        QCOMPARE(cfg.ultimaConexion(), QStringLiteral("demo"));
        // A name that is not a valid element name is proposed as it is listed.
        registraConexionErp(QStringLiteral("Datos Prueba"), QString(), QStringLiteral("/d/"), 0, QStringLiteral("SYSDBA"));
        cfg.carga();
        QVERIFY(cfg.conexion(cfg.ultimaConexion()));
        QCOMPARE(cfg.ultimaConexion(), QStringLiteral("Datos_Prueba"));
        registraConexionErp(QStringLiteral("demo"), QString(), QStringLiteral("/tmp/otro/"), 0, QStringLiteral("CAJERO1"));
        cfg.carga();
        QCOMPARE(cfg.conexiones().size(), 3);
        QCOMPARE(cfg.conexion(QStringLiteral("demo"))->DB(), QStringLiteral("/tmp/otro/"));
        QCOMPARE(cfg.conexion(QStringLiteral("2_sucursal"))->DB(), QStringLiteral("srv:/e/"));
        QCOMPARE(cfg.ultimoUsuario(), QStringLiteral("CAJERO1"));
        QCOMPARE(cfg.ultimaConexion(), QStringLiteral("demo"));
    }
};

QTEST_GUILESS_MAIN(TestConexionesErp)
#include "test_conexiones_erp.moc"
