/*
 * Saves an edited cascading price policy. The header row is either inserted, which yields the new
 * id, or updated, which also deletes the policy's old detail rows. Both header paths bind the same
 * five columns through asignaEncabezado, so insert and update stay in step. After the header, one
 * detail row is inserted per grid row of each tab, using a single prepared statement. Every
 * statement runs on the session's update transaction.
 */
#include "catalogs/escritura_politica.h"

#include "catalogs/edicion_politica.h"
#include "db/query.h"
#include "shell/sesion.h"

namespace {

QVariant fechaVigencia(const EdicionPolitica& edicion, const QDate& fecha)
{
    // When the policy has no validity period, both dates are written as null, whatever dates the
    // edit holds.
    return edicion.Vigencia ? QVariant(fecha) : QVariant();
}

QString sn(bool valor)
{
    // The flag columns hold 'S' or 'N'; ListaPoliticas turns them back into booleans by comparing
    // with "S".
    return valor ? QStringLiteral("S") : QStringLiteral("N");
}

void asignaEncabezado(db::Query& q, const EdicionPolitica& edicion)
{
    q.setParam(QStringLiteral("nombre"), edicion.Nombre);
    q.setParam(QStringLiteral("vigencia_ini"), fechaVigencia(edicion, edicion.VigenciaIni));
    q.setParam(QStringLiteral("vigencia_fin"), fechaVigencia(edicion, edicion.VigenciaFin));
    q.setParam(QStringLiteral("aplica_desc"), sn(edicion.Activa));
    q.setParam(QStringLiteral("vig"), sn(edicion.Vigencia));
}

int insertaPolitica(Sesion& sesion, const EdicionPolitica& edicion)
{
    // The id comes from the generator before the insert. The function returns the id that the
    // returning clause gives back.
    const int nuevo = sesion.GetNextID(QStringLiteral("ZRT_PRECIO_CAS"), 1);
    db::Query q(sesion.fbDatabase, sesion.fbUpdateTrans);
    q.prepare(QStringLiteral("INSERT INTO ZRT_PRECIO_CAS\n"
                             "  (ZRT_PRECIO_CAS_id, nombre, vigencia_ini, vigencia_fin, aplica_desc,vig)\n"
                             "VALUES (:id,:nombre,:vigencia_ini, :vigencia_fin, :aplica_desc, :vig)\n"
                             "returning ZRT_PRECIO_CAS_id"));
    q.setParam(QStringLiteral("id"), nuevo);
    asignaEncabezado(q, edicion);
    q.execute();
    // Moves onto the single row produced by the returning clause, so toInt(0) can read the stored
    // id.
    q.next();
    return q.toInt(0);
}

void actualizaPolitica(Sesion& sesion, const EdicionPolitica& edicion)
{
    db::Query q(sesion.fbDatabase, sesion.fbUpdateTrans);
    q.prepare(QStringLiteral("UPDATE ZRT_PRECIO_CAS\n"
                             "SET  nombre=:nombre, vigencia_ini=:vigencia_ini, vigencia_fin=:vigencia_fin, "
                             "aplica_desc=:aplica_desc, vig=:vig\n"
                             "WHERE ZRT_PRECIO_CAS_id = :id"));
    q.setParam(QStringLiteral("id"), edicion.id());
    asignaEncabezado(q, edicion);
    q.execute();
    // The old tiers are deleted rather than matched, because EscribePolitica then inserts every
    // grid row again.
    q.exec(QStringLiteral("DELETE FROM ZRT_PRECIO_CAS_DET\nWHERE ZRT_PRECIO_CAS_id = :id"),
           {{QStringLiteral("id"), edicion.id()}});
}

} // namespace

int EscribePolitica(Sesion& sesion, const EdicionPolitica& edicion)
{
    int id = edicion.id();
    // On update, id stays the edited policy's id; on insert it becomes the returned new id. Every
    // tier row below references it.
    if (edicion.esNueva())
        id = insertaPolitica(sesion, edicion);
    else
        actualizaPolitica(sesion, edicion);

    db::Query q(sesion.fbDatabase, sesion.fbUpdateTrans);
    // Prepared once and re-bound for each row; each tier takes its own generated id.
    q.prepare(QStringLiteral("INSERT INTO ZRT_PRECIO_CAS_DET\n"
                             "  (ZRT_PRECIO_CAS_DET_id, ZRT_PRECIO_CAS_id, tipo, tipo_precio_id, precio_id, cantidad)\n"
                             "VALUES (:id,:preccasc_id,:tipo,:tipo_precio_id,:precio,:cantidad)"));
    for (Pestana p : kPestanas) {
        const NivelesPolitica& niveles = edicion.niveles(p);
        for (int i = 0; i < niveles.filas(); ++i) {
            const NivelPolitica& n = niveles.fila(i);
            q.setParam(QStringLiteral("id"), sesion.GetNextID(QStringLiteral("ZRT_PRECIO_CAS_DET"), 1));
            q.setParam(QStringLiteral("preccasc_id"), id);
            // The tier code of the tab: "ZG", "L" or "A".
            q.setParam(QStringLiteral("tipo"), niveles.tipo());
            q.setParam(QStringLiteral("tipo_precio_id"), n.IDCBO);
            q.setParam(QStringLiteral("precio"), n.IDPREC);
            // Every row must carry its units before this runs, because the optional is read here
            // without a check.
            q.setParam(QStringLiteral("cantidad"), *n.CANTIDAD);
            q.execute();
        }
    }
    return id;
}
