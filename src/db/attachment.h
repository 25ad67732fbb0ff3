#pragma once

#include "db/owned.h"

#include <QString>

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
};

// Shuts the client library down (the embedded engine included); call once at exit.
void shutdown();

} // namespace db
