// The settings store on a company database with the schema installed.
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/actualizacion.h"
#include "shell/registro.h"
#include "support/sesion_demo.h"

#include <QtTest>

// One demo company is shared by every test, so folders, values and the session's settings left by
// one test are seen by the tests that follow.
class TestRegistro : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;

    // Main demo session; its registro keeps folder ids it has already resolved.
    Sesion& s() { return m_demo->sesion(); }

    // Counts the rows with this name under this parent id, straight from the table.
    int filas(const QString& nombre, int padre) { return m_demo->filasRegistro(nombre, padre); }

    // Reads the stored value through a new read query that bypasses the settings store, so a test
    // sees what was actually written.
    QVariant valorGuardado(const QString& nombre, int padre)
    {
        auto q = s().creaQuery(true);
        return q->scalar(QStringLiteral("select valor from zrt_registro where nombre = :n and padre_id = :p"),
                         {{QStringLiteral("n"), nombre}, {QStringLiteral("p"), padre}});
    }

private Q_SLOTS:
    void initTestCase() { m_demo = std::make_unique<SesionDemo>(); }
    void cleanupTestCase() { m_demo.reset(); }

    void readingAnAbsentValueCreatesItEmpty()
    {
        // Before the first read there is no OrdenesPV folder at the root.
        QCOMPARE(filas(QStringLiteral("OrdenesPV"), 0), 0);
        // A read with only a name looks under OrdenesPV and creates both the folder and the empty
        // value.
        QCOMPARE(s().registro().lee(QStringLiteral("Display")), QString());
        QCOMPARE(filas(QStringLiteral("OrdenesPV"), 0), 1);
        // Folder id of OrdenesPV, used below to find the rows under it.
        const int carpeta = s().registro().CarpetaRegistro(QStringLiteral("OrdenesPV"), {}, {}, true);
        QVERIFY(carpeta > 0);
        QCOMPARE(filas(QStringLiteral("Display"), carpeta), 1);
        QCOMPARE(valorGuardado(QStringLiteral("Display"), carpeta).toString(), QString());
        // An empty value reads as no.
        QVERIFY(!s().registro().leeSN(QStringLiteral("Display")));

        // A new folder path is created on the first read, all three levels.
        QString valor = QStringLiteral("basura");
        // valor starts with text, so the check below shows that the read overwrote it with the
        // stored empty value.
        s().registro().ValorRegistro(QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1"),
                                     QStringLiteral("X"), valor, true);
        QCOMPARE(valor, QString());
        QVERIFY(s().registro().CarpetaRegistro(QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1"), true) > 0);
    }

    void writingTwiceKeepsOneRow()
    {
        s().registro().GuardaSN(QStringLiteral("OrdenesPV"), {}, {}, QStringLiteral("Existencias"), true);
        // The second write replaces the first one's value instead of adding a row.
        s().registro().GuardaSN(QStringLiteral("OrdenesPV"), {}, {}, QStringLiteral("Existencias"), false);
        const int carpeta = s().registro().CarpetaRegistro(QStringLiteral("OrdenesPV"), {}, {}, true);
        QCOMPARE(filas(QStringLiteral("Existencias"), carpeta), 1);
        // A false flag is stored as "N".
        QCOMPARE(s().registro().lee(QStringLiteral("Existencias")), QStringLiteral("N"));
        // Committed at once: another workstation sees it.
        auto otra = m_demo->otraSesion();
        // Another session with its own cache and connection reads the committed value.
        QCOMPARE(otra->registro().lee(QStringLiteral("Existencias")), QStringLiteral("N"));
    }

    void allFoldersEmptyIsTheRoot()
    {
        // Empty names on all three levels resolve to 0, the root itself.
        QCOMPARE(s().registro().CarpetaRegistro({}, {}, {}, true), 0);
        QString v = QStringLiteral("raiz");
        // With false as the last argument the call writes v, as the next check on the stored value
        // shows.
        s().registro().ValorRegistro({}, {}, {}, QStringLiteral("ValorRaiz"), v, false);
        QCOMPARE(valorGuardado(QStringLiteral("ValorRaiz"), 0).toString(), QStringLiteral("raiz"));
    }

    void folderIdsAreResolvedOncePerRun()
    {
        // Resolves and caches the id of the Cache folder under the root.
        const int carpeta = s().registro().CarpetaRegistro(QStringLiteral("Cache"), {}, {}, false);
        s().registro().escribe(QStringLiteral("V1"), QStringLiteral("uno"), QStringLiteral("Cache"));
        // Renamed behind our back: the cached id still leads to the folder.
        auto q = s().creaQuery(false);
        // Renames the folder directly in the table, so only the cached id can still find it.
        q->exec(QStringLiteral("update zrt_registro set nombre = 'CacheOtro' where registro_id = :id"),
                {{QStringLiteral("id"), carpeta}});
        QCOMPARE(s().registro().lee(QStringLiteral("V1"), QStringLiteral("Cache")), QStringLiteral("uno"));
        // No folder named Cache is left at the root after the rename.
        QCOMPARE(filas(QStringLiteral("Cache"), 0), 0);
        // A session without the cache resolves the path again and makes a new folder.
        auto otra = m_demo->otraSesion();
        // The new session finds no Cache folder, so it creates one and reads an empty value there.
        QCOMPARE(otra->registro().lee(QStringLiteral("V1"), QStringLiteral("Cache")), QString());
        QCOMPARE(filas(QStringLiteral("Cache"), 0), 1);
    }

    void leerRegistroLooksOnlyUnderItsParent()
    {
        // A write without a folder lands under OrdenesPV, as the two reads below show.
        s().registro().escribe(QStringLiteral("SoloAqui"), QStringLiteral("x"));
        // Nothing is found at the root, because LeerRegistro does not search below the parent it
        // is given.
        QCOMPARE(s().registro().LeerRegistro(QStringLiteral("SoloAqui"), 0), QString());
        const int carpeta = s().registro().CarpetaRegistro(QStringLiteral("OrdenesPV"), {}, {}, true);
        QCOMPARE(s().registro().LeerRegistro(QStringLiteral("SoloAqui"), carpeta), QStringLiteral("x"));
    }

    // A setting read in the middle of a save that then fails: the setting is
    // created and kept, nothing of the save remains.
    void aFailedSaveKeepsTheSettingsItRead()
    {
        // Counts through another session, so only committed rows are seen.
        auto ventas = [&] {
            auto otra = m_demo->otraSesion();
            auto q = otra->creaQuery(true);
            return q->scalar(QStringLiteral("select count(*) from zrt_venta_orden where docto_pv_id = 424242")).toInt();
        };
        try {
            // Never confirmed before the throw, so leaving the try block undoes the insert.
            Actualizacion guardado(s());
            s().Query().exec(QStringLiteral("insert into zrt_venta_orden (docto_pv_id, articulo_id) values (424242, 1)"));
            // Read in the middle of the save; the checks after the catch find its row kept
            // although the save was undone.
            QCOMPARE(s().registro().lee(QStringLiteral("LeidoAlGuardar")), QString());
            s().registro().escribe(QStringLiteral("EscritoAlGuardar"), QStringLiteral("S"));
            // Any db::Error ends the save here, as a failing step would.
            throw db::Error(0, QStringLiteral("falla a mitad del guardado"));
        } catch (const db::Error&) {
        }
        QCOMPARE(ventas(), 0);
        const int carpeta = s().registro().CarpetaRegistro(QStringLiteral("OrdenesPV"), {}, {}, true);
        QCOMPARE(filas(QStringLiteral("LeidoAlGuardar"), carpeta), 1);
        QCOMPARE(valorGuardado(QStringLiteral("EscritoAlGuardar"), carpeta).toString(), QStringLiteral("S"));

        // The same save confirmed is there.
        Actualizacion guardado(s());
        s().Query().exec(QStringLiteral("insert into zrt_venta_orden (docto_pv_id, articulo_id) values (424242, 1)"));
        // Confirmation makes the insert visible to the other session.
        guardado.Confirma();
        QCOMPARE(ventas(), 1);
    }

    // A value another workstation is writing is waited for; when the wait
    // runs out the write fails with a message that says why.
    void aWriteWaitsForAnotherWorkstation()
    {
        s().registro().escribe(QStringLiteral("Disputado"), QStringLiteral("antes"));
        auto otra = m_demo->otraSesion();
        // The other session's open transaction holds the updated row until it commits.
        db::Transaction suya(otra->fbDatabase);
        db::Query q(otra->fbDatabase, suya);
        q.exec(QStringLiteral("update zrt_registro set valor = 'otra' where nombre = 'Disputado'"));
        // Shortens the wait, so the write gives up quickly while the row is held.
        s().registro().setEspera(1);
        try {
            s().registro().escribe(QStringLiteral("Disputado"), QStringLiteral("mia"));
            // Reached only if the write returned without running into the held row.
            QFAIL("the write did not wait for the other workstation");
        } catch (const db::Error& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Otra estación está modificando la configuración")),
                     qPrintable(e.message()));
        }
        // Releases the row, so the same write now succeeds.
        suya.commit();
        s().registro().escribe(QStringLiteral("Disputado"), QStringLiteral("mia"));
        // Puts the wait back to 10, because the session is shared with the other tests.
        s().registro().setEspera(10);
        QCOMPARE(s().registro().lee(QStringLiteral("Disputado")), QStringLiteral("mia"));
    }
};

QTEST_GUILESS_MAIN(TestRegistro)
#include "test_registro.moc"
