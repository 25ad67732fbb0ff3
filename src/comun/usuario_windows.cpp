/*
 * Reads the name of the account the process runs under, from Windows or from the password database
 * elsewhere, and replaces accented vowels, ñ/Ñ and blanks with underscores, leaving its length
 * unchanged.
 */
#include "comun/usuario_windows.h"

#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace {

QString nombreDeCuenta()
{
#ifdef Q_OS_WIN
    // Room for 256 characters and the closing null; on success largo counts that null, hence the
    // -1 below.
    wchar_t nombre[257];
    DWORD largo = 257;
    if (!GetUserNameW(nombre, &largo))
        throw std::runtime_error("No se pudo obtener el nombre del usuario de Windows.");
    return QString::fromWCharArray(nombre, int(largo) - 1);
#else
    // getpwuid_r writes the entry's strings into this buffer, and pw_name points into it, so the
    // name is converted before the vector goes.
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* resultado = nullptr;
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &resultado) != 0 || !resultado)
        throw std::runtime_error("No se pudo obtener el nombre del usuario del sistema.");
    return QString::fromLocal8Bit(resultado->pw_name);
#endif
}

} // namespace

QString UsuarioWindows()
{
    QString nombre = nombreDeCuenta();
    static const QString reemplazados = QStringLiteral("áéíóú ñÁÉÍÓÚÑ");
    // Each character is replaced in place: "José Núñez" becomes "Jos__N__ez".
    for (QChar& c : nombre) {
        if (reemplazados.contains(c))
            c = QLatin1Char('_');
    }
    return nombre;
}
