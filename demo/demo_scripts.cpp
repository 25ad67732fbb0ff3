/*
 * Loads an SQL script from the tool's resources and runs it in one transaction. The transaction is
 * committed only when every statement succeeded; otherwise the function throws with the failures
 * listed.
 */
#include "demo_scripts.h"

#include "db/attachment.h"
#include "db/script_runner.h"
#include "db/transaction.h"

#include <QFile>

#include <stdexcept>

void runDemoScript(db::Attachment& attachment, const QString& name)
{
    QFile file(QStringLiteral(":/sql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("No se encontró el script %1").arg(name).toStdString());
    const QString script = QString::fromUtf8(file.readAll());
    db::Transaction transaction(attachment, db::TransactionKind::Default);
    transaction.start();
    const QList<db::ScriptFailure> failures = db::ScriptRunner::run(attachment, transaction, script);
    if (!failures.isEmpty()) {
        QString text = QStringLiteral("El script %1 falló:").arg(name);
        // At most five failures are listed, each with its 1-based statement number, the error
        // message and the first 120 characters of the statement on one line. With 8 failures the
        // text adds "y 3 sentencias más".
        for (const db::ScriptFailure& f : failures.mid(0, 5))
            text += QStringLiteral("\n  sentencia %1: %2\n    %3")
                        .arg(f.index + 1)
                        .arg(f.error.message(), f.statement.left(120).simplified());
        if (failures.size() > 5)
            text += QStringLiteral("\n  y %1 sentencias más").arg(failures.size() - 5);
        throw std::runtime_error(text.toStdString());
    }
    // This is reached only when there were no failures; a throw leaves the transaction
    // uncommitted.
    transaction.commit();
}
