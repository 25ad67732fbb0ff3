#include "comun/texto.h"

#include <QtGlobal>

#include <stdexcept>

QString UsuarioWindows()
{
#ifdef Q_OS_WIN
    QString nombre = qEnvironmentVariable("USERNAME");
#else
    QString nombre = qEnvironmentVariable("USER");
    if (nombre.isEmpty())
        nombre = qEnvironmentVariable("LOGNAME");
#endif
    if (nombre.isEmpty())
        throw std::runtime_error("No se pudo obtener el nombre del usuario del sistema operativo");
    for (QChar c : QStringLiteral("áéíóú ñÁÉÍÓÚÑ"))
        nombre.replace(c, QLatin1Char('_'));
    return nombre;
}
