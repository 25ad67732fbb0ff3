/*
 * Hands a folder to the local firebird account's group with read, write and search rights so the
 * database server can use it. The owner is unchanged and the existing mode bits are kept. On
 * Windows nothing happens.
 */
#include "server_folder_access.h"

#include <QFile>

#include <stdexcept>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

void grantServerFolderAccess(const QString& folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
#else
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* server = nullptr;
    // A failed or empty lookup means there is no such account here, so the folder is left as it
    // is.
    if (getpwnam_r("firebird", &entry, buffer.data(), buffer.size(), &server) != 0 || !server)
        return;
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    // uid_t(-1) leaves the owner unchanged; masking with 07777 drops the file-type bits of st_mode
    // before S_IRWXG is added.
    if (chown(path.constData(), uid_t(-1), server->pw_gid) != 0 || stat(path.constData(), &info) != 0
        || chmod(path.constData(), (info.st_mode & 07777) | S_IRWXG) != 0)
        throw std::runtime_error(QStringLiteral("No se pudo dar acceso al servidor Firebird (grupo del usuario firebird) "
                                                "a la carpeta %1: %2. Cree la carpeta con acceso para el usuario firebird "
                                                "y vuelva a intentarlo.")
                                     .arg(folder, QString::fromLocal8Bit(std::strerror(errno)))
                                     .toStdString());
#endif
}
