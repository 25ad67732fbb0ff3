#pragma once

#include <QString>
#include <QStringList>

namespace db {

// A statement with ":name" parameters rewritten to positional "?" ones.
// names holds, per position, the parameter's name in upper case; the same
// name may appear at several positions. Quoted text, quoted identifiers and
// comments are left untouched.
struct PositionalStatement {
    QString sql;
    QStringList names;
};

PositionalStatement toPositional(const QString& sql);

} // namespace db
