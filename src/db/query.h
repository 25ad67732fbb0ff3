#pragma once

#include "db/owned.h"
#include "money/money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
class IStatus;
} // namespace Firebird

namespace db {

class Attachment;
class Transaction;

// One SQL statement with named parameters (":name", case-insensitive, the
// same name may appear several times) on a transaction of an attachment.
//
//   Query q(att, tr);
//   q.prepare("select nombre from clientes where cliente_id = :id");
//   q.setParam("id", 42);
//   q.execute();
//   while (q.next()) use(q.string("nombre"));
//
// Selects are read row by row with next(); executable procedures and
// statements with RETURNING give exactly one row to next(). Values of the
// current row stay valid until the next call of next() or execute().
class Query {
public:
    Query(Attachment& attachment, Transaction& transaction);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Starts the transaction when it is not active (default on).
    void setAutoStart(bool on) { m_autoStart = on; }
    // Commits the transaction after each statement that returns no cursor.
    void setAutoCommit(bool on) { m_autoCommit = on; }
    // Removes trailing blanks of character columns.
    void setTrimText(bool on) { m_trimText = on; }

    Transaction& transaction() const { return *m_transaction; }
    void setTransaction(Transaction& transaction);

    void prepare(const QString& sql);
    bool isPrepared() const { return bool(m_statement); }
    const QString& sql() const { return m_sql; }

    // A null QVariant binds NULL. Money binds exactly.
    void setParam(const QString& name, const QVariant& value);
    void setParam(const QString& name, const Money& value) { setParam(name, QVariant::fromValue(value)); }
    void setParam(const QString& name, const QString& value) { setParam(name, QVariant(value)); }
    void setParam(const QString& name, const char* value) { setParam(name, QVariant(QString::fromUtf8(value))); }
    void setParam(const QString& name, int value) { setParam(name, QVariant(value)); }
    void setParam(const QString& name, qint64 value) { setParam(name, QVariant(value)); }
    void setParam(const QString& name, double value) { setParam(name, QVariant(value)); }
    bool hasParam(const QString& name) const { return m_paramNames.contains(name.toUpper()); }
    void clearParams() { m_values.clear(); }

    void execute();
    bool next();
    // Statements executed by every query of the process so far, for the
    // benchmarks that count what an operation runs.
    static quint64 executedStatements();
    void close();

    // Shortcuts: prepare + bind + execute in one call.
    void exec(const QString& sql, const QVariantHash& params = {});
    // Binds every value of the hash by its name.
    void setParams(const QVariantHash& params);
    // The first column of the first row, or a null QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantHash& params = {});

    // Rows changed by the last insert, update or delete.
    int rowsAffected() const;

    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const; // throws when absent
    bool hasField(const QString& name) const { return m_columnIndex.contains(name.toUpper()); }

    bool isNull(int index) const;
    // The column's value in the type valueType() names: scaled numerics
    // (NUMERIC, DECIMAL) as Money, rounded to its 4 decimals as
    // Money::fromScaled does; toDouble() reads them exactly as doubles.
    QVariant value(int index) const;
    QMetaType valueType(int index) const;
    QString string(int index) const;
    qint64 toInt64(int index) const;
    int toInt(int index) const { return int(toInt64(index)); }
    double toDouble(int index) const;
    Money toMoney(int index) const;
    QDate date(int index) const;
    QTime time(int index) const;
    QDateTime dateTime(int index) const;
    QByteArray blob(int index) const;

    bool isNull(const QString& name) const { return isNull(fieldIndex(name)); }
    QVariant value(const QString& name) const { return value(fieldIndex(name)); }
    QMetaType valueType(const QString& name) const { return valueType(fieldIndex(name)); }
    QString string(const QString& name) const { return string(fieldIndex(name)); }
    qint64 toInt64(const QString& name) const { return toInt64(fieldIndex(name)); }
    int toInt(const QString& name) const { return toInt(fieldIndex(name)); }
    double toDouble(const QString& name) const { return toDouble(fieldIndex(name)); }
    Money toMoney(const QString& name) const { return toMoney(fieldIndex(name)); }
    QDate date(const QString& name) const { return date(fieldIndex(name)); }
    QTime time(const QString& name) const { return time(fieldIndex(name)); }
    QDateTime dateTime(const QString& name) const { return dateTime(fieldIndex(name)); }
    QByteArray blob(const QString& name) const { return blob(fieldIndex(name)); }

private:
    struct Column {
        QString name;
        unsigned type = 0;
        int scale = 0;
        int subType = 0;
        unsigned charset = 0;
        unsigned length = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };

    enum class State { Idle, Cursor, Singleton, SingletonRead };

    void unprepare();
    void prepareStatement(const QByteArray& text);
    // The statement prepared again on a connection made after the one it
    // was prepared on was lost; the values set stay.
    void reprepare();
    void requireRow(int index) const;
    const unsigned char* cell(int index) const { return m_outBuffer.data() + m_columns[size_t(index)].offset; }
    qint64 scaledInteger(int index) const;
    fb::Owned<Firebird::IMessageMetadata> buildInput(std::vector<unsigned char>& buffer);

    Attachment& m_attachment;
    Transaction* m_transaction;
    bool m_autoStart = true;
    bool m_autoCommit = false;
    bool m_trimText = false;

    QString m_sql;
    QStringList m_paramNames; // per position, upper case
    QHash<QString, QVariant> m_values;
    fb::Owned<Firebird::IStatement> m_statement;
    fb::Owned<Firebird::IMessageMetadata> m_inputDeclared;
    fb::Owned<Firebird::IMessageMetadata> m_output;
    fb::Owned<Firebird::IResultSet> m_cursor;
    fb::Owned<Firebird::IStatus> m_fetchStatus; // kept for the fetch of every row
    std::vector<Column> m_columns;
    QHash<QString, int> m_columnIndex;
    std::vector<unsigned char> m_outBuffer;
    State m_state = State::Idle;
    quint64 m_generation = 0; // of the connection the statement was prepared on
};

} // namespace db
