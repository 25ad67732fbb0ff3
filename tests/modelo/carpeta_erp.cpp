/*
 * Builds connection parameters for the files of a demo ERP folder, opens sessions on them, and
 * copies such a folder. `params` turns one file of the folder into connection settings. `conecta`
 * uses it for the three databases a session needs and logs in as SYSDBA. `copiaErp` duplicates a
 * ready folder file by file, so each run can start from the same data.
 */
#include "carpeta_erp.h"

#include "shell/derechos.h"
#include "shell/sesion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <stdexcept>

db::ConnectionParams CarpetaErp::params(const QString& archivo) const
{
    db::ConnectionParams p;
    // With a host, the path follows "host:"; for example, host "srv", ruta "/d/erp" and "DEMO.fdb"
    // give "srv:/d/erp/DEMO.fdb". Without a host, the bare path opens the file in the embedded
    // engine.
    p.database = (host.isEmpty() ? QString() : host + QLatin1Char(':')) + ruta + QLatin1Char('/') + archivo;
    p.user = QStringLiteral("SYSDBA");
    // The embedded engine gets a fixed password, and only the server connection uses `clave`.
    p.password = host.isEmpty() ? QStringLiteral("masterkey") : clave;
    return p;
}

std::unique_ptr<Sesion> CarpetaErp::conecta() const
{
    auto sesion = std::make_unique<Sesion>();
    sesion->fbConfig.setParams(params(QStringLiteral("System/Config.fdb")));
    sesion->fbMetadatos.setParams(params(QStringLiteral("System/Metadatos.fdb")));
    sesion->fbDatabase.setParams(params(QStringLiteral("DEMO.fdb")));
    // All three parameter sets are in place before any connection opens; a connect that throws
    // releases the half-built session with its pointer.
    sesion->fbConfig.connect();
    sesion->fbMetadatos.connect();
    sesion->fbDatabase.connect();
    sesion->Usuario = QStringLiteral("SYSDBA");
    sesion->Usuario_Id = QStringLiteral("0");
    // Rights are loaded only after the three connections are open and the user is set.
    CargaPermisos(*sesion);
    return sesion;
}

void copiaErp(const QString& origen, const QString& destino)
{
    // The demo database file marks the folder as an ERP; without it nothing is copied and the
    // destination is not created.
    if (!QFile::exists(origen + QStringLiteral("/DEMO.fdb")))
        throw std::runtime_error(("no hay un ERP de demostración en " + origen).toStdString());
    QDir().mkpath(destino);
    QFile::setPermissions(destino, QFileDevice::Permissions(0x7777));
    QDirIterator it(origen, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = it.next();
        const QString copia = destino + QLatin1Char('/') + QDir(origen).relativeFilePath(archivo);
        const QString carpeta = QFileInfo(copia).path();
        QDir().mkpath(carpeta);
        QFile::setPermissions(carpeta, QFileDevice::Permissions(0x7777));
        // QFile::copy does not overwrite, so an earlier copy at the same path is removed first.
        QFile::remove(copia);
        if (!QFile::copy(archivo, copia))
            throw std::runtime_error(("no se pudo copiar " + archivo).toStdString());
        QFile::setPermissions(copia, QFileDevice::Permissions(0x6666));
    }
}
