/*
 * Checks, through a table of data rows, that db::toPositional replaces each named :parameter with
 * a ? placeholder and returns the names upper-cased in order of appearance. Colons inside quoted
 * strings, quoted identifiers, comments and literals such as times must pass through unchanged.
 */
#include "db/named_parameters.h"

#include <QtTest>

class TestNamedParameters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void translates_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("positional");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("one") << "select * from t where a = :id" << "select * from t where a = ?" << QStringList{"ID"};
        // A name used twice yields two entries, so the list matches the placeholders one for one
        // rather than listing distinct parameters. Case folds to upper.
        QTest::newRow("same name twice, any case")
            << "where a=:Id or b=:ID" << "where a=? or b=?" << QStringList{"ID", "ID"};
        QTest::newRow("quoted text untouched")
            << "select ':x', 'it''s :y' from t where c=:z" << "select ':x', 'it''s :y' from t where c=?" << QStringList{"Z"};
        QTest::newRow("quoted identifier untouched")
            << "select \":a\" from t where c=:b" << "select \":a\" from t where c=?" << QStringList{"B"};
        QTest::newRow("comments untouched")
            << "select 1 -- :no\n from t /* :nope */ where x=:yes" << "select 1 -- :no\n from t /* :nope */ where x=?"
            << QStringList{"YES"};
        QTest::newRow("names with digits and underscore")
            << "values (:nombre_1, :padre_id)" << "values (?, ?)" << QStringList{"NOMBRE_1", "PADRE_ID"};
        QTest::newRow("time literal is not a parameter")
            << "select cast('10:30' as time) from rdb$database" << "select cast('10:30' as time) from rdb$database"
            << QStringList{};
    }
    void translates()
    {
        QFETCH(QString, sql);
        QFETCH(QString, positional);
        QFETCH(QStringList, names);
        // Both the rewritten text and the name list are compared, so names must come back in
        // placeholder order.
        const db::PositionalStatement out = db::toPositional(sql);
        QCOMPARE(out.sql, positional);
        QCOMPARE(out.names, names);
    }
};

QTEST_GUILESS_MAIN(TestNamedParameters)
#include "test_named_parameters.moc"
