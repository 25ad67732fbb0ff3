/*
 * Builds one prepared insert per table, with named parameters that match the column names, and
 * binds values by position on each insert. reserveIds hands out consecutive blocks of sequence
 * values.
 */
#include "insert_statement.h"

#include "db/query.h"

InsertStatement::InsertStatement(db::Attachment& attachment, db::Transaction& transaction, const QString& table,
                                 const QStringList& columns)
    : m_columns(columns)
    , m_query(std::make_unique<db::Query>(attachment, transaction))
{
    QStringList params;
    for (const QString& c : columns)
        params << QLatin1Char(':') + c;
    m_query->prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
}

InsertStatement::~InsertStatement() = default;

void InsertStatement::insert(const QVariantList& values)
{
    // QVariantList::value gives a null QVariant past the end, so missing trailing values bind as
    // null; extra values are ignored.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        m_query->setParam(m_columns[i], values.value(i));
    m_query->execute();
}

int reserveIds(db::Attachment& attachment, db::Transaction& transaction, const QString& sequence, int count)
{
    db::Query q(attachment, transaction);
    const qint64 last = q.scalar(QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(sequence).arg(count))
                            .toLongLong();
    // gen_id returns the sequence's value after adding count. If the sequence stood at 100, count
    // 3 returns 103 and the first reserved value is 101.
    return int(last - count + 1);
}
