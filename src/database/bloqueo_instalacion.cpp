/*
 * Takes the per-database installation lock by creating a domain in a read-committed transaction
 * that the object keeps open and never commits. A creation that meets another transaction's
 * uncommitted one of the same name counts as busy, and the lock is retried every quarter second
 * until a time limit.
 */
#include "database/bloqueo_instalacion.h"

#include "db/attachment.h"
#include "db/error.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// The wait between tries.
constexpr unsigned long kPausaMs = 250;

// The creation met another transaction's uncommitted creation of the same name.
bool esConflicto(const db::Error& e)
{
    // Either code counts, whether it is the error's main code or one further down its chain.
    for (const long codigo : {db::codes::uniqueKeyViolation, db::codes::updateConflict}) {
        if (e.code() == codigo || e.hasFurtherCode(codigo))
            return true;
    }
    return false;
}

} // namespace

BloqueoInstalacion::BloqueoInstalacion(db::Attachment& base)
    : m_base(base)
    , m_transaccion(base, db::TransactionKind::ReadCommitted)
{
}

bool BloqueoInstalacion::intenta()
{
    // On success the transaction is left open: that open transaction is the lock.
    m_transaccion.ensureStarted();
    try {
        m_base.executeImmediate(m_transaccion, QStringLiteral("CREATE DOMAIN ZRT_INSTALACION_EN_CURSO AS INTEGER"));
        return true;
    } catch (const db::Error& e) {
        // Anything else (a read-only database, no right to create) does not pass by waiting.
        if (!esConflicto(e))
            throw;
        return false;
    }
}

bool BloqueoInstalacion::adquiere(std::chrono::milliseconds limite, const std::function<void()>& alEsperar)
{
    // The first try comes before the callback, so alEsperar is never called when the lock is free
    // at once.
    if (intenta())
        return true;
    if (alEsperar)
        alEsperar();
    QElapsedTimer reloj;
    reloj.start();
    // The limit is checked before each pause, so the last try may come up to one pause after it:
    // with 1000 ms, tries follow at about 250, 500, 750 and 1000 ms. A zero limit means only the
    // first try.
    while (reloj.elapsed() < limite.count()) {
        QThread::msleep(kPausaMs);
        if (intenta())
            return true;
    }
    return false;
}
