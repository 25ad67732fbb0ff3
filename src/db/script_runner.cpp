/*
 * Splits an SQL script into statements and runs them one at a time on a transaction. split walks
 * the text one character at a time and copies quoted text and comments whole, so a terminator
 * inside them does not end a statement. Each finished piece loses its leading comments and blanks,
 * and a SET TERM piece changes the terminator instead of becoming a statement. run executes the
 * pieces in order: COMMIT commits and restarts the transaction, isql settings are skipped, and
 * everything else goes to executeImmediate. Failures are collected, except a lost connection,
 * which ends the run.
 */
#include "db/script_runner.h"

#include "db/attachment.h"
#include "db/transaction.h"

#include <QRegularExpression>

namespace db {

namespace {

// The SET TERM piece is itself ended by the old terminator: "SET TERM ^ ;" ends at ";" and leaves
// "SET TERM ^", so "^" becomes the terminator, and a later "SET TERM ; ^" leaves "SET TERM ;" and
// restores it.
const QRegularExpression& setTermPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// isql commands that have no meaning for the server.
bool isClientCommand(const QString& statement)
{
    // The \b keeps STATS from matching "SET STATISTICS INDEX ...", which must still reach the
    // server.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*SET\s+(AUTODDL|SQL\s+DIALECT|NAMES|ECHO|BAIL|LIST|STATS|COUNT|PLAN|WARNINGS|HEADING)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

bool isCommit(const QString& statement)
{
    // Only a bare COMMIT or COMMIT WORK matches, so "COMMIT RETAINING" is sent to the server like
    // any other statement.
    static const QRegularExpression re(QStringLiteral(R"(^\s*COMMIT(\s+WORK)?\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

// The text without the blanks and comments that open it.
QString withoutLeadingComments(const QString& text)
{
    // A comment with no end swallows the rest, so the result is empty.
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            const int end = int(text.indexOf(QLatin1Char('\n'), i));
            i = end < 0 ? n : end + 1;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    return text.mid(i);
}

} // namespace

QStringList ScriptRunner::split(const QString& script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const int n = int(script.size());
    int i = 0;
    auto finish = [&]() {
        // Leading comments are stripped so the anchored SET TERM, COMMIT and client-command
        // patterns still match a commented statement, and a piece that is only comments is
        // dropped.
        const QString statement = withoutLeadingComments(current).trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        const auto m = setTermPattern().match(statement);
        if (m.hasMatch()) {
            terminator = m.captured(1);
            return;
        }
        statements << statement;
    };
    while (i < n) {
        const QChar c = script[i];
        // A doubled quote is an escaped quote, so 'it''s' stays one literal. An unclosed quote
        // runs to the end of the script, and qMin keeps the copy inside it.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += script.mid(i, qMin(j + 1, n) - i);
            i = j + 1;
        } else if (script.mid(i, 2) == QLatin1String("--")) {
            const int end = int(script.indexOf(QLatin1Char('\n'), i));
            const int stop = end < 0 ? n : end;
            current += script.mid(i, stop - i);
            i = stop;
        } else if (script.mid(i, 2) == QLatin1String("/*")) {
            const int end = int(script.indexOf(QLatin1String("*/"), i + 2));
            const int stop = end < 0 ? n : end + 2;
            current += script.mid(i, stop - i);
            i = stop;
        } else if (QStringView(script).mid(i, terminator.size()) == terminator) {
            i += int(terminator.size());
            finish();
        } else {
            current += c;
            ++i;
        }
    }
    // Text after the last terminator still becomes a statement.
    finish();
    return statements;
}

QList<ScriptFailure> ScriptRunner::run(Attachment& attachment, Transaction& transaction, const QString& script,
                                       const Progress& progress)
{
    QList<ScriptFailure> failures;
    const QStringList statements = split(script);
    for (int i = 0; i < statements.size(); ++i) {
        const QString& statement = statements[i];
        try {
            // Commit and start share the try, so a failure of either is reported against this
            // COMMIT piece.
            if (isCommit(statement)) {
                transaction.commit();
                transaction.start();
            } else if (!isClientCommand(statement)) {
                attachment.executeImmediate(transaction, statement);
            }
        } catch (const Error& e) {
            // After a lost connection every later statement would fail too, so the run stops
            // instead of collecting them.
            if (e.isConnectionLost())
                throw;
            failures.append({i, statement, e});
        }
        // Progress is reported whether the statement failed or not, for example (3, 10) after the
        // third of ten.
        if (progress)
            progress(i + 1, int(statements.size()));
    }
    return failures;
}

} // namespace db
