#pragma once

#include "db/owned.h"

#include <QtGlobal>

namespace Firebird {
class ITransaction;
}

namespace db {

class Attachment;

// The two parameter blocks the system uses.
enum class TransactionKind {
    // write, nowait, rec_version, read_committed: sees other commits at once
    // and fails at once on a locked row.
    ReadCommitted,
    // the same, but a locked row is waited for, up to the lock timeout
    // (setLockTimeout): Firebird's own queue instead of retries.
    ReadCommittedWait,
    // the server's default: concurrency (snapshot), wait.
    Default,
};

class Transaction {
public:
    explicit Transaction(Attachment& attachment, TransactionKind kind = TransactionKind::ReadCommitted);
    ~Transaction(); // rolls back when still active
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();            // throws when already active
    // Throws when the transaction belonged to a connection that was lost
    // meanwhile: its work is gone, never reported as committed.
    void commit();
    void commitRetaining();
    void rollback();
    // Active on the current connection (a transaction of a lost connection is not).
    bool isActive() const;
    // The connection it was started on: a scope whose transaction moved to
    // a new connection lost its work.
    quint64 generation() const { return m_generation; }

    // Starts when not active (a transaction of a lost connection is
    // forgotten and a new one started on the current one); commits / rolls
    // back only when active.
    void ensureStarted() { if (!isActive()) start(); }

    Attachment& attachment() const { return m_attachment; }
    TransactionKind kind() const { return m_kind; }
    // Seconds that a ReadCommittedWait transaction waits for a locked row;
    // takes effect at the next start.
    void setLockTimeout(int seconds) { m_lockTimeout = seconds; }
    Firebird::ITransaction* handle() const { return m_handle.get(); }

    // Forgets the handle without talking to the server (the connection is gone).
    void abandon() noexcept;
    // Rolls back when active; when even that fails (the connection is gone),
    // abandons the handle. For clean-up paths that must not throw.
    void rollbackOrAbandon() noexcept;

private:
    Attachment& m_attachment;
    TransactionKind m_kind;
    int m_lockTimeout = 10;
    fb::Owned<Firebird::ITransaction> m_handle;
    quint64 m_generation = 0; // of the connection it was started on
};

// Rolls back on scope exit unless commit() was reached: every write of a
// save runs inside one, so a failed save leaves the database as before. Its
// commit refuses a transaction of another connection than the one the scope
// started on (the connection was lost and work went on in a new one): a
// save is committed whole or not at all.
class UpdateScope {
public:
    explicit UpdateScope(Transaction& transaction);
    ~UpdateScope()
    {
        if (!m_done)
            m_transaction.rollbackOrAbandon();
    }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

    void commit();

private:
    Transaction& m_transaction;
    quint64 m_generation = 0;
    bool m_done = false;
};

} // namespace db
