// The schema version check and the installation, on copies of the demo ERP.
#include "db/error.h"
#include "db/query.h"
#include "shell/esquema.h"
#include "shell/instalacion.h"
#include "shell/registro.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QtTest>

namespace {

void fijaVersionErp(Sesion& s, const QString& version)
{
    db::Transaction tr(s.fbMetadatos);
    db::Query q(s.fbMetadatos, tr);
    q.exec(QStringLiteral("update versiones_sis v set v.version_sis = :v where v.sistema_id in "
                          "(select sistema_id from sistemas where nombre = 'Microsip - Administración')"),
           {{QStringLiteral("v"), version}});
    tr.commit();
    s.fbMetaTrans.commit(); // the next read starts a fresh snapshot
}

QString versionGuardada(Sesion& s)
{
    auto q = s.creaQuery(true);
    return q->scalar(QStringLiteral("select valor from zrt_registro where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"))
        .toString();
}

int cuenta(Sesion& s, const QString& tabla)
{
    auto q = s.creaQuery(true);
    return q->scalar(QStringLiteral("select count(*) from ") + tabla).toInt();
}

} // namespace

class TestEsquema : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_instalada; // one installed copy shared by the version rows

private Q_SLOTS:
    void cleanupTestCase() { m_instalada.reset(); }

    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("texto");
        QTest::newRow("15") << "7210315" << "7.21.15";
        QTest::newRow("leading zero dropped") << "7210305" << "7.21.5";
    }
    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, texto);
        QCOMPARE(TextoVersionMicrosip(version), texto);
    }

    void erpVersionBoundary_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("721 accepted") << "7219999" << true;
        QTest::newRow("older accepted") << "7100101" << true;
        QTest::newRow("722 refused") << "7220001" << false;
        QTest::newRow("800 refused") << "8000101" << false;
    }
    void erpVersionBoundary()
    {
        QFETCH(QString, version);
        QFETCH(bool, aceptada);
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        bool terminada = false;
        demo.sesion().terminaAplicacion = [&] { terminada = true; };
        fijaVersionErp(demo.sesion(), version);
        QString texto;
        QCOMPARE(VersionMicrosipValida(demo.sesion(), texto), aceptada);
        QCOMPARE(texto, TextoVersionMicrosip(version));

        ScriptedMensaje mensajes;
        VerificaBaseDatos(demo.sesion(), true); // silent: the refusal is shown anyway
        QCOMPARE(terminada, !aceptada);
        const QString rechazo = QStringLiteral("Ordenes Quilvas 2025 no es compatible con la versión de Microsip ") + texto;
        QCOMPARE(mensajes.textos().contains(rechazo), !aceptada);
    }

    void storedSchemaVersions_data()
    {
        QTest::addColumn<QVariant>("guardada"); // null = row deleted
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("mensaje");
        const QString actualizar = QStringLiteral("Es necesario actualizar la base de datos para continuar");
        QTest::newRow("equal") << QVariant("000016") << int(EstadoEsquema::Actual) << QString();
        QTest::newRow("older") << QVariant("000015") << int(EstadoEsquema::Anterior) << actualizar;
        QTest::newRow("empty") << QVariant("") << int(EstadoEsquema::Anterior) << actualizar;
        QTest::newRow("absent") << QVariant() << int(EstadoEsquema::Anterior) << actualizar;
        QTest::newRow("newer") << QVariant("000017") << int(EstadoEsquema::Posterior)
                               << QStringLiteral("La base de datos no es compatible, debe actualizar el sistema");
    }
    void storedSchemaVersions()
    {
        QFETCH(QVariant, guardada);
        QFETCH(int, estado);
        QFETCH(QString, mensaje);
        if (!m_instalada)
            m_instalada = std::make_unique<SesionDemo>();
        Sesion& s = m_instalada->sesion();
        auto q = s.creaQuery(false);
        if (guardada.isNull())
            q->exec(QStringLiteral("delete from zrt_registro where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"));
        else
            q->exec(QStringLiteral("update zrt_registro set valor = :v where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"),
                    {{QStringLiteral("v"), guardada}});
        QCOMPARE(int(EstadoBaseDatos(s)), estado);
        {
            ScriptedMensaje mensajes;
            QCOMPARE(VerificaBaseDatos(s, true), estado == int(EstadoEsquema::Actual));
            QVERIFY(mensajes.mostrados.isEmpty());
        }
        ScriptedMensaje mensajes;
        VerificaBaseDatos(s, false);
        QCOMPARE(mensajes.textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        if (guardada.isNull()) // reading a missing value created it empty
            QCOMPARE(versionGuardada(s), QString());
    }

    void companyWithoutTheSchema()
    {
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        QCOMPARE(EstadoBaseDatos(demo.sesion()), EstadoEsquema::SinEsquema);
        {
            ScriptedMensaje mensajes;
            QVERIFY(!VerificaBaseDatos(demo.sesion(), true));
            QVERIFY(mensajes.mostrados.isEmpty());
        }
        ScriptedMensaje mensajes;
        QVERIFY(!VerificaBaseDatos(demo.sesion(), false));
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Es necesario actualizar la base de datos para continuar")});
    }

    void tableAndFieldChecks()
    {
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        QVERIFY(ExisteTabla(demo.sesion(), QStringLiteral(" doctos_pv ")));
        QVERIFY(ExisteTabla(demo.sesion(), QStringLiteral("DOCTOS _PV")));
        QVERIFY(!ExisteTabla(demo.sesion(), QStringLiteral("ZRT_REGISTRO")));
        QVERIFY(ExisteCampo(demo.sesion(), QStringLiteral("DOCTOS_PV"), QStringLiteral("FOLIO")));
        QVERIFY(!ExisteCampo(demo.sesion(), QStringLiteral("doctos_pv"), QStringLiteral("FOLIO")));
    }

    void installationTwiceChangesNoData()
    {
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        Sesion& s = demo.sesion();
        const QStringList primera = SesionDemo::instala(s);
        QVERIFY(primera.first().endsWith(QStringLiteral(": Inicia")));
        for (const QString& paso : {QStringLiteral(" - Se crearon las tablas"), QStringLiteral(" - Se insertaron los datos"),
                                    QStringLiteral(" - Se crearon los índices"), QStringLiteral(" - Se crearon los procedimientos"),
                                    QStringLiteral(" - Se dieron permisos"), QStringLiteral("* Terminado *")})
            QVERIFY2(primera.filter(paso).size() == 1, qPrintable(paso));
        QCOMPARE(versionGuardada(s), QStringLiteral("000016"));
        QCOMPARE(EstadoBaseDatos(s), EstadoEsquema::Actual);

        const QStringList tablas{QStringLiteral("zrt_menusistema"), QStringLiteral("zrt_menubotones"),
                                 QStringLiteral("zrt_menubotondef"), QStringLiteral("zrt_registro")};
        QList<int> antes;
        for (const QString& t : tablas)
            antes << cuenta(s, t);
        auto carpetas = [&] {
            db::Query q(s.fbConfig, s.fbConfigTrans);
            return q.scalar(QStringLiteral("select count(*) from rb_folder where name in "
                                           "('Quilvas', 'Órdenes Quilvas', 'Formas')")).toInt();
        };
        QCOMPARE(carpetas(), 3);

        // The second run meets every object already there: those statements
        // are logged as skipped and the installation still completes.
        const QStringList segunda = SesionDemo::instala(s);
        QVERIFY(!segunda.filter(QStringLiteral("Omitido")).isEmpty());
        QVERIFY(!segunda.filter(QStringLiteral("* Terminado *")).isEmpty());
        QList<int> despues;
        for (const QString& t : tablas)
            despues << cuenta(s, t);
        QCOMPARE(despues, antes);
        QCOMPARE(carpetas(), 3);
        QCOMPARE(versionGuardada(s), QStringLiteral("000016"));
    }

    void installationRefusesANewerSchema()
    {
        SesionDemo demo;
        auto q = demo.sesion().creaQuery(false);
        q->exec(QStringLiteral("update zrt_registro set valor = '000017' where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"));
        ScriptedMensaje mensajes;
        QStringList bitacora;
        const auto r = InstalacionEsquema::ejecuta(demo.sesion(), [&](const QString& l) { bitacora << l; });
        QCOMPARE(r, InstalacionEsquema::Resultado::Rechazada);
        QVERIFY(bitacora.isEmpty());
        QCOMPARE(mensajes.textos(),
                 QStringList{QStringLiteral("La base de datos no es compatible, es necesario actualizar el sistema")});
        QCOMPARE(versionGuardada(demo.sesion()), QStringLiteral("000017"));
    }

    void nextIdCreatesMissingGenerators()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        // Suma 0 peeks: the generator is made but not moved.
        QCOMPARE(s.GetNextID(QStringLiteral("PRUEBA0"), 0), 1);
        QCOMPARE(s.GetNextID(QStringLiteral("PRUEBA0"), 0), 1);
        // Suma 1 on a missing generator sets it to 1; then it counts on.
        QCOMPARE(s.GetNextID(QStringLiteral("PRUEBA1"), 1), 1);
        QCOMPARE(s.GetNextID(QStringLiteral("PRUEBA1"), 1), 2);
        QCOMPARE(s.GetNextID(QStringLiteral("PRUEBA1"), 0), 3);
        QVERIFY_THROWS_EXCEPTION(db::Error, s.GetNextID(QStringLiteral("X; drop table t"), 1));
    }
};

QTEST_GUILESS_MAIN(TestEsquema)
#include "test_esquema.moc"
