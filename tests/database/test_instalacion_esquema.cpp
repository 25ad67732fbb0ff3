// Installing the system's schema in a copy of the ERP's company database:
// the objects the other parts rely on, and that a second installation
// leaves the data as it was.
#include "schema_installer.h"

#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/test_databases.h"

#include <QtTest>

#include <memory>

namespace {

// Every row of the menu tables, as text, in key order.
QStringList menuRows(db::Attachment& att)
{
    // Rows are read in this transaction and nothing is committed. The caller compares the returned
    // list against expected text and, in the last test, against an earlier snapshot.
    db::Transaction tr(att);
    db::Query q(att, tr);
    QStringList rows;
    // Each select tags its rows with a letter ('S', 'B' or 'D') so rows from the three tables can
    // be told apart and counted by prefix. Each also orders by key, so two snapshots of unchanged
    // tables give equal lists, element by element.
    const QStringList selects = {
        QStringLiteral("select 'S', clave, titulo, depende from zrt_menusistema order by clave"),
        QStringLiteral("select 'B', clave, tag, titulo, sistema from zrt_menubotones order by clave, tag"),
        QStringLiteral("select 'D', tag, lugar, titulo from zrt_menubotondef order by tag, lugar"),
    };
    for (const QString& sql : selects) {
        q.prepare(sql);
        q.execute();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << q.string(i);
            // Cells are joined with '|', so the system menu row with key 1 reads "S|1|Ordenes|0".
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

} // namespace

// All slots share one attachment to a copy of the demo database. initTestCase installs the schema
// into it once, and QtTest runs the private slots in declaration order. The earlier slots only
// read the result or roll their changes back. The last slot commits old-style rows and installs a
// second time.
class TestInstalacionEsquema : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DatabaseFolder> m_folder;
    // The attachment is opened with parameters taken from m_folder, so cleanupTestCase releases it
    // before the folder.
    std::unique_ptr<db::Attachment> m_att;
    // The failures returned by the installation in initTestCase.
    // firstInstallationRunsEveryStatement expects this list to be empty.
    QList<db::ScriptFailure> m_firstRun;

    // Each statement runs in its own transaction and is committed at once. The rows the last test
    // inserts this way are therefore visible to the installation that runs afterwards on the same
    // attachment.
    void exec(const QString& sql)
    {
        db::Transaction tr(*m_att);
        db::Query q(*m_att, tr);
        q.exec(sql);
        tr.commit();
    }

    // Runs a query that returns a single value, with named parameters. The transaction is never
    // committed, so use this only for reads.
    QVariant scalar(const QString& sql, const QVariantHash& params = {})
    {
        db::Transaction tr(*m_att);
        db::Query q(*m_att, tr);
        return q.scalar(sql, params);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_folder = std::make_unique<testsupport::DatabaseFolder>(false);
        m_folder->copyDemoErp();
        m_att = std::make_unique<db::Attachment>(m_folder->params(QStringLiteral("DEMO.fdb")));
        // Before installing, the setup commits two objects the installer has to cope with. One is
        // a stale trigger the installation must drop (row "old trigger dropped"). The other is a
        // procedure the installation must grant rights to
        // (customerPriceProcedureGetsItsRightsWhereItExists).
        m_att->connect();
        // An installation of an older version left this trigger behind.
        db::Transaction tr(*m_att);
        tr.start();
        m_att->executeImmediate(tr, QStringLiteral("create trigger zrt_update_ov for doctos_pv active after update "
                                                   "position 0 as begin end"));
        // A customer-price procedure that another installation provides.
        m_att->executeImmediate(tr, QStringLiteral("create procedure zrt_get_precio_artcli returns (precio numeric(18,6))"
                                                   " as begin precio = 0; end"));
        tr.commit();
        // The installation runs only after those objects are committed, so it finds them already
        // in place.
        m_firstRun = installSchema(*m_att);
    }

    void cleanupTestCase()
    {
        m_att.reset();
        m_folder.reset();
    }

    void firstInstallationRunsEveryStatement()
    {
        // The failure text is put into the message, so a failed run shows which statements broke.
        QVERIFY2(m_firstRun.isEmpty(), qPrintable(describeFailures(m_firstRun)));
    }

    // Each row pairs a count query over a Firebird system table with a name bound to :n and the
    // expected count. Names are upper case because Firebird stores unquoted identifiers that way
    // in the rdb$ tables.
    void installsTheObjects_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        const auto relation = QStringLiteral(
            "select count(*) from rdb$relations where rdb$relation_name = :n");
        const auto sequence = QStringLiteral("select count(*) from rdb$generators where rdb$generator_name = :n");
        const auto procedure = QStringLiteral("select count(*) from rdb$procedures where rdb$procedure_name = :n");
        const auto index = QStringLiteral("select count(*) from rdb$indices where rdb$index_name = :n");
        for (const char* t : {"ZRT_MENUBOTONDEF", "ZRT_MENUBOTONES", "ZRT_MENUSISTEMA", "ZRT_PERMISOS", "ZRT_REGISTRO",
                              "ZRT_DOCTOS_PV", "ZRT_DOCTOS_PV_DET", "ZRT_OV_COTIZA", "ZRT_OV_COTIZA_DET",
                              "ZRT_VENTA_ORDEN", "ZRT_PRECIO_CAS", "ZRT_PRECIO_CAS_DET", "ZRT_ORDENES_ART",
                              "ZRT_DATOSRB", "ZRT_ART_COMBO_TEMP"})
            QTest::addRow("table %s", t) << relation << QString::fromLatin1(t) << 1;
        for (const char* s : {"GEN_ZRT_REGISTRO", "GEN_ZRT_PRECIO_CAS", "GEN_ZRT_ZRT_PRECIO_CAS_DET", "GEN_ZRT_COTIZA",
                              "GEN_ZRT_ZRT_PRECIO_CAS"})
            QTest::addRow("sequence %s", s) << sequence << QString::fromLatin1(s) << 1;
        for (const char* p : {"ZRT_DSCTO_ART", "ZRT_GET_DSCTO_ART", "ZRT_CALC_DISP_ARTALM", "ZRT_CALC_DISP_ARTALM2",
                              "ZRT_VER_FECHA_OFERTA", "ZRT_LEE_OV"})
            QTest::addRow("procedure %s", p) << procedure << QString::fromLatin1(p) << 1;
        for (const char* i : {"CLIENTES_IDX1_ZRT", "ZRT_OV_COTIZA_IDX1", "ZRT_DOCTOS_PV_DET_IDX1", "ZRT_REGISTRO_K1"})
            QTest::addRow("index %s", i) << index << QString::fromLatin1(i) << 1;
        // Expected count 0: the trigger created in initTestCase must no longer exist after
        // installation.
        QTest::newRow("old trigger dropped")
            << QStringLiteral("select count(*) from rdb$triggers where rdb$trigger_name = :n")
            << QStringLiteral("ZRT_UPDATE_OV") << 0;
        // Firebird marks a global temporary table whose rows are deleted on commit as relation
        // type 5.
        QTest::newRow("hand-over table is temporary, rows deleted on commit")
            << QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = :n"
                              " and rdb$relation_type = 5")
            << QStringLiteral("ZRT_DATOSRB") << 1;
        // The two joins require PADRE_ID at position 0 and NOMBRE at position 1 of a unique index
        // on ZRT_REGISTRO. Further columns after those two would not make this row fail.
        QTest::newRow("registry key unique on parent and name")
            << QStringLiteral("select count(*) from rdb$indices i"
                              " join rdb$index_segments s1 on s1.rdb$index_name = i.rdb$index_name"
                              "  and s1.rdb$field_position = 0 and s1.rdb$field_name = 'PADRE_ID'"
                              " join rdb$index_segments s2 on s2.rdb$index_name = i.rdb$index_name"
                              "  and s2.rdb$field_position = 1 and s2.rdb$field_name = 'NOMBRE'"
                              " where i.rdb$index_name = :n and i.rdb$unique_flag = 1"
                              "  and i.rdb$relation_name = 'ZRT_REGISTRO'")
            << QStringLiteral("ZRT_REGISTRO_K1") << 1;
    }

    void installsTheObjects()
    {
        QFETCH(QString, sql);
        QFETCH(QString, name);
        QFETCH(int, expected);
        QCOMPARE(scalar(sql, {{QStringLiteral("n"), name}}).toInt(), expected);
    }

    void triggersHaveTheirTablesAndPositions_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("type"); // 1 before insert, 5 before delete
        QTest::addColumn<int>("position");
        QTest::newRow("TR_ZRT_REGISTRO") << "TR_ZRT_REGISTRO" << "ZRT_REGISTRO" << 1 << 0;
        // Both DOCTOS_PV delete triggers fire before delete. Firebird fires them in ascending
        // position, so ZRT_ACTIDDOCTO_BD (0) runs before TR_ZRTDEL_DOCTOS_PV (100).
        QTest::newRow("TR_ZRTDEL_DOCTOS_PV") << "TR_ZRTDEL_DOCTOS_PV" << "DOCTOS_PV" << 5 << 100;
        QTest::newRow("ZRT_ACTIDDOCTO_BD") << "ZRT_ACTIDDOCTO_BD" << "DOCTOS_PV" << 5 << 0;
        QTest::newRow("ZRT_PRECIO_CAS_ELIMINA_DET") << "ZRT_PRECIO_CAS_ELIMINA_DET" << "ZRT_PRECIO_CAS" << 5 << 0;
    }

    void triggersHaveTheirTablesAndPositions()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, table);
        QFETCH(int, type);
        QFETCH(int, position);
        db::Transaction tr(*m_att);
        db::Query q(*m_att, tr);
        // rdb$ name columns are blank-padded CHAR, so text is trimmed before being compared with
        // the table name.
        q.setTrimText(true);
        q.prepare(QStringLiteral("select rdb$relation_name, rdb$trigger_type, rdb$trigger_sequence,"
                                 " rdb$trigger_inactive from rdb$triggers where rdb$trigger_name = :n"));
        q.setParam(QStringLiteral("n"), trigger);
        q.execute();
        QVERIFY(q.next());
        QCOMPARE(q.string(0), table);
        QCOMPARE(q.toInt(1), type);
        QCOMPARE(q.toInt(2), position);
        // rdb$trigger_inactive must be 0, which means the trigger is active.
        QCOMPARE(q.toInt(3), 0);
    }

    void roleGetsItsRights_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("privilege");
        QTest::newRow("settings table") << "ZRT_REGISTRO" << "U";
        QTest::newRow("hand-over table") << "ZRT_DATOSRB" << "D";
        QTest::newRow("combo work table") << "ZRT_ART_COMBO_TEMP" << "I";
        QTest::newRow("discount procedure") << "ZRT_DSCTO_ART" << "X";
        QTest::newRow("orders procedure") << "ZRT_LEE_OV" << "X";
        QTest::newRow("branch stock procedure") << "ZRT_CALC_DISP_ARTALM2" << "X";
        QTest::newRow("quote numbers") << "GEN_ZRT_COTIZA" << "G";
    }

    void roleGetsItsRights()
    {
        QFETCH(QString, object);
        QFETCH(QString, privilege);
        // User type 13 is a role, matching the constant in the next test. Exactly one grant of the
        // given privilege letter is expected per object, for example X (execute) on the
        // procedures.
        QCOMPARE(scalar(QStringLiteral("select count(*) from rdb$user_privileges where rdb$user = 'USUARIO_MICROSIP'"
                                       " and rdb$user_type = 13 and rdb$relation_name = :o and rdb$privilege = :p"),
                        {{QStringLiteral("o"), object}, {QStringLiteral("p"), privilege}})
                     .toInt(),
                 1);
    }

    // The procedure created in initTestCase is the grantee here, recorded with user type 5. It
    // must receive select on one table and execute on two procedures. The role must receive
    // execute on the procedure itself.
    void customerPriceProcedureGetsItsRightsWhereItExists()
    {
        const QString sql = QStringLiteral("select count(*) from rdb$user_privileges where rdb$user = :u"
                                           " and rdb$user_type = :t and rdb$relation_name = :o and rdb$privilege = :p");
        auto granted = [&](const char* user, int userType, const char* object, const char* privilege) {
            return scalar(sql, {{QStringLiteral("u"), QString::fromLatin1(user)},
                                {QStringLiteral("t"), userType},
                                {QStringLiteral("o"), QString::fromLatin1(object)},
                                {QStringLiteral("p"), QString::fromLatin1(privilege)}})
                .toInt();
        };
        constexpr int procedure = 5;
        constexpr int role = 13;
        QCOMPARE(granted("ZRT_GET_PRECIO_ARTCLI", procedure, "PRECIOS_CLI_CLI", "S"), 1);
        QCOMPARE(granted("ZRT_GET_PRECIO_ARTCLI", procedure, "CONVIERTE_PRECIO_UNIT", "X"), 1);
        QCOMPARE(granted("ZRT_GET_PRECIO_ARTCLI", procedure, "GET_ELEMS_CAT_SUCURSAL_NO_DUP", "X"), 1);
        QCOMPARE(granted("USUARIO_MICROSIP", role, "ZRT_GET_PRECIO_ARTCLI", "X"), 1);
    }

    void installsTheMenuModel()
    {
        const QStringList rows = menuRows(*m_att);
        QVERIFY(rows.contains(QStringLiteral("S|1|Ordenes|0")));
        QVERIFY(rows.contains(QStringLiteral("S|5|Catálogos|0")));
        QVERIFY(rows.contains(QStringLiteral("B|1|30|Ordenes de venta|ORD")));
        QVERIFY(rows.contains(QStringLiteral("B|1|31|Cotizaciones|ORD")));
        QVERIFY(rows.contains(QStringLiteral("B|2|10|Configuración del sistema|ORD")));
        QVERIFY(rows.contains(QStringLiteral("D|31|5|Capturar a clientes con crédito o plazos vencidos")));
        QVERIFY(rows.contains(QStringLiteral("D|20|4|Eliminar")));
        // The expected count is 3 system menu rows. Next comes 6 buttons, and the existing comment
        // explains the 29 definitions.
        QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("^S\\|"))).size(), 3);
        QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("^B\\|"))).size(), 6);
        // 10 + 10 options of orders and quotes, 2 + 2 + 4 + 1 of the others;
        // those of module 19 are removed again by the same script.
        QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("^D\\|"))).size(), 29);
        // No definition rows for tag 19 may survive the installation script.
        QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("^D\\|19\\|"))).size(), 0);
    }

    void registroGetsIdsFromItsSequenceAndUniqueNames()
    {
        db::Transaction tr(*m_att);
        db::Query q(*m_att, tr);
        // gen_id with increment 0 reads the sequence without advancing it. Firebird does not undo
        // sequence steps on rollback, so the checks are relative to this value and not fixed
        // numbers.
        const qint64 before = q.scalar(QStringLiteral("select gen_id(gen_zrt_registro, 0) from rdb$database")).toLongLong();
        q.prepare(QStringLiteral("insert into zrt_registro (registro_id, nombre, tipo, padre_id)"
                                 " values (:id, :nombre, 'F', 0) returning registro_id"));
        // The explicit id 777777 is expected to be replaced. With before = 40, this row comes back
        // as 41.
        q.setParam(QStringLiteral("id"), 777777);
        q.setParam(QStringLiteral("nombre"), QStringLiteral("Pruebas"));
        q.execute();
        QVERIFY(q.next());
        QCOMPARE(q.toInt64(0), before + 1);
        // A null id also takes the next value, 42 in the same example.
        q.setParam(QStringLiteral("id"), QVariant());
        q.setParam(QStringLiteral("nombre"), QStringLiteral("Otra"));
        q.execute();
        QVERIFY(q.next());
        QCOMPARE(q.toInt64(0), before + 2);
        // Same name under the same parent: refused, whatever the type.
        try {
            // 'Otra' already exists under parent 0 from the insert above. A third row with that
            // name must hit the unique key even though its tipo differs.
            q.exec(QStringLiteral("insert into zrt_registro (nombre, tipo, padre_id, valor) values ('Otra', 'V', 0, 'x')"));
            QFAIL("a second 'Otra' under the root was accepted");
        } catch (const db::Error& e) {
            constexpr long duplicateInUniqueIndex = 335544349;
            QCOMPARE(e.code(), duplicateInUniqueIndex);
        }
        // The rollback removes the test rows so later tests see the registry unchanged.
        tr.rollback();
    }

    // List 1 has two tiers and list 2 has one. Deleting list 1 must remove exactly its own tiers,
    // which the two counts check: 0 left for list 1 and 1 still there for list 2.
    void deletingACascadingListDeletesItsTiers()
    {
        db::Transaction tr(*m_att);
        db::Query q(*m_att, tr);
        q.exec(QStringLiteral("insert into zrt_precio_cas (zrt_precio_cas_id, nombre) values (1, 'Mayoreo')"));
        q.exec(QStringLiteral("insert into zrt_precio_cas (zrt_precio_cas_id, nombre) values (2, 'Otra')"));
        q.exec(QStringLiteral("insert into zrt_precio_cas_det (zrt_precio_cas_det_id, zrt_precio_cas_id, cantidad)"
                              " values (1, 1, 10)"));
        q.exec(QStringLiteral("insert into zrt_precio_cas_det (zrt_precio_cas_det_id, zrt_precio_cas_id, cantidad)"
                              " values (2, 1, 50)"));
        q.exec(QStringLiteral("insert into zrt_precio_cas_det (zrt_precio_cas_det_id, zrt_precio_cas_id, cantidad)"
                              " values (3, 2, 5)"));
        q.exec(QStringLiteral("delete from zrt_precio_cas where zrt_precio_cas_id = 1"));
        QCOMPARE(q.scalar(QStringLiteral("select count(*) from zrt_precio_cas_det where zrt_precio_cas_id = 1")).toInt(), 0);
        QCOMPARE(q.scalar(QStringLiteral("select count(*) from zrt_precio_cas_det where zrt_precio_cas_id = 2")).toInt(), 1);
        // Nothing from this test is kept.
        tr.rollback();
    }

    // Runs last: installs again over the installed schema.
    void secondInstallationKeepsTheDataAndUpgradesOldRows()
    {
        // What an older version may have left: quote lines without price
        // without tax or role, the old menu title, the purchase orders module.
        const QStringList before = menuRows(*m_att);
        exec(QStringLiteral("insert into zrt_ov_cotiza_det (folio, partida, articulo_id, precio1, precio, rol)"
                            " values (1, 1, 1, 116, null, null)"));
        exec(QStringLiteral("insert into zrt_ov_cotiza_det (folio, partida, articulo_id, precio1, precio, rol)"
                            " values (1, 2, 1, 58, 40, 'J')"));
        // Clave 9 is expected to come out titled 'Ordenes'. The button and definition with tag 19
        // are expected to be deleted again.
        exec(QStringLiteral("insert into zrt_menusistema (clave, titulo, depende) values (9, 'Punto de Venta', 0)"));
        exec(QStringLiteral("insert into zrt_menubotones (clave, tag, titulo, sistema)"
                            " values (1, 19, 'Órdenes de compra', 'ORD')"));
        exec(QStringLiteral("insert into zrt_menubotondef (tag, titulo, lugar) values (19, 'Consulta', 1)"));

        // This second installation runs over the committed rows above and over every object
        // already created.
        const QList<db::ScriptFailure> failures = installSchema(*m_att);

        // Every failure must be an "already exists" error; any other error fails the test with its
        // description.
        for (const db::ScriptFailure& f : failures)
            QVERIFY2(f.error.message().contains(QStringLiteral("already exists")), qPrintable(describeFailures({f})));
        QVERIFY(!failures.isEmpty()); // the CREATEs of tables, sequences and indexes
        QStringList after = menuRows(*m_att);
        // The snapshot was taken before the inserts. Removing the renamed clave 9 row must
        // therefore give exactly that snapshot, which proves the tag 19 rows are gone and nothing
        // else changed.
        QVERIFY(after.removeOne(QStringLiteral("S|9|Ordenes|0")));
        QCOMPARE(after, before);

        db::Transaction tr(*m_att);
        db::Query q(*m_att, tr);
        q.prepare(QStringLiteral("select precio, rol from zrt_ov_cotiza_det where folio = 1 order by partida"));
        q.execute();
        QVERIFY(q.next());
        // 116 in precio1 gave 100 here, while the row that already had a price kept 40.
        QCOMPARE(q.toMoney(0), Money::fromDouble(100));
        QCOMPARE(q.string(1), QStringLiteral("N"));
        QVERIFY(q.next());
        QCOMPARE(q.toMoney(0), Money::fromDouble(40));
        QCOMPARE(q.string(1), QStringLiteral("J"));
    }
};

QTEST_GUILESS_MAIN(TestInstalacionEsquema)
#include "test_instalacion_esquema.moc"
