#pragma once

#include <QString>

namespace db {
class Attachment;
}

// Runs one of the SQL scripts compiled into the tool (":/sql/<name>.sql")
// as SYSDBA and commits it. The demo's scripts must run clean: any failing
// statement is an error (thrown as std::runtime_error with every failure).
void runDemoScript(db::Attachment& attachment, const QString& name);
