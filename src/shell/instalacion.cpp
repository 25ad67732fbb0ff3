#include "shell/instalacion.h"

#include "comun/mensaje.h"
#include "database/scripts_instalacion.h"
#include "db/error.h"
#include "db/script_runner.h"
#include "shell/esquema.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QLocale>
#include <QTime>

namespace {

QString registroTerminado(ScriptInstalacion script)
{
    switch (script) {
    case ScriptInstalacion::Tablas:
        return QStringLiteral(" - Se crearon las tablas");
    case ScriptInstalacion::Datos:
        return QStringLiteral(" - Se insertaron los datos");
    case ScriptInstalacion::Indices:
        return QStringLiteral(" - Se crearon los índices");
    case ScriptInstalacion::Procedimientos:
        return QStringLiteral(" - Se crearon los procedimientos");
    case ScriptInstalacion::Permisos:
        return QStringLiteral(" - Se dieron permisos");
    }
    return {};
}

QString primeraLinea(const QString& texto)
{
    const QString linea = texto.section(QLatin1Char('\n'), 0, 0).trimmed();
    return linea.size() > 80 ? linea.left(77) + QStringLiteral("...") : linea;
}

bool esquemaPosterior(Sesion& sesion)
{
    try {
        return ExisteTabla(sesion, QStringLiteral("ZRT_REGISTRO")) && VersionEsquemaGuardada(sesion) > kVersionEsquema;
    } catch (const db::Error&) {
        return false;
    }
}

// The folders of the system's report formats in the configuration database.
void creaCarpetasReportes(Sesion& sesion)
{
    sesion.IniciaConfig();
    db::Query& q = sesion.qConfig();
    int padre = 0;
    for (const QString& nombre : {QStringLiteral("Quilvas"), QStringLiteral("Órdenes Quilvas"), QStringLiteral("Formas")}) {
        const QVariantHash params{{QStringLiteral("name"), nombre}, {QStringLiteral("parent_id"), padre}};
        const QString buscar = QStringLiteral("SELECT folder_id\n"
                                              "FROM rb_folder\n"
                                              "WHERE name = :name and parent_id = :parent_id");
        QVariant id = q.scalar(buscar, params);
        if (id.isNull()) {
            q.exec(QStringLiteral("INSERT INTO rb_folder\n"
                                  "(name, parent_id)\n"
                                  "VALUES (:name, :parent_id)"),
                   params);
            id = q.scalar(buscar, params);
        }
        padre = id.toInt();
    }
    sesion.ConfirmaConfig();
}

} // namespace

QString InstalacionEsquema::lineaBitacora(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat) + QStringLiteral(": ") + texto;
}

InstalacionEsquema::Resultado InstalacionEsquema::ejecuta(Sesion& sesion, const Bitacora& bitacora)
{
    auto registra = [&](const QString& texto) {
        if (bitacora)
            bitacora(lineaBitacora(texto));
    };
    if (esquemaPosterior(sesion)) {
        Mensaje(QStringLiteral("La base de datos no es compatible, es necesario actualizar el sistema"), kAvisoSistema,
                mb::Ok | mb::IconInformation);
        return Resultado::Rechazada;
    }
    registra(QStringLiteral("Inicia"));
    for (ScriptInstalacion script : scriptsEnOrden()) {
        try {
            sesion.IniciaTransacciones();
            const QList<db::ScriptFailure> fallas =
                db::ScriptRunner::run(sesion.fbDatabase, sesion.fbUpdateTrans, textoScript(script));
            for (const db::ScriptFailure& f : fallas)
                registra(QStringLiteral("   Omitido: %1 (%2)").arg(primeraLinea(f.statement), primeraLinea(f.error.message())));
            sesion.ConfirmaActualizacion();
        } catch (const db::Error& e) {
            sesion.DeshaceActualizacion();
            registra(e.message());
            if (e.isConnectionLost()) {
                registra(QString());
                registra(QStringLiteral("* Se perdió la conexión con la base de datos; vuelva a conectarse y actualice otra vez *"));
                return Resultado::Interrumpida;
            }
        }
        registra(registroTerminado(script));
    }
    registra(QString());
    registra(QStringLiteral("* Terminado *"));
    try {
        creaCarpetasReportes(sesion);
    } catch (const db::Error& e) {
        sesion.DeshaceConfig();
        registra(QStringLiteral("Error al crear las carpetas para los reportes:"));
        registra(e.message());
    }
    try {
        sesion.IniciaTransacciones();
        QString version = kVersionEsquema;
        sesion.registro().ValorRegistro(QString(), QString(), QString(), QStringLiteral("Ordenea_Zrt_DB"), version, false);
        sesion.ConfirmaActualizacion();
    } catch (const db::Error& e) {
        sesion.DeshaceActualizacion();
        registra(e.message());
        return Resultado::Interrumpida;
    }
    return Resultado::Completa;
}
