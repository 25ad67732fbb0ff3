#include "database/bloqueo_instalacion.h"

#include "db/attachment.h"
#include "db/error.h"
#include "db/query.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

constexpr unsigned long kPausaMs = 250;

bool soloLectura(db::Attachment& base)
{
    db::Transaction tr(base, db::TransactionKind::ReadCommitted);
    db::Query q(base, tr);
    return q.scalar(QStringLiteral("select mon$read_only from mon$database")).toInt() != 0;
}

} // namespace

BloqueoInstalacion::BloqueoInstalacion(db::Attachment& base)
    : m_base(base)
    , m_transaccion(base, db::TransactionKind::ReadCommitted)
{
}

bool BloqueoInstalacion::intenta()
{
    m_transaccion.ensureStarted();
    try {
        m_base.executeImmediate(m_transaccion, QStringLiteral("CREATE DOMAIN ZRT_INSTALACION_EN_CURSO AS INTEGER"));
        return true;
    } catch (const db::Error& e) {
        // A conflict with another installer's uncommitted creation; the same
        // statement on a database that takes no writes fails for good.
        if (e.isConnectionLost() || soloLectura(m_base))
            throw;
        return false;
    }
}

bool BloqueoInstalacion::adquiere(std::chrono::milliseconds limite, const std::function<void()>& alEsperar)
{
    if (intenta())
        return true;
    if (alEsperar)
        alEsperar();
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < limite.count()) {
        QThread::msleep(kPausaMs);
        if (intenta())
            return true;
    }
    return false;
}
