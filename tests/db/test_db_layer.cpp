// The behaviours of the Firebird layer that the rest of the system relies on,
// run against the embedded engine (test_db_embedded) and against the server
// on loopback (test_db_server).
#include "db/attachment.h"
#include "db/query.h"
#include "db/script_runner.h"
#include "db/server_login.h"
#include "db/transaction.h"
#include "loopback_port.h"
#include "support/test_databases.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>
#include <optional>

using namespace db;

class TestDbLayer : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DatabaseFolder> m_folder;
    // One connection to layer.fdb, shared by every test; most tests roll their changes back.
    std::unique_ptr<Attachment> m_att;

    // Runs the statement in its own Default transaction and commits it, so later transactions and
    // other attachments see the change.
    void exec(const QString& sql)
    {
        Transaction tr(*m_att, TransactionKind::Default);
        m_att->executeImmediate(tr, sql);
        tr.commit();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Whether the tests run embedded or over the server depends on QUILVAS_TEST_SERVER.
        m_folder = std::make_unique<testsupport::DatabaseFolder>(QUILVAS_TEST_SERVER);
        const ConnectionParams params = m_folder->params(QStringLiteral("layer.fdb"));
        Attachment::createDatabase(params);
        // Access is granted after the file is created and before the attachment connects to it.
        m_folder->grantServerAccess();
        m_att = std::make_unique<Attachment>(params);
        m_att->connect();
        // One column per type the tests exercise: padded text, several numeric scales, float, date
        // and time, text and binary blobs, boolean.
        exec(QStringLiteral("create table t (id integer not null primary key, name varchar(40), code char(6),"
                            " qty numeric(18,5), price numeric(18,6), disc numeric(9,6), amount numeric(15,2),"
                            " f float, d date, tm time, ts timestamp, memo blob sub_type 1, bin blob sub_type 0,"
                            " flag boolean)"));
        exec(QStringLiteral("create sequence gen_t"));
        // Selectable: SUSPEND returns one row per i from 1 to n, with its square.
        exec(QStringLiteral("create procedure sel (n integer) returns (i integer, sq integer) as "
                            "begin i = 1; while (i <= n) do begin sq = i * i; suspend; i = i + 1; end end"));
        // Executable: no SUSPEND, so running it gives one row of outputs.
        exec(QStringLiteral("create procedure ex (a numeric(18,5), b numeric(18,5)) returns (total numeric(18,5), "
                            "label varchar(20)) as begin total = a + b; label = 'suma'; end"));
    }

    void cleanupTestCase()
    {
        m_att.reset();
        m_folder.reset();
    }

    void namedParameterUsedTwiceAndNulls()
    {
        Transaction tr(*m_att);
        Query q(*m_att, tr);
        // :name appears twice and is set once, under the name NAME: parameter names match
        // regardless of case.
        q.prepare(QStringLiteral("insert into t (id, name, code, qty) values (:id, :name, :name, :qty)"));
        q.setParam(QStringLiteral("id"), 1);
        q.setParam(QStringLiteral("NAME"), QStringLiteral("Ñandú"));
        q.setParam(QStringLiteral("qty"), QVariant());
        q.execute();
        QCOMPARE(q.rowsAffected(), 1);

        // With :name null the second condition is true for every row, so the id alone selects.
        q.prepare(QStringLiteral("select name, code, qty, d from t where id = :id and (:name is null or name = :name)"));
        q.setParam(QStringLiteral("id"), 1);
        q.setParam(QStringLiteral("name"), QVariant());
        q.execute();
        QVERIFY(q.next());
        QCOMPARE(q.string(QStringLiteral("name")), QStringLiteral("Ñandú"));
        // CHAR(6) pads the five characters of "Ñandú" with one space.
        QCOMPARE(q.string(QStringLiteral("code")), QStringLiteral("Ñandú "));
        QVERIFY(q.isNull(QStringLiteral("qty")));
        QVERIFY(q.value(QStringLiteral("d")).isNull());
        // A null column read as Money gives the empty Money.
        QCOMPARE(q.toMoney(QStringLiteral("qty")), Money());
        QVERIFY(!q.next());

        // The prepared statement is run again with new parameter values, without preparing it
        // again; trimming removes the CHAR padding.
        q.setTrimText(true);
        q.setParam(QStringLiteral("id"), 1);
        q.setParam(QStringLiteral("name"), QStringLiteral("otro"));
        q.execute();
        QVERIFY(!q.next());
        q.setParam(QStringLiteral("name"), QStringLiteral("Ñandú"));
        q.execute();
        QVERIFY(q.next());
        QCOMPARE(q.string(QStringLiteral("code")), QStringLiteral("Ñandú"));
        tr.rollback();
    }

    // The databases hold Latin-1: anything else is refused, never stored as "?".
    void charactersOutsideLatin1AreRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refused");
        QTest::newRow("euro sign") << "name" << QStringLiteral("Precio 5 €") << QStringLiteral("€");
        QTest::newRow("each character once") << "name" << QStringLiteral("日本 y 日本") << QStringLiteral("日本");
        QTest::newRow("outside the first plane") << "name" << QStringLiteral("hola 😀") << QStringLiteral("😀");
        QTest::newRow("text blob") << "memo" << QStringLiteral("línea\n€") << QStringLiteral("€");
    }
    // The parameter is refused before anything is stored; the message lists each refused character
    // once, so "日本 y 日本" names "日本". The same text put straight into the SQL is refused too, while
    // the Latin-1 characters beyond ASCII go through unchanged.
    void charactersOutsideLatin1AreRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, refused);
        Transaction tr(*m_att);
        Query q(*m_att, tr);
        q.prepare(QStringLiteral("insert into t (id, %1) values (104, :valor)").arg(column));
        q.setParam(QStringLiteral("valor"), value);
        try {
            q.execute();
            QFAIL("a character outside Latin-1 was stored");
        } catch (const Error& e) {
            QCOMPARE(e.code(), codes::transliterationFailed);
            QCOMPARE(e.message(),
                     QStringLiteral("El valor del parámetro :VALOR tiene caracteres que la base de datos no admite: ")
                         + refused);
        }
        // The count confirms the failed execute stored nothing.
        QCOMPARE(q.scalar(QStringLiteral("select count(*) from t where id = 104")).toInt(), 0);
        try {
            q.exec(QStringLiteral("insert into t (id, name) values (104, '%1')").arg(value));
            QFAIL("a statement with a character outside Latin-1 ran");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("La sentencia tiene caracteres que la base de datos no admite: ") + refused);
        }
        q.exec(QStringLiteral("insert into t (id, name) values (104, :valor)"),
               {{QStringLiteral("valor"), QStringLiteral("¿Ñandú? ½ ÿ")}});
        QCOMPARE(q.scalar(QStringLiteral("select name from t where id = 104")).toString(), QStringLiteral("¿Ñandú? ½ ÿ"));
        tr.rollback();
    }

    // Executing with :id never set throws, and so does setting a name the statement does not have.
    void missingParameterIsAnError()
    {
        Transaction tr(*m_att);
        Query q(*m_att, tr);
        q.prepare(QStringLiteral("select * from t where id = :id"));
        QVERIFY_THROWS_EXCEPTION(Error, q.execute());
        QVERIFY_THROWS_EXCEPTION(Error, q.setParam(QStringLiteral("nope"), 1));
    }

    void numericsRoundTripExactly_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        // Each value has no more decimals than its column's scale, so any difference on the way
        // back is a loss.
        QTest::newRow("numeric(18,5) max decimals") << "qty" << "12345678.12345";
        QTest::newRow("numeric(18,5) negative") << "qty" << "-0.00001";
        QTest::newRow("numeric(18,6)") << "price" << "999999999.999999";
        QTest::newRow("numeric(18,6) small") << "price" << "0.000001";
        QTest::newRow("numeric(9,6) percent") << "disc" << "14.500000";
        QTest::newRow("numeric(9,6) odd") << "disc" << "33.333333";
        QTest::newRow("numeric(15,2)") << "amount" << "1234567890123.45";
    }
    void numericsRoundTripExactly()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        Transaction tr(*m_att);
        Query q(*m_att, tr);
        // Cast as numeric(18,6) so the literal itself is exact; the column then keeps it at its
        // own scale.
        q.exec(QStringLiteral("insert into t (id, %1) values (100, cast('%2' as numeric(18,6)))").arg(column, text));
        q.exec(QStringLiteral("select %1 from t where id = 100").arg(column));
        QVERIFY(q.next());
        const double asDouble = q.toDouble(0);
        const Money asMoney = q.toMoney(0);
        const QString stored = q.string(0);

        // Written back as double, the server rounds to the column's scale: exact.
        q.exec(QStringLiteral("update t set %1 = :v where id = 100").arg(column), {{QStringLiteral("v"), asDouble}});
        q.exec(QStringLiteral("select %1 from t where id = 100").arg(column));
        QVERIFY(q.next());
        // Compared as text, so a change even in the last digit fails the test.
        QCOMPARE(q.string(0), stored);

        // Money keeps 4 decimals: exact whenever the value has no more.
        q.exec(QStringLiteral("update t set %1 = :v where id = 100").arg(column),
               {{QStringLiteral("v"), QVariant::fromValue(asMoney)}});
        q.exec(QStringLiteral("select %1 from t where id = 100").arg(column));
        QVERIFY(q.next());
        QCOMPARE(q.toMoney(0), asMoney);
        Money expected;
        // The value read as Money must equal Money's own parsing of the original text, so both
        // paths have to treat values with more than 4 decimals alike.
        QVERIFY(Money::parse(text, &expected));
        QCOMPARE(asMoney, expected);
        tr.rollback();
    }

    void moneyBindsExactly()
    {
        Transaction tr(*m_att);
        Query q(*m_att, tr);
        // Seventeen significant digits, more than a double holds exactly, so a correct result
        // shows the Money was bound without passing through a double.
        const Money m = Money::fromRaw(12345678901234567LL); // 1 234 567 890 123.4567
        q.exec(QStringLiteral("insert into t (id, qty) values (101, :m)"), {{QStringLiteral("m"), QVariant::fromValue(m)}});
        QCOMPARE(q.scalar(QStringLiteral("select cast(qty as varchar(30)) from t where id = 101")).toString(),
                 QStringLiteral("1234567890123.45670"));
        tr.rollback();
    }

    void datesTimesFloatsBooleans()
    {
        Transaction tr(*m_att);
        Query q(*m_att, tr);
        const QDate d(2026, 12, 13);
        // Milliseconds are included on purpose, to check that they survive the time and timestamp
        // columns.
        const QTime tm(23, 59, 58, 125);
        const QDateTime ts(QDate(1999, 2, 28), QTime(7, 5, 3, 10));
        q.prepare(QStringLiteral("insert into t (id, d, tm, ts, f, flag) values (102, :d, :tm, :ts, :f, :flag)"));
        q.setParam(QStringLiteral("d"), QVariant(d));
        q.setParam(QStringLiteral("tm"), QVariant(tm));
        q.setParam(QStringLiteral("ts"), QVariant(ts));
        // 0.5 is exact in binary, so the float column returns it unchanged.
        q.setParam(QStringLiteral("f"), 0.5);
        q.setParam(QStringLiteral("flag"), QVariant(true));
        q.execute();
        q.exec(QStringLiteral("select d, tm, ts, f, flag from t where id = 102"));
        QVERIFY(q.next());
        QCOMPARE(q.date(0), d);
        QCOMPARE(q.time(1), tm);
        QCOMPARE(q.dateTime(2), ts);
        QCOMPARE(q.toDouble(3), 0.5);
        QCOMPARE(q.value(4).toBool(), true);
        tr.rollback();
    }

    void blobs()
    {
        Transaction tr(*m_att);
        Query q(*m_att, tr);
        QString text;
        // Both blobs are larger than 65535 bytes, the most one blob segment can hold, so they must
        // go through in more than one segment.
        for (int i = 0; text.size() < 70 * 1024; ++i)
            text += QStringLiteral("línea %1 del memo;\n").arg(i);
        QByteArray binary(100000, '\0');
        // i·7 mod 256 runs through every byte value, 0 included, so bytes that end C strings are
        // covered.
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char(i * 7 % 256);
        q.prepare(QStringLiteral("insert into t (id, memo, bin) values (103, :memo, :bin)"));
        q.setParam(QStringLiteral("memo"), text);
        q.setParam(QStringLiteral("bin"), QVariant(binary));
        q.execute();
        q.exec(QStringLiteral("select memo, bin, octet_length(memo) from t where id = 103"));
        QVERIFY(q.next());
        QCOMPARE(q.string(0), text);
        QCOMPARE(q.value(0).toString(), text);
        QCOMPARE(q.blob(1), binary);
        // The memo is Latin-1, one byte per character, "í" included, so its octet length equals
        // the size of its Latin-1 encoding.
        QCOMPARE(q.toInt64(2), qint64(text.toLatin1().size()));
        tr.rollback();
    }

    void returningAndProcedures()
    {
        Transaction tr(*m_att);
        Query q(*m_att, tr);
        // Adding 200 to the sequence value keeps the id clear of the ids the other tests use.
        q.exec(QStringLiteral("insert into t (id, name) values (next value for gen_t + 200, :n) returning id, name"),
               {{QStringLiteral("n"), QStringLiteral("nuevo")}});
        QVERIFY(q.next());
        QVERIFY(q.toInt(QStringLiteral("id")) > 200);
        QCOMPARE(q.string(QStringLiteral("name")), QStringLiteral("nuevo"));
        QVERIFY(!q.next());

        q.exec(QStringLiteral("select * from sel(:n)"), {{QStringLiteral("n"), 4}});
        QList<int> squares;
        while (q.next())
            squares << q.toInt(QStringLiteral("sq"));
        QCOMPARE(squares, (QList<int>{1, 4, 9, 16}));

        // 15000 raw is 1.5 as Money; plus the double 2.25 that gives 3.75, which is 37500 raw.
        q.exec(QStringLiteral("execute procedure ex :a, :b"),
               {{QStringLiteral("a"), QVariant::fromValue(Money::fromRaw(15000))}, {QStringLiteral("b"), 2.25}});
        QVERIFY(q.next());
        QCOMPARE(q.toMoney(QStringLiteral("total")), Money::fromRaw(37500));
        QCOMPARE(q.string(QStringLiteral("label")), QStringLiteral("suma"));
        QVERIFY(!q.next());
        tr.rollback();
    }

    // Under read committed, the reader sees the writer's row only once the writer commits, yet its
    // own transaction stays active.
    void readCommittedSeesOtherCommitAtOnce()
    {
        Transaction reader(*m_att, TransactionKind::ReadCommitted);
        Transaction writer(*m_att, TransactionKind::ReadCommitted);
        Query r(*m_att, reader);
        Query w(*m_att, writer);
        r.prepare(QStringLiteral("select count(*) from t where id = 300"));
        r.execute();
        QVERIFY(r.next());
        QCOMPARE(r.toInt(0), 0);
        w.exec(QStringLiteral("insert into t (id) values (300)"));
        r.execute();
        QVERIFY(r.next());
        QCOMPARE(r.toInt(0), 0); // not yet committed
        writer.commit();
        r.execute();
        QVERIFY(r.next());
        QCOMPARE(r.toInt(0), 1); // same reader transaction, still active
        QVERIFY(reader.isActive());
        // The row is deleted and committed at the end, so no other test finds id 300.
        w.exec(QStringLiteral("delete from t where id = 300"));
        writer.commit();
    }

    void noWaitUpdateOfLockedRowFailsAtOnce()
    {
        exec(QStringLiteral("insert into t (id, name) values (400, 'a')"));
        Attachment other(m_att->params());
        other.connect();
        // A second attachment holds an uncommitted update of row 400.
        Transaction holder(other, TransactionKind::ReadCommitted);
        Query h(other, holder);
        h.exec(QStringLiteral("update t set name = 'b' where id = 400"));

        Transaction tr(*m_att, TransactionKind::ReadCommitted);
        Query q(*m_att, tr);
        try {
            // The holder is rolled back only after this statement, so if the update waited for the
            // lock the test would hang instead of reaching the catch.
            q.exec(QStringLiteral("update t set name = 'c' where id = 400"));
            QFAIL("the update of a locked row succeeded");
        } catch (const Error& e) {
            QCOMPARE(e.code(), codes::updateConflict);
            QVERIFY2(e.message().contains(QStringLiteral("concurrent update")), qPrintable(e.message()));
        }
        holder.rollback();
        tr.rollback();
    }

    // A failed prepare also drops the statement prepared before it, so executing throws until a
    // new prepare succeeds.
    void failedPrepareLeavesNothingPrepared()
    {
        Transaction tr(*m_att);
        Query q(*m_att, tr);
        q.prepare(QStringLiteral("select id from t"));
        QVERIFY_THROWS_EXCEPTION(Error, q.prepare(QStringLiteral("select no_such_column from t")));
        QVERIFY(!q.isPrepared());
        QCOMPARE(q.fieldCount(), 0);
        QVERIFY_THROWS_EXCEPTION(Error, q.execute());
        q.prepare(QStringLiteral("select count(*) from t"));
        q.execute();
        QVERIFY(q.next());
    }

    // An error met while fetching (the third row divides by zero) comes at
    // that row, and leaves nothing behind for the rows of the next run.
    void errorWhileFetchingComesAtItsRow()
    {
        Transaction tr(*m_att);
        Query q(*m_att, tr);
        // i = 1 gives 6/2 = 3, i = 2 gives 6/1 = 6, and i = 3 divides by zero.
        q.prepare(QStringLiteral("select 6 / (3 - i) from sel(5)"));
        q.execute();
        QVERIFY(q.next());
        QCOMPARE(q.toInt(0), 3);
        QVERIFY(q.next());
        QCOMPARE(q.toInt(0), 6);
        QVERIFY_THROWS_EXCEPTION(Error, q.next());
        // Preparing again on the same Query after the error gives the full, clean result of the
        // new statement.
        q.prepare(QStringLiteral("select sq from sel(4)"));
        q.execute();
        QList<int> filas;
        while (q.next())
            filas << q.toInt(0);
        QCOMPARE(filas, (QList<int>{1, 4, 9, 16}));
    }
    // The server ends a connection (as an administrator or a shutdown would)
    // while a save and a cursor are open on it: clean-up never throws, and
    // the next start reconnects.
    void connectionGoneWhileInUse()
    {
        Attachment victim(m_att->params());
        victim.connect();
        Transaction tr(victim);
        {
            Query q(victim, tr); // ends with a cursor open on the dead connection
            UpdateScope save(tr);
            // The connection id of the victim, read so that the other attachment can end exactly
            // that connection.
            const qint64 id = q.scalar(QStringLiteral("select current_connection from rdb$database")).toLongLong();
            q.exec(QStringLiteral("select rdb$relation_name from rdb$relations"));

            Transaction admin(*m_att, TransactionKind::Default);
            Query kill(*m_att, admin);
            // Deleting a row of mon$attachments makes the server end that connection; it is run
            // and committed from m_att, which stays alive.
            kill.exec(QStringLiteral("delete from mon$attachments where mon$attachment_id = :id"),
                      {{QStringLiteral("id"), id}});
            admin.commit();

            // The error may come while draining the cursor or only at the next statement; either
            // way the one catch covers it.
            try {
                while (q.next()) {
                }
                q.exec(QStringLiteral("select 1 from rdb$database"));
                QFAIL("a statement ran on a connection the server ended");
            } catch (const Error& e) {
                QVERIFY2(e.isConnectionLost(), qPrintable(QStringLiteral("%1 %2").arg(e.code()).arg(e.message())));
            }
            // The attachment knows it is lost, but the transaction stays active until the block's
            // objects are gone.
            QVERIFY(victim.isLost());
            QVERIFY(tr.isActive());
        }
        // Destroying the save and the query on the dead connection threw nothing, and the
        // transaction is no longer active.
        QVERIFY(!tr.isActive());
        // The next start connects again and works on the new connection.
        int reconexiones = 0;
        // Registered after the loss, so it counts only the reconnection that start triggers.
        victim.setOnReconnect([&] { ++reconexiones; });
        tr.start();
        QVERIFY(!victim.isLost());
        QCOMPARE(reconexiones, 1);
        Query again(victim, tr);
        QCOMPARE(again.scalar(QStringLiteral("select 1 from rdb$database")).toInt(), 1);
        tr.rollback();
        victim.disconnect();
        QVERIFY(!victim.isConnected());
    }

    void scriptGoesOnPastAFailingStatement()
    {
        // Six statements, counting the commit and the procedure; the SET TERM lines only change
        // the terminator. The commit makes s1 exist before the inserts after it run.
        const QString script = QStringLiteral(
            "create table s1 (x integer);\n"
            "commit;\n"
            "insert into s1 values (1);\n"
            "insert into no_such_table values (2);\n"
            "SET TERM ^ ;\n"
            "create or alter procedure s1p returns (n integer) as\n"
            "begin\n  select count(*) from s1 into :n;\n  suspend;\nend^\n"
            "SET TERM ; ^\n"
            "insert into s1 values (3);\n");
        Transaction tr(*m_att);
        int calls = 0;
        const QList<ScriptFailure> failures =
            ScriptRunner::run(*m_att, tr, script, [&](int done, int total) { ++calls; QVERIFY(done <= total); });
        tr.commit();
        // The progress callback runs once per statement.
        QCOMPARE(calls, 6);
        QCOMPARE(failures.size(), 1);
        // Zero-based: the fourth statement, the insert into the missing table.
        QCOMPARE(failures[0].index, 3);
        QVERIFY(failures[0].statement.contains(QStringLiteral("no_such_table")));
        QCOMPARE(failures[0].error.code(), 335544569L); // dynamic SQL error (table unknown)
        Transaction check(*m_att);
        Query q(*m_att, check);
        // The procedure counts 2 rows, the 1 and the 3, so the statements after the failure ran
        // and the failed insert added nothing.
        QCOMPARE(q.scalar(QStringLiteral("select n from s1p")).toInt(), 2);
    }

    void badTargetsGiveFirebirdErrors_data()
    {
        QTest::addColumn<QString>("database"); // %1: a port on 127.0.0.1 of the kind below
        QTest::addColumn<int>("port");
        QTest::addColumn<long>("code");
        // -1 means no loopback port is opened and the text is used as it is.
        QTest::newRow("missing file") << (m_folder->prefix() + QStringLiteral("no-such.fdb")) << -1 << codes::ioError;
        QTest::newRow("closed port") << QStringLiteral("127.0.0.1/%1:/tmp/x.fdb") << int(LoopbackPort::Closed)
                                     << codes::networkError;
        QTest::newRow("server that never answers") << QStringLiteral("127.0.0.1/%1:/tmp/x.fdb")
                                                   << int(LoopbackPort::Silent) << codes::networkError;
    }
    void badTargetsGiveFirebirdErrors()
    {
        QFETCH(QString, database);
        QFETCH(int, port);
        // Kept in an optional so that a silent port stays open, accepting, for the whole connect
        // attempt.
        std::optional<LoopbackPort> loopback;
        if (port >= 0)
            database = database.arg(loopback.emplace(LoopbackPort::Kind(port)).port());
        ConnectionParams p = m_att->params();
        p.database = database;
        // Two seconds, the figure the silent server's message must name.
        p.connectTimeout = 2;
        Attachment a(p);
        QElapsedTimer clock;
        clock.start();
        try {
            a.connect();
            QFAIL("connected to a database that is not there");
        } catch (const Error& e) {
            QTEST(e.code(), "code");
            QVERIFY(!e.message().isEmpty());
            if (port == LoopbackPort::Silent)
                QVERIFY2(e.message().startsWith(QStringLiteral("El servidor no respondió en 2 segundos.")),
                         qPrintable(e.message()));
        }
        // Without the timeout the client waits for the silent server forever.
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        // A failed connect leaves the attachment not connected.
        QVERIFY(!a.isConnected());
    }

    // Folder names reach Firebird whole, whatever their characters.
    void databaseInAnyFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("Latin-1") << QStringLiteral("compañía");
        QTest::newRow("outside Latin-1") << QStringLiteral("日本");
        QTest::newRow("Firebird's escape character") << QStringLiteral("caja #2");
    }
    void databaseInAnyFolder()
    {
        QFETCH(QString, folder);
        const QString path = m_folder->path() + QLatin1Char('/') + folder;
        QVERIFY(QDir().mkpath(path));
        // Qt's permission flags use one hex digit per class, so 0x7777 gives read, write and
        // execute to owner, user, group and others.
        QFile::setPermissions(path, QFileDevice::Permissions(0x7777)); // the server creates the file
        ConnectionParams p = m_att->params();
        p.database = m_folder->prefix() + folder + QStringLiteral("/Empresa ñ.fdb");
        try {
            Attachment::createDatabase(p);
            // The file exists under the expected name, so the folder and the "ñ" of the file name
            // reached the server intact.
            QVERIFY(QFile::exists(path + QStringLiteral("/Empresa ñ.fdb")));
            m_folder->grantServerAccess();
            Attachment a(p);
            a.connect();
            Transaction tr(a);
            Query q(a, tr);
            QCOMPARE(q.scalar(QStringLiteral("select 1 from rdb$database")).toInt(), 1);
        } catch (const Error& e) {
            QFAIL(qPrintable(QStringLiteral("%1 %2").arg(e.code()).arg(e.message())));
        }
    }

