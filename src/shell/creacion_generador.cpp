/*
 * Creates a sequence unless it already exists, in one read-committed, waiting transaction, and
 * grants its use to the ERP's users. A creation that fails because another workstation made it
 * meanwhile still counts as success. A lost connection, or a failure with the sequence still
 * absent, is rethrown.
 */
#include "shell/creacion_generador.h"

#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/sesion.h"

namespace {

// The catalogue is searched for the exact name given, so it must be passed in the form the server
// stores.
bool existe(db::Query& q, const QString& generador)
{
    return q.scalar(QStringLiteral("select count(*) from rdb$generators where rdb$generator_name = :g"),
                    {{QStringLiteral("g"), generador}})
               .toInt()
           > 0;
}

} // namespace

void CreaGenerador(Sesion& sesion, const QString& generador)
{
    db::Transaction tr(sesion.fbDatabase, db::TransactionKind::ReadCommittedWait);
    db::Query q(sesion.fbDatabase, tr);
    if (existe(q, generador)) {
        tr.commit();
        return;
    }
    try {
        q.exec(QStringLiteral("CREATE SEQUENCE ") + generador);
        // Every user of the ERP draws from it, not only its creator.
        q.exec(QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO USUARIO_MICROSIP").arg(generador));
        tr.commit();
    } catch (const db::Error& e) {
        tr.rollbackOrAbandon();
        if (e.isConnectionLost())
            throw;
        // Another workstation created it while this one waited.
        const bool creado = existe(q, generador);
        tr.commit();
        if (!creado)
            throw;
    }
}
