/*
 * Runs db::ScriptRunner::split on a table of scripts, each with the statements it should yield.
 * Terminators inside quotes or comments must not split a statement, and leading comments vanish.
 * SET TERM switches the terminator around procedure bodies and is dropped itself. A final
 * unterminated statement is kept, empty pieces are skipped, and statements come back without
 * terminator or surrounding whitespace.
 */
#include "db/script_runner.h"

#include <QtTest>

class TestScriptSplit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splits_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");

        QTest::newRow("plain") << "create table a (x int);\ninsert into a values (1);"
                               << QStringList{"create table a (x int)", "insert into a values (1)"};
        QTest::newRow("semicolon inside quotes")
            << "insert into a values ('x;y');insert into a values ('it''s;');"
            << QStringList{"insert into a values ('x;y')", "insert into a values ('it''s;')"};
        QTest::newRow("leading comments are dropped")
            << "-- heading;\n/* block; */\ncommit;" << QStringList{"commit"};
        // Inside the body the terminator is ^, so the ; after exit stays in the statement. The
        // second SET TERM restores ; before the grant.
        QTest::newRow("set term around a procedure")
            << "SET TERM ^ ;\ncreate procedure p as\nbegin\n  exit;\nend^\nSET TERM ; ^\ngrant execute on procedure p to r;"
            << QStringList{"create procedure p as\nbegin\n  exit;\nend", "grant execute on procedure p to r"};
        QTest::newRow("last statement without terminator") << "select 1 from rdb$database"
                                                            << QStringList{"select 1 from rdb$database"};
        QTest::newRow("blank statements skipped") << ";;  ;\n" << QStringList{};
    }
    void splits()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(db::ScriptRunner::split(script), statements);
    }
};

QTEST_GUILESS_MAIN(TestScriptSplit)
#include "test_script_split.moc"
