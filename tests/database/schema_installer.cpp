/*
 * Prepares a company database for the database tests by running the installation scripts in order
 * and collecting each failing statement rather than stopping at it. installSchema does the work.
 * describeFailures turns the collected failures into readable text. demoWithSchema combines them
 * on a fresh copy of the demo ERP and ends the whole test run if anything failed.
 */
#include "schema_installer.h"

#include "database/revision_esquema.h"
#include "database/scripts_instalacion.h"
#include "db/attachment.h"
#include "db/transaction.h"
#include "support/test_databases.h"

#include <QStringList>

QList<db::ScriptFailure> installSchema(db::Attachment& attachment)
{
    QList<db::ScriptFailure> failures;
    // Each script gets its own transaction, committed even when some of its statements failed, so
    // later scripts find the objects the earlier ones did create.
    for (const ScriptInstalacion script : scriptsEnOrden()) {
        db::Transaction transaction(attachment, db::TransactionKind::ReadCommitted);
        transaction.start();
        failures += db::ScriptRunner::run(attachment, transaction, textoScript(script));
        transaction.commit();
        // completaColumnas runs only after the Tablas script has been committed, because it works
        // on the tables that script leaves behind; its failures join the same list.
        if (script == ScriptInstalacion::Tablas)
            failures += RevisionEsquema::completaColumnas(attachment);
    }
    return failures;
}

QString describeFailures(const QList<db::ScriptFailure>& failures)
{
    QStringList lines;
    for (const db::ScriptFailure& f : failures)
        lines << f.statement.left(80).simplified() + QStringLiteral(" => ") + f.error.message().simplified();
    return lines.join(QLatin1Char('\n'));
}

std::unique_ptr<db::Attachment> demoWithSchema(testsupport::DatabaseFolder& folder)
{
    folder.copyDemoErp();
    auto attachment = std::make_unique<db::Attachment>(folder.params(QStringLiteral("DEMO.fdb")));
    attachment->connect();
    const QList<db::ScriptFailure> failures = installSchema(*attachment);
    if (!failures.isEmpty())
        qFatal("the schema installation failed:\n%s", qPrintable(describeFailures(failures)));
    return attachment;
}
