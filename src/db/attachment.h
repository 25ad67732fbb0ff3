#pragma once

#include "db/owned.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace Firebird {
class IAttachment;
}

namespace db {

class Error;
class Transaction;

// How to reach one database: a plain path (embedded engine), "host:path" or
// "host/port:path" (server), with the credentials and SQL role.
struct ConnectionParams {
    QString database;
    QString user;
    QString password;
    QString role;
    QString charset = QStringLiteral("NONE");
    // Seconds a server may take to answer the connection before it is given
    // up (0: the client library's own wait, which can be endless).
    int connectTimeout = 10;
};

// One connection to one database. Transactions and queries refer to it and
// must not outlive it.
class Attachment {
public:
    Attachment();
    explicit Attachment(const ConnectionParams& params);
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    const ConnectionParams& params() const { return m_params; }
    void setParams(const ConnectionParams& params) { m_params = params; }

    void connect();    // throws db::Error
    void disconnect(); // never throws; forgets a broken connection
    bool isConnected() const { return bool(m_handle); }
    // True once work on the connection failed because the server ended it:
    // clean-up then asks the server nothing more (a rollback sent after the
    // server ended the connection can wait for an answer forever).
    bool isLost() const { return m_lost; }
    // Work of the database layer on this connection reports its errors here.
    void noteError(const Error& error);
    // A lost connection is made again by the next work on it (a server that
    // restarted, a network that came back); throws while the server does not
    // answer, and the work after tries again. Transactions and statements of
    // the lost connection are gone with it: transactions start anew (see
    // Transaction), statements are prepared again.
    void ensureUsable();
    // Counts the connections made: a transaction or statement of an earlier
    // one belongs to a connection that no longer exists.
    quint64 generation() const { return m_generation; }
    // Told after a lost connection was made again.
    void setOnReconnect(std::function<void()> aviso) { m_onReconnect = std::move(aviso); }

    // Runs one statement without parameters (DDL, PSQL bodies, scripts):
    // its text goes to the server untouched.
    void executeImmediate(Transaction& transaction, const QString& sql);

    Firebird::IAttachment* handle() const { return m_handle.get(); }

    // Creates a new database file with the given default character set.
    // Without forced writes the engine leaves page writes to the operating
    // system (much faster to fill; for generated and throw-away databases).
    static void createDatabase(const ConnectionParams& params,
                               const QString& defaultCharset = QStringLiteral("ISO8859_1"),
                               int pageSize = 8192, bool forcedWrites = true);

private:
    ConnectionParams m_params;
    fb::Owned<Firebird::IAttachment> m_handle;
    bool m_lost = false;
    quint64 m_generation = 0;
    std::function<void()> m_onReconnect;
};

// Shuts the client library down (the embedded engine included); call once at exit.
void shutdown();

} // namespace db
