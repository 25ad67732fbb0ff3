/*
 * Manages one Firebird transaction on an attachment and remembers the connection generation it was
 * started on. A handle counts as active only while that generation matches the attachment's, so
 * after a reconnect the old handle is stale. start drops a stale handle, commit drops it and
 * throws connectionLost, and rollback drops it quietly. The destructor rolls back or abandons
 * without throwing. UpdateScope starts the transaction when needed and refuses to commit if the
 * transaction was restarted or its connection lost since the scope began.
 */
#include "db/transaction.h"

#include "db/attachment.h"
#include "db/firebird.h"

namespace db {

Transaction::Transaction(Attachment& attachment, TransactionKind kind)
    : m_attachment(attachment)
    , m_kind(kind)
{
}

Transaction::~Transaction()
{
    rollbackOrAbandon();
}

bool Transaction::isActive() const
{
    // For example, a transaction started at generation 3 is inactive once the attachment
    // reconnects as generation 4, even though the handle is still set.
    return m_handle && m_generation == m_attachment.generation();
}

void Transaction::start()
{
    if (isActive())
        throw Error(0, QStringLiteral("La transacción ya está activa"));
    abandon(); // one of a lost connection
    m_attachment.ensureUsable();
    if (!m_attachment.isConnected())
        throw Error(codes::networkError, QStringLiteral("La conexión no está abierta"));
    m_handle = fb::callOn(m_attachment, [&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IAttachment* attachment = m_attachment.handle();
        // Default passes an empty block, so the server's own transaction defaults apply.
        if (m_kind == TransactionKind::Default)
            return fb::Owned<Firebird::ITransaction>(attachment->startTransaction(st, 0, nullptr));
        const fb::Owned<Firebird::IXpbBuilder> tpb(fb::util()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB, nullptr, 0));
        tpb->insertTag(st, isc_tpb_write);
        // Only ReadCommittedWait waits on a lock conflict, up to m_lockTimeout. Every other
        // non-default kind fails at once.
        if (m_kind == TransactionKind::ReadCommittedWait) {
            tpb->insertTag(st, isc_tpb_wait);
            tpb->insertInt(st, isc_tpb_lock_timeout, m_lockTimeout);
        } else {
            tpb->insertTag(st, isc_tpb_nowait);
        }
        // rec_version with read_committed reads the latest committed version of a row instead of
        // failing on uncommitted changes.
        tpb->insertTag(st, isc_tpb_rec_version);
        tpb->insertTag(st, isc_tpb_read_committed);
        return fb::Owned<Firebird::ITransaction>(
            attachment->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st)));
    });
    // Recorded only after the start succeeded, so isActive ties the handle to this connection.
    m_generation = m_attachment.generation();
}

void Transaction::commit()
{
    // Without a handle there is nothing to commit, and the call does nothing.
    if (!m_handle)
        return;
    if (!isActive()) {
        abandon();
        throw Error(codes::connectionLost, QStringLiteral("Se perdió la conexión con la base de datos"));
    }
    fb::callOn(m_attachment, [&](Firebird::ThrowStatusWrapper* st) {
        m_handle->commit(st);
        return 0;
    });
    // Dropping the handle makes isActive false and turns the destructor's rollback into a no-op.
    m_handle.forget();
}

// Unlike commit, the handle is kept, so the transaction stays active on the same generation.
void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    if (!isActive()) {
        abandon();
        throw Error(codes::connectionLost, QStringLiteral("Se perdió la conexión con la base de datos"));
    }
    fb::callOn(m_attachment, [&](Firebird::ThrowStatusWrapper* st) {
        m_handle->commitRetaining(st);
        return 0;
    });
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    if (m_attachment.isLost() || !isActive()) {
        abandon(); // the server rolled back when it ended the connection
        return;
    }
    try {
        fb::callOn(m_attachment, [&](Firebird::ThrowStatusWrapper* st) {
            m_handle->rollback(st);
            return 0;
        });
        m_handle.forget();
    } catch (const Error& e) {
        if (!e.isConnectionLost())
            throw;
        abandon();
    }
}

void Transaction::abandon() noexcept
{
    m_handle.reset();
}

// Never throws, so the destructor can use it.
void Transaction::rollbackOrAbandon() noexcept
{
    try {
        rollback();
    } catch (...) {
        abandon();
    }
}

UpdateScope::UpdateScope(Transaction& transaction)
    : m_transaction(transaction)
{
    m_transaction.ensureStarted();
    m_generation = m_transaction.generation();
}

void UpdateScope::commit()
{
    // A different generation means the transaction was restarted since the scope began, so
    // committing would commit work this scope did not see.
    if (m_transaction.generation() != m_generation || !m_transaction.isActive())
        throw Error(codes::connectionLost, QStringLiteral("Se perdió la conexión con la base de datos"));
    m_transaction.commit();
    m_done = true;
}

} // namespace db
