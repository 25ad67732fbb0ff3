#pragma once

#include "db/script_runner.h"

#include "db/attachment.h"

#include <QList>

#include <memory>

namespace testsupport {
class DatabaseFolder;
}

// Installs the system's schema in a company database the way the
// installation does: the five scripts in order, each in its own update
// transaction, failing statements skipped, the columns of older tables
// completed after the tables script. Returns every failure.
QList<db::ScriptFailure> installSchema(db::Attachment& attachment);

// One line per failure, for test messages.
QString describeFailures(const QList<db::ScriptFailure>& failures);

// Copies the demo ERP into the folder, installs the schema and returns a
// connection to the company database. A failing statement fails the test run.
std::unique_ptr<db::Attachment> demoWithSchema(testsupport::DatabaseFolder& folder);
