/*
 * Times a whole isql-fb run over a script file and writes that script. Standard output goes to the
 * null device, so the time leaves out printing rows to a console.
 */
#include "isql_fb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <stdexcept>

double ejecutaIsql(const QString& baseDatos, const QString& archivoConsulta)
{
    QElapsedTimer timer;
    timer.start();
    QProcess isql;
    isql.setStandardOutputFile(QProcess::nullDevice());
    // The embedded engine asks for no password.
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-i"), archivoConsulta, baseDatos});
    // Waits at most ten minutes. A timeout or a nonzero exit code throws with what isql-fb wrote
    // to its error channel.
    if (!isql.waitForFinished(600000) || isql.exitCode() != 0)
        throw std::runtime_error("isql-fb falló: " + isql.readAllStandardError().toStdString());
    return double(timer.nsecsElapsed()) / 1e9;
}

void escribeConsultaIsql(const QString& archivo, const QString& consulta)
{
    QFile file(archivo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("no se pudo escribir la consulta para isql-fb");
    // The terminator ";" is appended here, so the query passed in must not end with its own.
    file.write(consulta.toUtf8() + ";\n");
}
