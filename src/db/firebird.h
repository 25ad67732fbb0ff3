#pragma once

// Internal plumbing of the database layer: the client's master interface,
// status vectors turned into db::Error, and the text encodings.

#include "db/attachment.h"
#include "db/error.h"
#include "db/owned.h"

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

// Calls f(ThrowStatusWrapper*) on a status vector the caller keeps (calls
// made once per row need not make one each time) and turns a Firebird
// exception into db::Error.
template <typename F>
auto call(Firebird::IStatus* status, F&& f)
{
    status->init();
    Firebird::ThrowStatusWrapper wrapper(status);
    try {
        return f(&wrapper);
    } catch (const Firebird::FbException& e) {
        throw toError(e.getStatus());
    }
}

// The same on a status vector of its own.
template <typename F>
auto call(F&& f)
{
    const Owned<Firebird::IStatus> status(master()->getStatus());
    return call(status.get(), std::forward<F>(f));
}

// The same for work on a connection: an error that says the connection is
// gone marks it lost.
template <typename... StatusAndCall>
auto callOn(Attachment& attachment, StatusAndCall&&... statusAndCall)
{
    try {
        return call(std::forward<StatusAndCall>(statusAndCall)...);
    } catch (const Error& e) {
        attachment.noteError(e);
        throw;
    }
}

// Ends an interface with a call that releases it on success (close, free,
// detach). A failure means the other side is gone or busy: our side of the
// interface is released all the same, and nothing is thrown.
template <typename T, typename F>
void endQuietly(Owned<T>& owned, F&& end) noexcept
{
    if (!owned)
        return;
    const Owned<Firebird::IStatus> status(master()->getStatus());
    Firebird::CheckStatusWrapper wrapper(status.get());
    end(&wrapper, owned.get());
    if (wrapper.getState() & Firebird::IStatus::STATE_ERRORS)
        owned.reset();
    else
        owned.forget();
}

// Database names and credentials travel in UTF-8, as the parameter blocks
// say with isc_dpb_utf8_filename: any folder, any password.
inline QByteArray encodeUtf8(const QString& s) { return s.toUtf8(); }

// Connections use lc_ctype NONE: SQL text and text values travel as single
// bytes (Latin-1, the databases' character set).
inline QByteArray encodeText(const QString& s) { return s.toLatin1(); }
// The characters of a text that Latin-1 cannot hold (toLatin1 would turn
// them into "?"), each once, in order of appearance.
QString outsideLatin1(const QString& s);
// SQL text as it goes to the server; throws when it has such characters.
QByteArray encodeStatement(const QString& sql);
inline QString decodeText(const char* data, int length) { return QString::fromLatin1(data, length); }

} // namespace db::fb
