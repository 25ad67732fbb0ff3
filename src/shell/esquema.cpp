/*
 * Decides whether the company database can be used. EstadoBaseDatos checks, in order, the ERP
 * version, the presence of ZRT_REGISTRO, the stored schema version and the schema's objects,
 * stopping at the first failure. VerificaBaseDatos turns the result into messages. ExisteTabla and
 * ExisteCampo share the session's utility query.
 */
#include "shell/esquema.h"

#include "comun/mensaje.h"
#include "database/revision_esquema.h"
#include "db/error.h"
#include "shell/registro.h"
#include "shell/sesion.h"

bool VersionMicrosipValida(Sesion& sesion, QString& VersionMicrosip)
{
    auto q = sesion.creaQuery(true, &sesion.fbMetadatos);
    q->exec(QStringLiteral("SELECT substring(max(v.version_sis) from 1 for 3), max(v.version_sis) version\n"
                           "FROM versiones_sis v\n"
                           "  JOIN sistemas s on s.sistema_id = v.sistema_id\n"
                           "WHERE s.nombre = 'Microsip - Administración'"));
    if (!q->next())
        return false;
    VersionMicrosip = TextoVersionMicrosip(q->string(1).trimmed());
    bool ok = false;
    // A non-numeric prefix leaves ok false and the version unsupported; "7210315" gives 721,
    // accepted while kVersionErpMaxima is 721, and "722" would be refused.
    const int mayor = q->string(0).trimmed().toInt(&ok);
    return ok && mayor <= kVersionErpMaxima;
}

QString TextoVersionMicrosip(const QString& version)
{
    if (version.size() < 3)
        return version;
    // The last two digits are the release: 7210315 -> 7.21.15, 7210305 -> 7.21.5.
    const QString release = version.size() > 5 ? version.mid(5, 2) : version.mid(3, 2);
    return version.left(1) + QLatin1Char('.') + version.mid(1, 2) + QLatin1Char('.') + QString::number(release.toInt());
}

bool ExisteTabla(Sesion& sesion, const QString& nombre)
{
    QString n = nombre;
    // Blanks are removed and the name upper-cased before the lookup; ExisteCampo passes its
    // arguments unchanged, so they must already be in stored form.
    n.remove(QLatin1Char(' '));
    db::Query& q = sesion.qUtil();
    q.exec(QStringLiteral("select count(*)\n"
                          "from rdb$relations\n"
                          "where rdb$relation_name=:n"),
           {{QStringLiteral("n"), n.toUpper()}});
    return q.next() && q.toInt(0) > 0;
}

bool ExisteCampo(Sesion& sesion, const QString& tabla, const QString& campo)
{
    db::Query& q = sesion.qUtil();
    q.exec(QStringLiteral("select count(*)\n"
                          "from rdb$relation_fields\n"
                          "where rdb$relation_name = :t\n"
                          "  and rdb$field_name=:f"),
           {{QStringLiteral("t"), tabla}, {QStringLiteral("f"), campo}});
    return q.next() && q.toInt(0) > 0;
}

QString VersionEsquemaGuardada(Sesion& sesion)
{
    try {
        QString valor;
        sesion.registro().ValorRegistro(QString(), QString(), QString(), QStringLiteral("Ordenea_Zrt_DB"), valor, true);
        return valor;
    } catch (const db::Error& e) {
        if (e.isConnectionLost())
            throw;
        // Any other database error yields "0", which sorts below "000017" and so reads as
        // Anterior.
        return QStringLiteral("0");
    }
}

QStringList FaltantesEsquema(Sesion& sesion)
{
    return RevisionEsquema::faltantes(sesion.fbDatabase);
}

EstadoEsquema EstadoBaseDatos(Sesion& sesion, QString* versionErp)
{
    QString version;
    const bool valida = VersionMicrosipValida(sesion, version);
    if (versionErp)
        *versionErp = version;
    if (!valida)
        return EstadoEsquema::ErpNoSoportado;
    if (!ExisteTabla(sesion, QStringLiteral("ZRT_REGISTRO")))
        return EstadoEsquema::SinEsquema;
    const QString guardada = VersionEsquemaGuardada(sesion);
    // Compared as text: "000018" gives Posterior, while "0" or an empty value sorts lower and
    // gives Anterior.
    if (guardada != kVersionEsquema)
        return guardada > kVersionEsquema ? EstadoEsquema::Posterior : EstadoEsquema::Anterior;
    return FaltantesEsquema(sesion).isEmpty() ? EstadoEsquema::Actual : EstadoEsquema::Incompleto;
}

bool VerificaBaseDatos(Sesion& sesion, bool Silencioso)
{
    QString version;
    switch (EstadoBaseDatos(sesion, &version)) {
    case EstadoEsquema::Actual:
        return true;
    case EstadoEsquema::ErpNoSoportado:
        Mensaje(QStringLiteral("Ordenes Quilvas 2025 no es compatible con la versión de Microsip ") + version,
                kAvisoSistema, mb::Ok | mb::IconInformation);
        // This message ignores Silencioso; the session's callback, when set, ends the program.
        if (sesion.terminaAplicacion)
            sesion.terminaAplicacion();
        return false;
    case EstadoEsquema::Posterior:
        if (!Silencioso)
            Mensaje(QStringLiteral("La base de datos no es compatible, debe actualizar el sistema"), kAvisoSistema,
                    mb::Ok | mb::IconInformation);
        return false;
    case EstadoEsquema::SinEsquema:
    case EstadoEsquema::Anterior:
    case EstadoEsquema::Incompleto:
        if (!Silencioso)
            Mensaje(QStringLiteral("Es necesario actualizar la base de datos para continuar"), kAvisoSistema,
                    mb::Ok | mb::IconInformation);
        return false;
    }
    return false;
}
