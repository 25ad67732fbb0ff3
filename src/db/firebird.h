#pragma once

// Internal plumbing of the database layer: the client's master interface,
// status vectors turned into db::Error, and the text encoding.

#include "db/error.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QByteArray>
#include <QString>

#include <utility>

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// Error of a status vector: first gds code and the formatted message.
Error toError(Firebird::IStatus* status);

// Calls f(ThrowStatusWrapper*) and turns a Firebird exception into db::Error.
template <typename F>
auto call(F&& f)
{
    Firebird::ThrowStatusWrapper status(master()->getStatus());
    struct Dispose {
        Firebird::ThrowStatusWrapper& s;
        ~Dispose() { s.dispose(); }
    } guard{status};
    try {
        return f(&status);
    } catch (const Firebird::FbException& e) {
        throw toError(e.getStatus());
    }
}

// Connections use lc_ctype NONE: text travels as single bytes (Latin-1).
inline QByteArray encodeText(const QString& s) { return s.toLatin1(); }
inline QString decodeText(const char* data, int length) { return QString::fromLatin1(data, length); }

} // namespace db::fb
