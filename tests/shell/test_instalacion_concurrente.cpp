// Installations that meet on one company database of the loopback server:
// quilvas-admin processes started together, one of them killed at each step;
// the lock they share; and an installation that cannot complete.
#include "database/bloqueo_instalacion.h"
#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/esquema.h"
#include "support/test_databases.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Printed by quilvas-admin while it waits for the installation lock. The tests poll for it to know
// that a process is blocked behind the lock.
const QString kEsperando = QStringLiteral("Otra actualización de esta base de datos está en curso");

// One quilvas-admin run on the folder, its output gathered as it comes.
class Admin {
public:
    // The password goes in through QUILVAS_CLAVE in the environment. Merged channels put log lines
    // and errors into one stream that dijo can search.
    Admin(const testsupport::DatabaseFolder& carpeta, const QString& orden)
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QUILVAS_CLAVE"), testsupport::serverPassword());
        m_proceso.setProcessEnvironment(entorno);
        m_proceso.setProcessChannelMode(QProcess::MergedChannels);
        m_proceso.start(QStringLiteral(QUILVAS_ADMIN),
                        {orden, QStringLiteral("--datos"), carpeta.prefix(), QStringLiteral("--empresa"),
                         QStringLiteral("DEMO"), QStringLiteral("--usuario"), QStringLiteral("SYSDBA")});
    }

    // readAll returns only what has arrived since the last read. The output is therefore appended
    // to m_salida, and every later call searches the whole history.
    const QString& salida()
    {
        m_salida += QString::fromUtf8(m_proceso.readAll());
        return m_salida;
    }
    bool dijo(const QString& texto) { return salida().contains(texto); }
    bool termino() const { return m_proceso.state() == QProcess::NotRunning; }
    // The wait after kill makes sure the process is gone, with its connection dropped, before the
    // test goes on.
    void mata()
    {
        m_proceso.kill();
        m_proceso.waitForFinished(10000);
    }
    int espera()
    {
        // Allows five minutes for a full installation. The final salida() call collects the last
        // output, so failure messages show the end of the log.
        if (!m_proceso.waitForFinished(300000))
            qFatal("quilvas-admin did not finish");
        salida();
        return m_proceso.exitCode();
    }

private:
    QProcess m_proceso;
    QString m_salida;
};

