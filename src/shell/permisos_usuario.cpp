/*
 * Writes one user's permission masks in a single update. The two statements are prepared once and
 * reused for every module: the update runs first, and the insert runs when no row matched. The
 * update is confirmed only after the whole loop.
 */
#include "shell/permisos_usuario.h"

#include "db/query.h"
#include "shell/actualizacion.h"
#include "shell/sesion.h"

void GuardaPermisos(Sesion& sesion, const QString& usuario, const QMap<int, quint32>& permisos)
{
    Actualizacion guardado(sesion);
    db::Query actualiza(sesion.fbDatabase, sesion.fbUpdateTrans);
    actualiza.prepare(QStringLiteral("UPDATE zrt_permisos\n"
                                     "SET acceso = :acceso\n"
                                     "WHERE modulo = :modulo and usuario = :usuario"));
    db::Query inserta(sesion.fbDatabase, sesion.fbUpdateTrans);
    inserta.prepare(QStringLiteral("INSERT INTO zrt_permisos\n"
                                   "(modulo, usuario, acceso)\n"
                                   "VALUES (:modulo, :usuario, :acceso)"));
    for (auto it = permisos.cbegin(); it != permisos.cend(); ++it) {
        if (it.key() < kPrimerModuloPermisos || it.key() > kUltimoModuloPermisos)
            continue;
        // The column is a signed integer: the mask goes in with its 32 bits as they are.
        const QVariantHash fila{{QStringLiteral("acceso"), qint32(it.value())},
                                {QStringLiteral("modulo"), it.key()},
                                {QStringLiteral("usuario"), usuario.toUpper()}};
        // A mask with the top bit set, such as 0x80000000, is stored as -2147483648 and reads back
        // with the same bits.
        actualiza.setParams(fila);
        actualiza.execute();
        // No row updated means the user has no row for this module yet, so the same parameters
        // then feed the insert.
        if (actualiza.rowsAffected() == 0) {
            inserta.setParams(fila);
            inserta.execute();
        }
    }
    // Reached only if no statement threw; an exception leaves the update unconfirmed.
    guardado.Confirma();
}
