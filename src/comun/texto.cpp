#include "comun/texto.h"

#include <QtGlobal>

#include <stdexcept>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

QString UsuarioWindows()
{
#ifdef Q_OS_WIN
    QString nombre = qEnvironmentVariable("USERNAME");
#else
    const passwd* cuenta = getpwuid(geteuid());
    QString nombre = cuenta ? QString::fromLocal8Bit(cuenta->pw_name) : QString();
#endif
    if (nombre.isEmpty())
        throw std::runtime_error("No se pudo obtener el nombre del usuario del sistema operativo");
    for (QChar c : QStringLiteral("áéíóú ñÁÉÍÓÚÑ"))
        nombre.replace(c, QLatin1Char('_'));
    return nombre;
}
