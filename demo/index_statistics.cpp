/*
 * Reads the names of all non-system indexes first, then closes that query and runs set statistics
 * on each index in the caller's transaction.
 */
#include "index_statistics.h"

#include "db/attachment.h"
#include "db/query.h"

#include <QStringList>

void refreshIndexStatistics(db::Attachment& attachment, db::Transaction& transaction)
{
    QStringList indexes;
    {
        db::Query q(attachment, transaction);
        q.setTrimText(true);
        q.exec(QStringLiteral("select rdb$index_name from rdb$indices where coalesce(rdb$system_flag, 0) = 0"));
        while (q.next())
            indexes << q.string(0);
    }
    for (const QString& index : indexes)
        attachment.executeImmediate(transaction, QStringLiteral("set statistics index %1").arg(index));
}
