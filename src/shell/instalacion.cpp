/*
 * Installs the schema in the company database under an installation lock, sending each step to the
 * caller's log callback. ejecuta takes the lock and refuses a schema newer than the program. It
 * then runs each script in its own confirmed update and adds the missing columns after the tables
 * script. Finally it checks for missing objects and writes the schema version only when none are
 * missing. Report folders and formats go into the configuration database in a separate
 * transaction; if that fails, the failure is logged but the result does not change. Statements
 * that fail inside a script are logged as skipped, and the run goes on.
 */
#include "shell/instalacion.h"

#include "comun/mensaje.h"
#include "database/bloqueo_instalacion.h"
#include "database/revision_esquema.h"
#include "database/scripts_instalacion.h"
#include "db/error.h"
#include "db/script_runner.h"
#include "shell/actualizacion.h"
#include "shell/esquema.h"
#include "shell/formatos_instalados.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QLocale>
#include <QTime>

namespace {

// How long an installation waits for another one on the same database: more
// than a whole installation takes on a busy server.
constexpr auto kEsperaOtraInstalacion = std::chrono::minutes(2);

// This line is logged after each script, even when some of its statements were skipped or the
// script ended on a caught error.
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

// Keeps the log readable by taking only the statement's first line, trimmed. A line over 80
// characters is cut to 77 plus "...", so a 120-character line becomes 80.
QString primeraLinea(const QString& texto)
{
    const QString linea = texto.section(QLatin1Char('\n'), 0, 0).trimmed();
    return linea.size() > 80 ? linea.left(77) + QStringLiteral("...") : linea;
}

// The server's whole message under the statement: "already exists", a lock
// conflict and a read-only database differ only after the first line.
QString omitida(const db::ScriptFailure& falla)
{
    // The statement is indented three spaces and each line of the server's message six.
    QStringList lineas{QStringLiteral("   Omitido: ") + primeraLinea(falla.statement)};
    for (const QString& linea : falla.error.message().split(QLatin1Char('\n')))
        lineas << QStringLiteral("      ") + linea.trimmed();
    return lineas.join(QLatin1Char('\n'));
}

// True only when the registry table exists and the stored version compares greater than this
// program's. Any database error counts as not newer, so the installation goes ahead.
bool esquemaPosterior(Sesion& sesion)
{
    try {
        return ExisteTabla(sesion, QStringLiteral("ZRT_REGISTRO")) && VersionEsquemaGuardada(sesion) > kVersionEsquema;
    } catch (const db::Error&) {
        return false;
    }
}

// The folders of the system's report formats in the configuration database,
// and the formats that come with it in the last one.
void creaCarpetasReportes(Sesion& sesion)
{
    // Works on the configuration transaction, not the company update, so committing or rolling it
    // back does not touch the schema work.
    sesion.IniciaConfig();
    db::Query& q = sesion.qConfig();
    int padre = 0;
    // Walks the three levels from the root and creates each missing folder. padre ends as the id
    // of the last one, which is where the formats go.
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
            // Reads the id back by the same lookup, because the insert does not return it.
            id = q.scalar(buscar, params);
        }
        padre = id.toInt();
    }
    InstalaFormatos(q, padre);
    sesion.ConfirmaConfig();
}

} // namespace

QString InstalacionEsquema::lineaBitacora(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat) + QStringLiteral(": ") + texto;
}

QString InstalacionEsquema::textoFalla(Resultado resultado)
{
    switch (resultado) {
    case Resultado::Completa:
    case Resultado::Rechazada:
        return {};
    case Resultado::Incompleta:
        return QStringLiteral("La base de datos no quedó actualizada: le falta lo que indica la bitácora. "
                              "Corrija la causa y actualice otra vez");
    case Resultado::Ocupada:
        return QStringLiteral("Otra actualización de esta base de datos sigue en curso; "
                              "espere a que termine y actualice otra vez");
    case Resultado::Interrumpida:
        return QStringLiteral("Se perdió la conexión con la base de datos; vuelva a conectarse y actualice otra vez");
    }
    return {};
}

