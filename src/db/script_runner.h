#pragma once

#include "db/error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {

class Attachment;
class Transaction;

// A statement of a script that failed, with its position (0-based) and error.
struct ScriptFailure {
    int index;
    QString statement;
    Error error;
};

// Runs SQL scripts as isql does: statements end with the current terminator
// (";" until a SET TERM changes it); comments and quoted text are honoured.
// A failing statement is reported and the script goes on with the next one.
// COMMIT [WORK] commits the transaction and starts it again.
class ScriptRunner {
public:
    static QStringList split(const QString& script);

    // Called after each statement with the 1-based count done and the total.
    using Progress = std::function<void(int done, int total)>;

    static QList<ScriptFailure> run(Attachment& attachment, Transaction& transaction, const QString& script,
                                    const Progress& progress = {});
};

} // namespace db
