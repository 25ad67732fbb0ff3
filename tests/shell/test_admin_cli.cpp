// quilvas-admin on a copy of the demo ERP, as an administrator runs it.
#include "support/test_databases.h"

#include <QProcess>
#include <QtTest>

namespace {

struct Salida {
    int codigo;
    QString texto;
};

Salida admin(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral(QUILVAS_ADMIN), argumentos);
    if (!p.waitForFinished(300000))
        qFatal("quilvas-admin did not finish");
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

} // namespace

class TestAdminCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void installsThenVerifies()
    {
        testsupport::DatabaseFolder carpeta(false);
        carpeta.copyDemoErp();
        const QStringList comunes{QStringLiteral("--datos"), carpeta.path(), QStringLiteral("--empresa"),
                                  QStringLiteral("DEMO"), QStringLiteral("--usuario"), QStringLiteral("SYSDBA"),
                                  QStringLiteral("--clave"), QStringLiteral("masterkey")};

        Salida r = admin(QStringList{QStringLiteral("verificar-bd")} + comunes);
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.texto.contains(QStringLiteral("Es necesario actualizar la base de datos")), qPrintable(r.texto));

        r = admin(QStringList{QStringLiteral("actualizar-bd")} + comunes);
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        QVERIFY(r.texto.contains(QStringLiteral(": Inicia")));
        QVERIFY(r.texto.contains(QStringLiteral(" - Se dieron permisos")));
        QVERIFY(r.texto.contains(QStringLiteral("* Terminado *")));

        r = admin(QStringList{QStringLiteral("verificar-bd")} + comunes);
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));

        // A second run completes too.
        r = admin(QStringList{QStringLiteral("actualizar-bd")} + comunes);
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("no command") << QStringList{} << "actualizar-bd o verificar-bd";
        QTest::newRow("missing options") << QStringList{"verificar-bd", "--empresa", "DEMO"} << "Faltan datos";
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
        const Salida r = admin({QStringLiteral("actualizar-bd"), QStringLiteral("--datos"), carpeta.path(),
                                QStringLiteral("--empresa"), QStringLiteral("NOEXISTE"), QStringLiteral("--usuario"),
                                QStringLiteral("SYSDBA"), QStringLiteral("--clave"), QStringLiteral("x")});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.texto.contains(QStringLiteral("NOEXISTE")), qPrintable(r.texto));
    }
};

QTEST_GUILESS_MAIN(TestAdminCli)
#include "test_admin_cli.moc"
