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
    if (!m_handle)
        return;
    try {
        rollback();
    } catch (const Error&) {
        abandon();
    }
}

void Transaction::start()
{
    if (m_handle)
        throw Error(0, QStringLiteral("La transacción ya está activa"));
    if (!m_attachment.isConnected())
        throw Error(codes::networkError, QStringLiteral("La conexión no está abierta"));
    m_handle = fb::call([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* tpb = fb::util()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB, nullptr, 0);
        struct Release {
            Firebird::IXpbBuilder* t;
            ~Release() { t->dispose(); }
        } release{tpb};
        if (m_kind == TransactionKind::ReadCommitted) {
            tpb->insertTag(st, isc_tpb_write);
            tpb->insertTag(st, isc_tpb_nowait);
            tpb->insertTag(st, isc_tpb_rec_version);
            tpb->insertTag(st, isc_tpb_read_committed);
            return m_attachment.handle()->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
        }
        return m_attachment.handle()->startTransaction(st, 0, nullptr);
    });
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    fb::call([&](Firebird::ThrowStatusWrapper* st) {
        m_handle->commit(st);
        return 0;
    });
    m_handle = nullptr;
}

void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    fb::call([&](Firebird::ThrowStatusWrapper* st) {
        m_handle->commitRetaining(st);
        return 0;
    });
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    try {
        fb::call([&](Firebird::ThrowStatusWrapper* st) {
            m_handle->rollback(st);
            return 0;
        });
    } catch (const Error& e) {
        if (!e.isConnectionLost())
            throw;
        abandon();
    }
    m_handle = nullptr;
}

void Transaction::abandon()
{
    if (m_handle)
        m_handle->release();
    m_handle = nullptr;
}

UpdateScope::UpdateScope(Transaction& transaction)
    : m_transaction(transaction)
{
    m_transaction.ensureStarted();
}

UpdateScope::~UpdateScope()
{
    if (m_done)
        return;
    try {
        m_transaction.rollback();
    } catch (const Error&) {
        m_transaction.abandon();
    }
}

void UpdateScope::commit()
{
    m_transaction.commit();
    m_done = true;
}

} // namespace db
