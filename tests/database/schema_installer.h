#pragma once

#include "db/script_runner.h"

#include <QList>

namespace db {
class Attachment;
}

// Installs the system's schema in a company database the way the
// installation does: the five scripts in order, each in its own update
// transaction, failing statements skipped. Returns every failure.
QList<db::ScriptFailure> installSchema(db::Attachment& attachment);

// One line per failure, for test messages.
QString describeFailures(const QList<db::ScriptFailure>& failures);
