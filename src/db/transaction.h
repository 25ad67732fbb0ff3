#pragma once

#include "db/owned.h"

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
    void commit();
    void commitRetaining();
    void rollback();
    bool isActive() const { return bool(m_handle); }

    // Starts when not active; commits / rolls back only when active.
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
};

// Rolls back on scope exit unless commit() was reached: every write of a
// save runs inside one, so a failed save leaves the database as before.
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
    bool m_done = false;
};

} // namespace db