InstalacionEsquema::Resultado InstalacionEsquema::ejecuta(Sesion& sesion, const Bitacora& bitacora)
{
    // Log lines are dropped when the caller passes no callback.
    auto registra = [&](const QString& texto) {
        if (bitacora)
            bitacora(lineaBitacora(texto));
    };
    // Ends a failed run with a blank line and the reason between asterisks. It returns the result
    // so callers can write return termina(...).
    auto termina = [&](Resultado resultado) {
        registra(QString());
        registra(QStringLiteral("* ") + textoFalla(resultado) + QStringLiteral(" *"));
        return resultado;
    };
    try {
        BloqueoInstalacion bloqueo(sesion.fbDatabase);
        // Waits up to two minutes for another installation, logging through the lambda that one is
        // under way. It returns false when the wait runs out.
        const bool libre = bloqueo.adquiere(kEsperaOtraInstalacion, [&] {
            registra(QStringLiteral("Otra actualización de esta base de datos está en curso; se espera a que termine"));
        });
        if (!libre)
            return termina(Resultado::Ocupada);
        // Rechazada bypasses termina: the message box is the notice, and textoFalla is empty for
        // it anyway.
        if (esquemaPosterior(sesion)) {
            Mensaje(QStringLiteral("La base de datos no es compatible, es necesario actualizar el sistema"), kAvisoSistema,
                    mb::Ok | mb::IconInformation);
            return Resultado::Rechazada;
        }
        registra(QStringLiteral("Inicia"));
        for (ScriptInstalacion script : scriptsEnOrden()) {
            try {
                // Each script's statements are confirmed before the next script starts.
                Actualizacion actualizacion(sesion);
                // Failing statements do not stop the script: the runner returns them and each one
                // is logged as skipped.
                for (const db::ScriptFailure& f :
                     db::ScriptRunner::run(sesion.fbDatabase, sesion.fbUpdateTrans, textoScript(script)))
                    registra(omitida(f));
                actualizacion.Confirma();
                // Tables of an older installation get their new columns before the data steps fill them.
                if (script == ScriptInstalacion::Tablas) {
                    for (const db::ScriptFailure& f : RevisionEsquema::completaColumnas(sesion.fbDatabase))
                        registra(omitida(f));
                }
            } catch (const db::Error& e) {
                registra(e.message());
                if (e.isConnectionLost())
                    return termina(Resultado::Interrumpida);
            }
            registra(registroTerminado(script));
        }
        // Statements prepared before the scripts know the old columns (a value of 100 characters at most).
        sesion.liberaConsultas();
        // Compares the database with what the scripts define. Any missing object means the version
        // is not written, and the run ends as Incompleta.
        const QStringList faltan = RevisionEsquema::faltantes(sesion.fbDatabase);
        if (!faltan.isEmpty()) {
            registra(QString());
            for (const QString& falta : faltan)
                registra(QStringLiteral("   ") + falta);
            return termina(Resultado::Incompleta);
        }
        registra(QString());
        registra(QStringLiteral("* Terminado *"));
        // A failure here is rolled back on the configuration transaction and logged. The result
        // stays Completa because the schema check has already passed.
        try {
            creaCarpetasReportes(sesion);
        } catch (const db::Error& e) {
            sesion.DeshaceConfig();
            registra(QStringLiteral("Error al crear las carpetas para los reportes:"));
            registra(e.message());
        }
        // The local copy is needed because ValorRegistro takes the value by non-const reference.
        // With leer false and no folder names, it writes Ordenea_Zrt_DB in the root.
        QString version = kVersionEsquema;
        sesion.registro().ValorRegistro(QString(), QString(), QString(), QStringLiteral("Ordenea_Zrt_DB"), version, false);
        return Resultado::Completa;
    } catch (const db::Error& e) {
        registra(e.message());
        return termina(e.isConnectionLost() ? Resultado::Interrumpida : Resultado::Incompleta);
    }
}
