/*
 * Keeps the session's per-module permission masks and decides whether an action is allowed.
 * CargaPermisos fills sesion.AccesoModulos, and TienePermiso tests a mask against it. On refusal,
 * AutorizaOtroUsuario uses the installed SolicitudAcceso dialog to log another user in on a
 * separate attachment and read that user's row of zrt_permisos. The dialog pointer is process-wide
 * state set by instalaSolicitudAcceso.
 */
#include "shell/derechos.h"

#include "comun/mensaje.h"
#include "comun/texto.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/conexion_login.h"
#include "shell/sesion.h"

namespace {

// Not owned. While it is null, AutorizaOtroUsuario refuses every request without asking.
SolicitudAcceso* g_solicitud = nullptr;

} // namespace

SolicitudAcceso* instalaSolicitudAcceso(SolicitudAcceso* solicitud)
{
    SolicitudAcceso* anterior = g_solicitud;
    g_solicitud = solicitud;
    return anterior;
}

void CargaPermisos(Sesion& sesion)
{
    if (sesion.esSysdba()) {
        sesion.AccesoModulos.fill(kTodosLosPermisos);
    } else {
        // Modules with no row keep 0 and grant nothing; module numbers outside 0..kModulos-1 are
        // skipped rather than written past the array.
        sesion.AccesoModulos.fill(0);
        auto q = sesion.creaQuery(true);
        q->exec(QStringLiteral("select modulo,acceso\n"
                               "from zrt_permisos\n"
                               "where usuario=:u"),
                {{QStringLiteral("u"), sesion.Usuario.toUpper()}});
        while (q->next()) {
            const int modulo = q->toInt(0);
            if (modulo >= 0 && modulo < kModulos)
                sesion.AccesoModulos[size_t(modulo)] = quint32(q->toInt64(1));
        }
    }
    // Set after both branches, so even SYSDBA's entry 0 holds 1 rather than kTodosLosPermisos.
    sesion.AccesoModulos[0] = 1;
}

bool TienePermiso(Sesion& sesion, int Modulo, quint32 Mascara, const QString& Descripcion)
{
    const quint32 acceso = (Modulo >= 0 && Modulo < kModulos) ? sesion.AccesoModulos[size_t(Modulo)] : 0;
    // Every bit must be present: with mask 0b0110 and access 0b0100 the test fails and the user is
    // asked.
    if ((acceso & Mascara) == Mascara)
        return true;
    const int respuesta = Mensaje(QStringLiteral("No tiene permisos para ") + Descripcion
                                      + QStringLiteral(", ¿Desea que otro usuario lo autorice?"),
                                  QStringLiteral("Permisos"), mb::YesNo | mb::IconQuestion | mb::DefButton2);
    if (respuesta != mb::IdYes)
        return false;
    return AutorizaOtroUsuario(sesion, Modulo, Mascara, false);
}

bool AutorizaOtroUsuario(Sesion& sesion, int Modulo, quint32 Mascara, bool SoloSYSDBA)
{
    if (!g_solicitud)
        return false;
    // Its own connection with the other user's credentials: the session's
    // connections and transactions are not touched.
    db::Attachment IBLocal;
    QString userid;
    // The callback may run once per attempt. Each run drops the previous attachment first, so
    // IBLocal ends connected with the accepted credentials and userid holds that trimmed name.
    const bool confirmado = g_solicitud->solicita(SoloSYSDBA, [&](const QString& usuario, const QString& clave) {
        if (SoloSYSDBA && QuitaEspacios(usuario).toUpper() != QLatin1String("SYSDBA"))
            return false;
        userid = QuitaEspacios(usuario);
        IBLocal.disconnect();
        db::ConnectionParams p = ConexionLogin::parametros(usuario, clave);
        p.database = sesion.fbDatabase.params().database;
        IBLocal.setParams(p);
        return sesion.Conectar(IBLocal);
    });
    if (!confirmado)
        return false;
    if (userid.toUpper() == QLatin1String("SYSDBA"))
        return true;
    quint32 acceso = 0;
    try {
        db::Transaction tr(IBLocal);
        db::Query q(IBLocal, tr);
        acceso = quint32(q.scalar(QStringLiteral("select p.acceso\n"
                                                 "from zrt_permisos p\n"
                                                 "where p.usuario=:u and p.modulo=:m"),
                                  {{QStringLiteral("u"), userid.toUpper()}, {QStringLiteral("m"), Modulo}})
                             .toLongLong());
    } catch (const db::Error& e) {
        Mensaje(QStringLiteral("Error %1\n%2").arg(e.code()).arg(e.message()), kErrorDatos, mb::Ok | mb::IconError);
        return false;
    }
    // Unlike TienePermiso, any single bit suffices here: mask 0b0110 with access 0b0100 is
    // accepted.
    if ((acceso & Mascara) != 0)
        return true;
    Mensaje(QStringLiteral("El usuario seleccionado no tiene acceso"), kAvisoSistema, mb::Ok | mb::IconInformation);
    return false;
}
