// Workstations at once on the server, each its own process: generator
// numbers, settings writes; and a connection lost in the middle of the
// installation.
#include "db/attachment.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/esquema.h"
#include "shell/instalacion.h"
#include "shell/registro.h"
#include "support/sesion_demo.h"

#include <QProcess>
#include <QSet>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Starts one workstation process per argument list, lets them all connect,
// releases them at once and returns what each printed. Each must succeed.
QList<QStringList> enParalelo(const QString& prefijo, const QList<QStringList>& ordenes)
{
    std::vector<std::unique_ptr<QProcess>> estaciones;
    for (const QStringList& orden : ordenes) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(QUILVAS_ESTACION), QStringList{prefijo} + orden);
        estaciones.push_back(std::move(p));
    }
    for (auto& p : estaciones) {
        while (!p->canReadLine() && p->state() != QProcess::NotRunning)
            p->waitForReadyRead(30000);
        const QByteArray linea = p->readLine().trimmed();
        if (linea != "listo")
            qFatal("a workstation did not connect: %s", p->readAllStandardError().constData());
    }
    for (auto& p : estaciones)
        p->write("\n");
    QList<QStringList> salidas;
    for (auto& p : estaciones) {
        p->closeWriteChannel();
        if (!p->waitForFinished(120000) || p->exitCode() != 0)
            qFatal("a workstation failed: %s", p->readAllStandardError().constData());
        salidas.append(QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
    return salidas;
}

} // namespace

class TestConcurrencia : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Six workstations draw numbers from a generator that none of them has
    // yet: one creates it while the others start counting. The race is
    // short, so it is run on several new generators.
    void generatorNumbersAreNeverRepeated()
    {
        SesionDemo demo(SesionDemo::Esquema::Instalado, true);
        constexpr int estaciones = 6;
        constexpr int cadaUna = 50;
        for (int ronda = 1; ronda <= 5; ++ronda) {
            const QString nombre = QStringLiteral("CONCURRENTE%1").arg(ronda);
            const QList<QStringList> salidas = enParalelo(
                demo.carpeta().prefix(),
                QList<QStringList>(estaciones, {QStringLiteral("generador"), nombre, QString::number(cadaUna)}));
            QSet<int> todos;
            int cuantos = 0;
            for (const QStringList& salida : salidas) {
                QCOMPARE(salida.size(), cadaUna);
                for (const QString& n : salida) {
                    todos.insert(n.toInt());
                    ++cuantos;
                }
            }
            QCOMPARE(cuantos, estaciones * cadaUna);
            QCOMPARE(todos.size(), estaciones * cadaUna);
            QVERIFY(todos.contains(1));
            QVERIFY(todos.contains(estaciones * cadaUna));
            auto q = demo.sesion().creaQuery(true);
            QCOMPARE(q->scalar(QStringLiteral("select gen_id(GEN_ZRT_%1, 0) from rdb$database").arg(nombre)).toInt(),
                     estaciones * cadaUna);
        }
    }

    // Another workstation's creation of the generator is not committed yet:
    // a workstation that asks for a number waits for that commit instead of
    // drawing from the half-made generator, and gets the first number.
    void aNumberWaitsForAnUncommittedCreation()
    {
        SesionDemo demo(SesionDemo::Esquema::Instalado, true);
        db::Attachment otra(demo.params(QStringLiteral("DEMO.fdb")));
        otra.connect();
        db::Transaction creacion(otra);
        db::Query q(otra, creacion);
        q.exec(QStringLiteral("CREATE SEQUENCE GEN_ZRT_A_MEDIAS"));

        QProcess estacion;
        estacion.start(QStringLiteral(QUILVAS_ESTACION),
                       {demo.carpeta().prefix(), QStringLiteral("generador"), QStringLiteral("A_MEDIAS"),
                        QStringLiteral("1")});
        QVERIFY(estacion.waitForReadyRead(30000));
        QCOMPARE(estacion.readLine().trimmed(), QByteArray("listo"));
        estacion.write("\n");
        QVERIFY2(!estacion.waitForFinished(1500), estacion.readAllStandardOutput().constData());
        creacion.commit();
        QVERIFY(estacion.waitForFinished(30000));
        QCOMPARE(estacion.exitCode(), 0);
        QCOMPARE(estacion.readAllStandardOutput().trimmed(), QByteArray("1"));
        db::Transaction lectura(otra);
        db::Query valor(otra, lectura);
        QCOMPARE(valor.scalar(QStringLiteral("select gen_id(GEN_ZRT_A_MEDIAS, 0) from rdb$database")).toInt(), 1);
    }

    // Four workstations write the same new settings at once: each write
    // waits for the other's row instead of failing, and each setting ends
    // as one row holding one workstation's value.
    void workstationsWriteTheSameSettings()
    {
        SesionDemo demo(SesionDemo::Esquema::Instalado, true);
        constexpr int valores = 30;
        QList<QStringList> ordenes;
        for (const QString& quien : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")})
            ordenes.append({QStringLiteral("registro"), QString::number(valores), quien});
        enParalelo(demo.carpeta().prefix(), ordenes);
        auto q = demo.sesion().creaQuery(true);
        for (int i = 0; i < valores; ++i) {
            q->exec(QStringLiteral("select valor from zrt_registro where nombre = :n"),
                    {{QStringLiteral("n"), QStringLiteral("Compartido%1").arg(i)}});
            QVERIFY(q->next());
            QVERIFY2(QStringList({"A", "B", "C", "D"}).contains(q->string(0)), qPrintable(q->string(0)));
            QVERIFY2(!q->next(), "one row per setting");
        }
    }

    void lostConnectionDuringTheInstallation()
    {
        SesionDemo demo(SesionDemo::Esquema::SinInstalar, true);
        Sesion& s = demo.sesion();
        // Another attachment as SYSDBA cuts ours off once the first script is done.
        db::Attachment admin(demo.params(QStringLiteral("DEMO.fdb")));
        admin.connect();
        const qint64 nuestra = [&] {
            db::Transaction tr(s.fbDatabase);
            db::Query q(s.fbDatabase, tr);
            return q.scalar(QStringLiteral("select current_connection from rdb$database")).toLongLong();
        }();
        QStringList bitacora;
        const auto resultado = InstalacionEsquema::ejecuta(s, [&](const QString& linea) {
            bitacora << linea;
            if (linea.endsWith(QStringLiteral(" - Se crearon las tablas"))) {
                db::Transaction tr(admin);
                db::Query q(admin, tr);
                q.exec(QStringLiteral("delete from mon$attachments where mon$attachment_id = :id"),
                       {{QStringLiteral("id"), nuestra}});
                tr.commit();
            }
        });
        QCOMPARE(resultado, InstalacionEsquema::Resultado::Interrumpida);
        QVERIFY2(!bitacora.filter(QStringLiteral("Se perdió la conexión")).isEmpty(), qPrintable(bitacora.join('\n')));
        QVERIFY(bitacora.filter(QStringLiteral("* Terminado *")).isEmpty());

        // Connect again and run it once more: it completes.
        s.fbUpdateTrans.abandon();
        s.fbViewTrans.abandon();
        s.fbDatabase.disconnect();
        s.fbDatabase.connect();
        auto otra = demo.otraSesion();
        otra->Usuario = QStringLiteral("SYSDBA");
        SesionDemo::instala(*otra);
        QCOMPARE(EstadoBaseDatos(*otra), EstadoEsquema::Actual);
    }
};

QTEST_GUILESS_MAIN(TestConcurrencia)
#include "test_concurrencia.moc"
