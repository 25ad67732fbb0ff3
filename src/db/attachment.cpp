#include "db/attachment.h"

#include "db/firebird.h"
#include "db/transaction.h"

namespace db {

namespace {

Firebird::IXpbBuilder* buildDpb(Firebird::ThrowStatusWrapper* st, const ConnectionParams& p)
{
    Firebird::IXpbBuilder* dpb = fb::util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(st, isc_dpb_lc_ctype, fb::encodeText(p.charset).constData());
    if (!p.user.isEmpty())
        dpb->insertString(st, isc_dpb_user_name, fb::encodeText(p.user).constData());
    if (!p.password.isEmpty())
        dpb->insertString(st, isc_dpb_password, fb::encodeText(p.password).constData());
    if (!p.role.isEmpty())
        dpb->insertString(st, isc_dpb_sql_role_name, fb::encodeText(p.role).constData());
    return dpb;
}

} // namespace

Attachment::~Attachment()
{
    disconnect();
}

void Attachment::connect()
{
    if (m_handle)
        return;
    m_handle = fb::call([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* dpb = buildDpb(st, m_params);
        Firebird::IProvider* provider = fb::master()->getDispatcher();
        struct Release {
            Firebird::IXpbBuilder* d;
            Firebird::IProvider* p;
            ~Release() { d->dispose(); p->release(); }
        } release{dpb, provider};
        return provider->attachDatabase(st, fb::encodeText(m_params.database).constData(),
                                        dpb->getBufferLength(st), dpb->getBuffer(st));
    });
}

void Attachment::disconnect()
{
    if (!m_handle)
        return;
    Firebird::IStatus* status = fb::master()->getStatus();
    Firebird::CheckStatusWrapper st(status);
    m_handle->detach(&st);
    if (st.getState() & Firebird::IStatus::STATE_ERRORS) {
        // A broken or busy connection: drop our side of it.
        st.init();
        m_handle->release();
    }
    status->dispose();
    m_handle = nullptr;
}

void Attachment::executeImmediate(Transaction& transaction, const QString& sql)
{
    if (!m_handle)
        throw Error(codes::networkError, QStringLiteral("La conexión no está abierta"));
    if (!transaction.isActive())
        transaction.start();
    const QByteArray text = fb::encodeText(sql);
    fb::call([&](Firebird::ThrowStatusWrapper* st) {
        m_handle->execute(st, transaction.handle(), text.size(), text.constData(), SQL_DIALECT_V6,
                          nullptr, nullptr, nullptr, nullptr);
        return 0;
    });
}

void Attachment::createDatabase(const ConnectionParams& params, const QString& defaultCharset, int pageSize,
                                bool forcedWrites)
{
    fb::call([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* dpb = buildDpb(st, params);
        Firebird::IProvider* provider = fb::master()->getDispatcher();
        struct Release {
            Firebird::IXpbBuilder* d;
            Firebird::IProvider* p;
            ~Release() { d->dispose(); p->release(); }
        } release{dpb, provider};
        dpb->insertInt(st, isc_dpb_page_size, pageSize);
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        dpb->insertString(st, isc_dpb_set_db_charset, fb::encodeText(defaultCharset).constData());
        if (!forcedWrites)
            dpb->insertInt(st, isc_dpb_force_write, 0);
        Firebird::IAttachment* att = provider->createDatabase(st, fb::encodeText(params.database).constData(),
                                                              dpb->getBufferLength(st), dpb->getBuffer(st));
        att->detach(st);
        return 0;
    });
}

void shutdown()
{
    fb::call([](Firebird::ThrowStatusWrapper* st) {
        Firebird::IProvider* provider = fb::master()->getDispatcher();
        provider->shutdown(st, 0, fb_shutrsn_app_stopped);
        provider->release();
        return 0;
    });
}

} // namespace db