#if QUILVAS_TEST_SERVER
    // A password with a character outside ASCII.
    void passwordOutsideAscii()
    {
        const QString user = QStringLiteral("QUILVAS_PRUEBA_ENIE");
        const QString password = QStringLiteral("contraseña");
        {
            // As an administrator's tool sets it: over a UTF8 connection (the
            // layer sends SQL text as single bytes, hence the UTF-8 bytes).
            ConnectionParams admin = m_att->params();
            admin.charset = QStringLiteral("UTF8");
            Attachment a(admin);
            a.connect();
            Transaction tr(a, TransactionKind::Default);
            a.executeImmediate(tr, QString::fromLatin1(
                                       QStringLiteral("create or alter user %1 password '%2'").arg(user, password).toUtf8()));
            tr.commit();
        }
        // Drops the user on every way out of the test, including a QFAIL that returns early.
        const auto dropUser = qScopeGuard([&] { exec(QStringLiteral("drop user %1").arg(user)); });
        ConnectionParams p = m_att->params();
        p.user = user;
        p.password = password;
        try {
            Attachment a(p);
            a.connect();
            Transaction tr(a);
            Query q(a, tr);
            // Logged in through the layer's default connection settings with the password set over
            // UTF8.
            QCOMPARE(q.scalar(QStringLiteral("select current_user from rdb$database")).toString().trimmed(), user);
            checkServerLogin(QStringLiteral("localhost"), user, password);
        } catch (const Error& e) {
            QFAIL(qPrintable(QStringLiteral("%1 %2").arg(e.code()).arg(e.message())));
        }

        // Differs from the real password only in ñ versus n, so success would mean the ñ was lost
        // on the way.
        p.password = QStringLiteral("contrasena");
        Attachment wrong(p);
        try {
            wrong.connect();
            QFAIL("the password without its ñ was accepted");
        } catch (const Error& e) {
            QCOMPARE(e.code(), codes::login);
        }
    }

    void wrongPasswordIsRefused()
    {
        ConnectionParams p = m_att->params();
        // A wrong password must fail with the login error code, not any other error.
        p.password = QStringLiteral("wrong-password");
        Attachment a(p);
        try {
            a.connect();
            QFAIL("logged in with a wrong password");
        } catch (const Error& e) {
            QCOMPARE(e.code(), codes::login);
        }
    }
#endif
};

QTEST_GUILESS_MAIN(TestDbLayer)
#include "test_db_layer.moc"
