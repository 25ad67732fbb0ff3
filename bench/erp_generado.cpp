/*
 * Checks for and builds a benchmark's demo ERP by running the demo tool as a child process. existe
 * looks for the three database files, and genera times the tool's whole run from start to exit.
 */
#include "erp_generado.h"

#include "figuras.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <stdexcept>

bool ErpGenerado::existe() const
{
    return QFile::exists(empresa()) && QFile::exists(config()) && QFile::exists(metadatos());
}

double ErpGenerado::genera() const
{
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All three settings variables point under "<carpeta>-ajustes", so the tool's settings land
    // beside the ERP folder instead of in the user's own locations.
    env.insert(QStringLiteral("QUILVAS_COMMON_APPDATA"), carpeta + QStringLiteral("-ajustes/comun"));
    env.insert(QStringLiteral("QUILVAS_LOCAL_APPDATA"), carpeta + QStringLiteral("-ajustes/local"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta + QStringLiteral("-ajustes/config"));
    demo.setProcessEnvironment(env);
    // The tool's output and errors go straight to this process's console, which shows its progress
    // during a long build.
    demo.setProcessChannelMode(QProcess::ForwardedChannels);
    Figuras::imprime(QStringLiteral("Generando el ERP en %1").arg(carpeta));
    QElapsedTimer timer;
    timer.start();
    demo.start(QStringLiteral(QUILVAS_DEMO_TOOL),
               {carpeta, QStringLiteral("--reemplazar"), QStringLiteral("--articulos"), QString::number(articulos),
                QStringLiteral("--clientes"), QString::number(clientes)});
    // waitForFinished(-1) waits with no timeout. A failed start, a crash or a nonzero exit code
    // all throw.
    if (!demo.waitForFinished(-1) || demo.exitStatus() != QProcess::NormalExit || demo.exitCode() != 0)
        throw std::runtime_error("quilvas-demo falló");
    return double(timer.nsecsElapsed()) / 1e9;
}
