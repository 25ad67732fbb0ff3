// Two workstations at once on the server: settings writes, generator
// numbers, and a connection lost in the middle of the installation.
#include "db/error.h"
#include "db/query.h"
#include "shell/esquema.h"
#include "shell/instalacion.h"
#include "shell/registro.h"
#include "support/sesion_demo.h"

#include <QSet>
#include <QtTest>

#include <atomic>
#include <thread>

class TestConcurrencia : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoWorkstationsWriteTheSameSetting()
    {
        SesionDemo demo(SesionDemo::Esquema::Instalado, true);
        auto a = demo.otraSesion();
        auto b = demo.otraSesion();
        std::atomic<int> fallas{0};
        std::atomic<bool> salida{false};
        auto escribe = [&](Sesion* s, const QString& quien) {
            while (!salida.load()) {
            }
            for (int i = 0; i < 30; ++i) {
                try {
                    s->registro().escribe(QStringLiteral("Compartido%1").arg(i), quien);
                } catch (const db::Error& e) {
                    if (++fallas == 1)
                        qWarning() << e.code() << e.message();
                }
            }
        };
        std::thread ta(escribe, a.get(), QStringLiteral("A"));
        std::thread tb(escribe, b.get(), QStringLiteral("B"));
        salida = true;
        ta.join();
        tb.join();
        QCOMPARE(fallas.load(), 0);
        auto q = demo.sesion().creaQuery(true);
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(q->scalar(QStringLiteral("select count(*) from zrt_registro where nombre = :n"),
                               {{QStringLiteral("n"), QStringLiteral("Compartido%1").arg(i)}})
                         .toInt(),
                     1);
        }
    }

    void generatorNumbersAreNeverRepeated()
    {
        SesionDemo demo(SesionDemo::Esquema::Instalado, true);
        auto a = demo.otraSesion();
        auto b = demo.otraSesion();
        QList<int> deA, deB;
        std::atomic<bool> salida{false};
        auto pide = [&](Sesion* s, QList<int>* numeros) {
            while (!salida.load()) {
            }
            for (int i = 0; i < 100; ++i)
                numeros->append(s->GetNextID(QStringLiteral("CONCURRENTE"), 1));
        };
        std::thread ta(pide, a.get(), &deA);
        std::thread tb(pide, b.get(), &deB);
        salida = true;
        ta.join();
        tb.join();
        QSet<int> todos;
        for (int n : deA + deB)
            todos.insert(n);
        QCOMPARE(todos.size(), 200);
        QVERIFY(todos.contains(1));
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
