// quilvas-demo --listo leaves an ERP on which a cashier logs in and
// captures: the system installed, the settings capture reads, and every
// demo user logging in with a valid register, cashier, branch and
// warehouse and the rights the demo gives them.
#include "demo_tool.h"

#include "app/inicio_sesion.h"
#include "capture/ajustes_captura.h"
#include "comun/clave_serie.h"
#include "shell/esquema.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestDemoListo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_antes;
    std::unique_ptr<Sesion> m_sesion;

    Sesion& s() { return *m_sesion; }

    QVariant scalar(const QString& sql, const QVariantHash& params = {})
    {
        return s().creaQuery(true)->scalar(sql, params);
    }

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
        QDir::setCurrent(m_dir.path());
        const QString folder = m_dir.filePath(QStringLiteral("demo"));
        const DemoToolRun run = runDemoTool({folder, QStringLiteral("--listo"), QStringLiteral("--articulos"),
                                             QStringLiteral("40"), QStringLiteral("--clientes"), QStringLiteral("15"),
                                             QStringLiteral("--ordenes"), QStringLiteral("3")},
                                            m_dir.filePath(QStringLiteral("appdata")));
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

        m_sesion = std::make_unique<Sesion>();
        const auto params = [&](const QString& archivo) {
            db::ConnectionParams p;
            p.database = folder + QLatin1Char('/') + archivo;
            p.user = QStringLiteral("SYSDBA");
            p.password = QStringLiteral("masterkey");
            return p;
        };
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
        ini.write("[OrdenVta]\ncaja=2\n");
        ini.close();
        QDir::setCurrent(estacion.path());
        const DemoToolRun run = runDemoTool({estacion.filePath(QStringLiteral("demo")), QStringLiteral("--listo")},
                                            estacion.filePath(QStringLiteral("appdata")));
        QDir::setCurrent(m_dir.path());
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.contains(QStringLiteral("Ordenes.ini")), qPrintable(run.errors));
        QVERIFY(!QFileInfo::exists(estacion.filePath(QStringLiteral("demo"))));
        QVERIFY(!QFileInfo::exists(estacion.filePath(QStringLiteral("appdata"))));
    }

    void schemaIsCurrent() { QCOMPARE(EstadoBaseDatos(s()), EstadoEsquema::Actual); }

    void captureFindsItsSettings()
    {
        const AjustesCaptura a = leeAjustesCaptura(s().registro(), false);
        QVERIFY(a.PrecSp);
        QVERIFY(a.Combos);
        QVERIFY(a.precioCapturaConIva);
        QVERIFY(!a.Agrupa); // excluded by combos
        QCOMPARE(scalar(QStringLiteral("select nombre from clientes where cliente_id = :id"),
                        {{QStringLiteral("id"), a.CteID}})
                     .toString(),
                 QStringLiteral("Público en General"));
        // The key proposed for a new customer is free.
        QVERIFY(!a.SerieCliente.isEmpty());
        QCOMPARE(scalar(QStringLiteral("select count(*) from claves_clientes where clave_cliente = :c"),
                        {{QStringLiteral("c"), RellenaClave(a.SerieCliente, 6)}})
                     .toInt(),
                 0);
        QCOMPARE(nombreLista(QStringLiteral("precio1")), QStringLiteral("Precio de lista"));
        QCOMPARE(nombreLista(QStringLiteral("precio2")), QStringLiteral("Crédito"));
    }

    // What the price choice list offers, in its order: every list but the minimum price.
    void priceListsShownWhileCapturing()
    {
        QMap<int, QString> mostradas;
        auto q = s().creaQuery(true);
        q->exec(QStringLiteral("select precio_empresa_id from precios_empresa"));
        QList<int> listas;
        while (q->next())
            listas << q->toInt(0);
        for (int id : listas) {
            const QString carpeta = QStringLiteral("Precio_") + QString::number(id);
            const auto valor = [&](const QString& nombre) {
                QString v;
                s().registro().ValorRegistro(QStringLiteral("OrdenesPV"), carpeta, QString(), nombre, v, true);
                return v;
            };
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
        QVERIFY(!usaOrdenesIni());
        QCOMPARE(PreparaUsuario(s(), usuario), ResultadoAcceso::Listo);
        LeeDatosUsuario(s());
        QVERIFY(s().Reg_Id > 0);

        for (int modulo : abre)
            QVERIFY2(s().AccesoModulos[size_t(modulo)] != 0, qPrintable(QString::number(modulo)));
        for (int modulo : noAbre)
            QVERIFY2(s().AccesoModulos[size_t(modulo)] == 0, qPrintable(QString::number(modulo)));
        // "Nuevo" in both lists; "Cambiar el precio" not for the salesperson.
        for (int lista : {30, 31}) {
            QVERIFY(s().AccesoModulos[size_t(lista)] & 2);
            QCOMPARE(bool(s().AccesoModulos[size_t(lista)] & 8), cambiaPrecios);
        }

        const ValoresUsuario v = leeValoresUsuario(s(), s().Usuario_Id, s().Usuario);
        QVERIFY(scalar(QStringLiteral("select consecutivo from folios_cajas where caja_id = :caja and tipo_docto = 'O'"),
                       {{QStringLiteral("caja"), v.caja}})
                    .toInt()
                > 0);
        QCOMPARE(scalar(QStringLiteral("select count(*) from cajeros c where c.cajero_id = :cajero and"
                                       " (c.operar_cajas = 'T' or exists (select 1 from cajas_cajeros j"
                                       "   where j.cajero_id = c.cajero_id and j.caja_id = :caja))"),
                        {{QStringLiteral("caja"), v.caja}, {QStringLiteral("cajero"), v.cajero}})
                     .toInt(),
                 1);
        QCOMPARE(scalar(QStringLiteral("select count(*) from almacenes a where a.almacen_id = :almacen"
                                       " and a.sucursal_id = :sucursal"),
                        {{QStringLiteral("almacen"), v.almacen}, {QStringLiteral("sucursal"), v.sucursal}})
                     .toInt(),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestDemoListo)
#include "test_demo_listo.moc"
