#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace db {
class Attachment;
class Query;
class Transaction;
} // namespace db

// One prepared insert reused for many rows: "insert into T (a, b) values (:a, :b)".
class InsertStatement {
public:
    InsertStatement(db::Attachment& attachment, db::Transaction& transaction, const QString& table,
                    const QStringList& columns);
    ~InsertStatement();
    InsertStatement(const InsertStatement&) = delete;
    InsertStatement& operator=(const InsertStatement&) = delete;

    // The values in the order of the columns.
    void insert(const QVariantList& values);

private:
    QStringList m_columns;
    std::unique_ptr<db::Query> m_query;
};

// Takes count consecutive values of a sequence and returns the first.
int reserveIds(db::Attachment& attachment, db::Transaction& transaction, const QString& sequence, int count);