// Waits until the condition holds; false after a minute.
template <typename Condicion>
bool hasta(Condicion&& condicion)
{
    QElapsedTimer reloj;
    reloj.start();
    // Polls every 20 ms. qWait keeps processing events while waiting, and the condition's own
    // reads pick up new process output on each pass.
    while (!condicion()) {
        if (reloj.elapsed() > 60000)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Everything the installation leaves in the company database, one line per
// column, object, index segment, right and row count, sorted: two databases
// with the same picture hold the same schema.
QStringList foto(const testsupport::DatabaseFolder& carpeta)
{
    db::Attachment att(carpeta.params(QStringLiteral("DEMO.fdb")));
    att.connect();
    db::Transaction tr(att);
    db::Query q(att, tr);
    // Trimmed text keeps padding of CHAR values out of the lines, so equal schemas give equal
    // strings.
    q.setTrimText(true);
    // Each union branch starts its lines with a word for its kind. Row counts of the three menu
    // tables and the stored version string are included, so seeded data and the version stamp are
    // compared too.
    q.prepare(QStringLiteral(
        "select 'columna ' || trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name) || ' '"
        "  || f.rdb$field_type || ' ' || coalesce(f.rdb$character_length, 0) || ' ' || coalesce(rf.rdb$null_flag, 0)"
        " from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
        " where rf.rdb$relation_name starting with 'ZRT_'"
        " union all select 'secuencia ' || trim(rdb$generator_name) from rdb$generators"
        " where rdb$generator_name starting with 'GEN_ZRT_'"
        " union all select 'procedimiento ' || trim(rdb$procedure_name) from rdb$procedures"
        " where rdb$procedure_name starting with 'ZRT_'"
        " union all select 'disparador ' || trim(rdb$trigger_name) || ' ' || trim(rdb$relation_name) || ' '"
        "  || rdb$trigger_type || ' ' || coalesce(rdb$trigger_inactive, 0) from rdb$triggers"
        " where rdb$trigger_name starting with 'ZRT_' or rdb$trigger_name starting with 'TR_ZRT'"
        " union all select 'indice ' || trim(i.rdb$relation_name) || ' ' || coalesce(i.rdb$unique_flag, 0) || ' '"
        "  || s.rdb$field_position || ' ' || trim(s.rdb$field_name)"
        " from rdb$indices i join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name"
        " where i.rdb$relation_name starting with 'ZRT_' or i.rdb$index_name = 'CLIENTES_IDX1_ZRT'"
        " union all select 'permiso ' || trim(rdb$user) || ' ' || rdb$user_type || ' ' || trim(rdb$relation_name) || ' '"
        "  || rdb$privilege from rdb$user_privileges"
        " where rdb$relation_name starting with 'ZRT_' or rdb$relation_name starting with 'GEN_ZRT_'"
        " union all select 'menus ' || count(*) from zrt_menusistema"
        " union all select 'botones ' || count(*) from zrt_menubotones"
        " union all select 'opciones ' || count(*) from zrt_menubotondef"
        " union all select 'version ' || valor from zrt_registro where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"));
    q.execute();
    QStringList lineas;
    while (q.next())
        lineas << q.string(0);
    // Sorting makes the picture independent of the order in which Firebird returns the rows.
    lineas.sort();
    return lineas;
}

} // namespace

// Runs real quilvas-admin processes against fresh copies of the demo ERP. Each database they leave
// is compared with the picture of one uninterrupted installation.
class TestInstalacionConcurrente : public QObject {
    Q_OBJECT

    QStringList m_referencia; // what one installation alone leaves

private Q_SLOTS:
    void initTestCase()
    {
        // Each test works on its own new folder holding a copy of the demo ERP, so no state
        // carries over between tests.
        testsupport::DatabaseFolder carpeta(true);
        carpeta.copyDemoErp();
        Admin admin(carpeta, QStringLiteral("actualizar-bd"));
        QVERIFY2(admin.espera() == 0, qPrintable(admin.salida()));
        m_referencia = foto(carpeta);
        // The reference must carry the current version, so every later comparison with it also
        // checks that the database was stamped.
        QVERIFY(m_referencia.contains(QStringLiteral("version ") + kVersionEsquema));
    }

    void aBusyDatabaseIsWaitedForWithinTheLimit()
    {
        testsupport::DatabaseFolder carpeta(true);
        carpeta.copyDemoErp();
        db::Attachment primera(carpeta.params(QStringLiteral("DEMO.fdb")));
        db::Attachment segunda(carpeta.params(QStringLiteral("DEMO.fdb")));
        primera.connect();
        segunda.connect();
        // Held through a pointer so the lock can be released at a chosen moment by reset.
        auto retenido = std::make_unique<BloqueoInstalacion>(primera);
        // A zero wait with no callback is a single immediate try; it must succeed on an unlocked
        // database.
        QVERIFY(retenido->adquiere(0ms, {}));
        {
            BloqueoInstalacion otro(segunda);
            int avisos = 0;
            QElapsedTimer reloj;
            reloj.start();
            // While the first attachment holds the lock, a 700 ms wait must fail after at least
            // that long. The callback must be called exactly once, not once per retry.
            QVERIFY(!otro.adquiere(700ms, [&] { ++avisos; }));
            QVERIFY(reloj.elapsed() >= 700);
            QCOMPARE(avisos, 1);
        }
        // Destroying the holder releases the lock. The immediate try that follows succeeds without
        // calling its callback, because nothing had to be waited for.
        retenido.reset();
        BloqueoInstalacion despues(segunda);
        int avisos = 0;
        QVERIFY(despues.adquiere(0ms, [&] { ++avisos; }));
        QCOMPARE(avisos, 0);
    }

    // Two installers start while a third holds the database; when it lets
    // go, one of them works and is killed after the given log line (or a
    // waiting one is killed). The other one then installs everything, the
    // same as a single installation, and a later run changes nothing.
    void twoInstallersOneKilled_data()
    {
        QTest::addColumn<QString>("senal");
        QTest::newRow("a waiting one") << kEsperando;
        QTest::newRow("at the start") << ": Inicia";
        QTest::newRow("after the tables") << " - Se crearon las tablas";
        QTest::newRow("after the data") << " - Se insertaron los datos";
        QTest::newRow("after the indexes") << " - Se crearon los índices";
        QTest::newRow("after the procedures") << " - Se crearon los procedimientos";
        QTest::newRow("after the grants") << " - Se dieron permisos";
        QTest::newRow("after the end") << "* Terminado *";
    }
    void twoInstallersOneKilled()
    {
        QFETCH(QString, senal);
        testsupport::DatabaseFolder carpeta(true);
        carpeta.copyDemoErp();
        db::Attachment retencion(carpeta.params(QStringLiteral("DEMO.fdb")));
        retencion.connect();
        auto retenido = std::make_unique<BloqueoInstalacion>(retencion);
        // The test holds the lock itself so that both installers start up and block behind it.
        QVERIFY(retenido->adquiere(0ms, {}));

        Admin a(carpeta, QStringLiteral("actualizar-bd"));
        Admin b(carpeta, QStringLiteral("actualizar-bd"));
        // Only once both have printed the waiting text is it certain that both are queued on the
        // same lock.
        QVERIFY2(hasta([&] { return a.dijo(kEsperando) && b.dijo(kEsperando); }), qPrintable(a.salida() + b.salida()));
        // In the waiting row, a is killed before the lock is freed, leaving b as the only
        // installer.
        if (senal == kEsperando)
            a.mata();
        retenido.reset();
        // b is the survivor by default, which fits the waiting row; other rows choose the survivor
        // below.
        Admin* superviviente = &b;
        if (senal != kEsperando) {
            // After the release, whichever installer got the lock prints the signal line, and that
            // one is killed. If both have printed it, a is the one chosen.
            QVERIFY2(hasta([&] { return a.dijo(senal) || b.dijo(senal); }), qPrintable(a.salida() + b.salida()));
            Admin* victima = a.dijo(senal) ? &a : &b;
            victima->mata();
            superviviente = victima == &a ? &b : &a;
        }

        QVERIFY2(superviviente->espera() == 0, qPrintable(superviviente->salida()));
        // Even after a partial installation by the killed process, the survivor must leave exactly
        // the reference picture.
        QCOMPARE(foto(carpeta), m_referencia);

        // A further run on the finished database must change nothing, and verificar-bd must then
        // find nothing missing.
        Admin otra(carpeta, QStringLiteral("actualizar-bd"));
        QVERIFY2(otra.espera() == 0, qPrintable(otra.salida()));
        QCOMPARE(foto(carpeta), m_referencia);
        Admin verifica(carpeta, QStringLiteral("verificar-bd"));
        QVERIFY2(verifica.espera() == 0, qPrintable(verifica.salida()));
    }

    // Rows that keep a NOT NULL column out: quilvas-admin says so and exits
    // with an error, and a database stamped current in spite of it (as an
    // earlier version left one) is reported with what it lacks.
    void anIncompleteSchemaExitsWithAnError()
    {
        testsupport::DatabaseFolder carpeta(true);
        carpeta.copyDemoErp();
        {
            db::Attachment att(carpeta.params(QStringLiteral("DEMO.fdb")));
            att.connect();
            db::Transaction tr(att);
            // Table and row are committed in separate transactions, so the table definition is
            // committed before rows are inserted into it.
            tr.start();
            att.executeImmediate(tr, QStringLiteral("create table zrt_doctos_pv_det (zrt_docto_pv_det_id integer not null"
                                                    " primary key, articulo_id integer not null)"));
            tr.commit();
            tr.start();
            // With a row already present, the installer's NOT NULL column on this table cannot be
            // added; this triggers the "NULLs present" failure.
            att.executeImmediate(tr, QStringLiteral("insert into zrt_doctos_pv_det values (1, 1)"));
            tr.commit();
        }
        Admin actualiza(carpeta, QStringLiteral("actualizar-bd"));
        // Exit code 1 marks the failed installation. The check below confirms that the version
        // stamp was not written.
        QCOMPARE(actualiza.espera(), 1);
        QVERIFY2(actualiza.dijo(QStringLiteral("NULLs present")), qPrintable(actualiza.salida()));
        QVERIFY2(actualiza.dijo(QStringLiteral("La base de datos no quedó actualizada")), qPrintable(actualiza.salida()));
        QVERIFY(!foto(carpeta).contains(QStringLiteral("version ") + kVersionEsquema));

        {
            db::Attachment att(carpeta.params(QStringLiteral("DEMO.fdb")));
            att.connect();
            db::Transaction tr(att);
            db::Query q(att, tr);
            // Stamps the current version by hand. Matching on (padre_id, nombre) makes this work
            // whether or not the row already exists.
            q.exec(QStringLiteral("update or insert into zrt_registro (nombre, tipo, padre_id, valor)"
                                  " values ('Ordenea_Zrt_DB', 'V', 0, :v) matching (padre_id, nombre)"),
                   {{QStringLiteral("v"), kVersionEsquema}});
            tr.commit();
        }
        Admin verifica(carpeta, QStringLiteral("verificar-bd"));
        // verificar-bd checks the actual columns, not only the stamp, so it still fails and names
        // the missing column.
        QCOMPARE(verifica.espera(), 1);
        QVERIFY2(verifica.dijo(QStringLiteral("Falta la columna ZRT_DOCTOS_PV_DET.ZRT_DOCTO_PV_ID")), qPrintable(verifica.salida()));
    }
};

QTEST_GUILESS_MAIN(TestInstalacionConcurrente)
#include "test_instalacion_concurrente.moc"
