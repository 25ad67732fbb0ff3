/*
 * Opens, watches and closes one Firebird connection, and creates or shuts down databases through
 * the client's dispatcher. connect builds a parameter block from ConnectionParams and attaches.
 * Work elsewhere in the layer reports its errors through noteError, which marks the connection
 * lost and aborts its socket. The next ensureUsable then drops the old handle quietly, connects
 * again and calls the reconnect callback. Each successful connect increases the generation, so
 * statements prepared on an earlier connection can tell they are stale.
 */
#include "db/attachment.h"

#include "db/firebird.h"
#include "db/transaction.h"

#include <QElapsedTimer>

namespace db {

namespace {

// Every block names files in UTF-8 and sets lc_ctype from the charset. User, password and role are
// added only when non-empty, and the timeout only when positive, so the client's defaults apply
// otherwise.
fb::Owned<Firebird::IXpbBuilder> buildDpb(Firebird::ThrowStatusWrapper* st, const ConnectionParams& p)
{
    fb::Owned<Firebird::IXpbBuilder> dpb(fb::util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0));
    dpb->insertTag(st, isc_dpb_utf8_filename);
    dpb->insertString(st, isc_dpb_lc_ctype, fb::encodeText(p.charset).constData());
    if (!p.user.isEmpty())
        dpb->insertString(st, isc_dpb_user_name, fb::encodeUtf8(p.user).constData());
    if (!p.password.isEmpty())
        dpb->insertString(st, isc_dpb_password, fb::encodeUtf8(p.password).constData());
    if (!p.role.isEmpty())
        dpb->insertString(st, isc_dpb_sql_role_name, fb::encodeUtf8(p.role).constData());
    if (p.connectTimeout > 0)
        dpb->insertInt(st, isc_dpb_connect_timeout, p.connectTimeout);
    return dpb;
}

fb::Owned<Firebird::IProvider> dispatcher()
{
    return fb::Owned<Firebird::IProvider>(fb::master()->getDispatcher());
}

} // namespace

Attachment::Attachment() = default;

Attachment::Attachment(const ConnectionParams& params)
    : m_params(params)
{
}

Attachment::~Attachment()
{
    disconnect();
}

void Attachment::connect()
{
    // Already connected: nothing is done, and the generation stays the same.
    if (m_handle)
        return;
    QElapsedTimer clock;
    clock.start();
    try {
        m_handle = fb::call([&](Firebird::ThrowStatusWrapper* st) {
            const fb::Owned<Firebird::IXpbBuilder> dpb = buildDpb(st, m_params);
            return fb::Owned<Firebird::IAttachment>(dispatcher()->attachDatabase(
                st, fb::encodeUtf8(m_params.database).constData(), dpb->getBufferLength(st), dpb->getBuffer(st)));
        });
    } catch (const Error& e) {
        // The client reports a server that never answered as a rejected
        // connection: say what happened.
        const bool timedOut = m_params.connectTimeout > 0 && clock.elapsed() >= m_params.connectTimeout * 1000 - 250;
        // The 250 ms margin counts a failure that came just before the full timeout as a timeout.
        // With connectTimeout 10, any failure after 9750 ms qualifies.
        if (timedOut && (e.code() == codes::connectionRejected || e.code() == codes::networkError))
            throw Error(codes::networkError, QStringLiteral("El servidor no respondió en %1 segundos.\n%2")
                                                 .arg(m_params.connectTimeout)
                                                 .arg(e.message()));
        // Any other error, or one that came early, is rethrown unchanged, and the generation is
        // not increased.
        throw;
    }
    ++m_generation;
}

void Attachment::ensureUsable()
{
    if (!m_lost)
        return;
    // Our side of the old connection goes without a word to the server.
    fb::endQuietly(m_handle, [](Firebird::CheckStatusWrapper* st, Firebird::IAttachment* a) { a->detach(st); });
    // If connect throws, m_lost stays true and the old handle is already gone, so the next
    // ensureUsable tries again. The callback runs only after a successful reconnect.
    connect();
    m_lost = false;
    if (m_onReconnect)
        m_onReconnect();
}

void Attachment::disconnect()
{
    // A broken or busy connection: our side of it is dropped all the same.
    fb::endQuietly(m_handle, [](Firebird::CheckStatusWrapper* st, Firebird::IAttachment* a) { a->detach(st); });
    m_lost = false;
}

void Attachment::noteError(const Error& error)
{
    // Only the first connection-lost error on an open connection acts; later ones, and any other
    // error, leave the state alone.
    if (!error.isConnectionLost() || m_lost || !m_handle)
        return;
    m_lost = true;
    // Close our end of the socket, so that releasing what is left sends the
    // server nothing: after ending a connection it may never answer again.
    const fb::Owned<Firebird::IStatus> status(fb::master()->getStatus());
    Firebird::CheckStatusWrapper wrapper(status.get());
    // The status of the cancel is not looked at: the connection is already taken for gone.
    m_handle->cancelOperation(&wrapper, fb_cancel_abort);
}

void Attachment::executeImmediate(Transaction& transaction, const QString& sql)
{
    ensureUsable();
    if (!m_handle)
        throw Error(codes::networkError, QStringLiteral("La conexión no está abierta"));
    const QByteArray text = fb::encodeStatement(sql);
    // The transaction is started only after the text is encoded, so a statement with characters
    // outside Latin-1 fails without starting one.
    transaction.ensureStarted();
    fb::callOn(*this, [&](Firebird::ThrowStatusWrapper* st) {
        m_handle->execute(st, transaction.handle(), text.size(), text.constData(), SQL_DIALECT_V6,
                          nullptr, nullptr, nullptr, nullptr);
        return 0;
    });
}

void Attachment::createDatabase(const ConnectionParams& params, const QString& defaultCharset, int pageSize,
                                bool forcedWrites)
{
    fb::call([&](Firebird::ThrowStatusWrapper* st) {
        const fb::Owned<Firebird::IXpbBuilder> dpb = buildDpb(st, params);
        dpb->insertInt(st, isc_dpb_page_size, pageSize);
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        dpb->insertString(st, isc_dpb_set_db_charset, fb::encodeText(defaultCharset).constData());
        if (!forcedWrites)
            dpb->insertInt(st, isc_dpb_force_write, 0);
        fb::Owned<Firebird::IAttachment> created(dispatcher()->createDatabase(
            st, fb::encodeUtf8(params.database).constData(), dpb->getBufferLength(st), dpb->getBuffer(st)));
        // The new database is detached at once; forget follows because a successful detach has
        // already released the interface.
        created->detach(st);
        created.forget();
        return 0;
    });
}

void shutdown()
{
    fb::call([](Firebird::ThrowStatusWrapper* st) {
        dispatcher()->shutdown(st, 0, fb_shutrsn_app_stopped);
        return 0;
    });
}

} // namespace db
