/*
 * Parses a benchmark's ERP location and connects a Sesion to it. The constructor tells
 * "host:folder" apart from a plain folder, which it makes absolute. texto() rebuilds that form,
 * and params() appends a database file to it, always as SYSDBA with the stored password. conecta()
 * points the session's three attachments at fixed files, connects them and loads permissions.
 * conectaEInstala() then installs the schema when it is not current. ErpEmbebido() accepts only
 * folder locations that hold a generated ERP.
 */
#include "ubicacion_erp.h"

#include "erp_generado.h"

#include "shell/derechos.h"
#include "shell/esquema.h"
#include "shell/instalacion.h"
#include "shell/sesion.h"

#include <QDir>

#include <cstdio>
#include <stdexcept>

UbicacionErp::UbicacionErp(const QString& texto)
{
    // "C:/..." is a local drive, not a host.
    const int dosPuntos = texto.indexOf(QLatin1Char(':'));
    // dosPuntos > 1 needs at least two characters before the colon. "srv:/data" is a server with
    // host "srv", while "C:/erp" (colon at 1) and "erp" (no colon, -1) are local folders.
    if (dosPuntos > 1) {
        m_host = texto.left(dosPuntos);
        m_carpeta = texto.mid(dosPuntos + 1);
        m_clave = qEnvironmentVariable("ISC_PASSWORD");
        if (m_clave.isEmpty())
            throw std::runtime_error("para un servidor, la contraseña de SYSDBA se toma de ISC_PASSWORD");
    } else {
        m_carpeta = QDir(texto).absolutePath();
    }
}

QString UbicacionErp::texto() const
{
    // Example: host "srv" and folder "/data/erp" give "srv:/data/erp". A local location gives its
    // absolute folder.
    return servidor() ? m_host + QLatin1Char(':') + m_carpeta : m_carpeta;
}

db::ConnectionParams UbicacionErp::params(const QString& archivo) const
{
    db::ConnectionParams p;
    p.database = texto() + QLatin1Char('/') + archivo;
    p.user = QStringLiteral("SYSDBA");
    p.password = m_clave;
    return p;
}

void UbicacionErp::conecta(Sesion& sesion) const
{
    sesion.fbConfig.setParams(params(QStringLiteral("System/Config.fdb")));
    sesion.fbMetadatos.setParams(params(QStringLiteral("System/Metadatos.fdb")));
    sesion.fbDatabase.setParams(params(QStringLiteral("DEMO.fdb")));
    sesion.fbConfig.connect();
    sesion.fbMetadatos.connect();
    sesion.fbDatabase.connect();
    sesion.Usuario = QStringLiteral("SYSDBA");
    sesion.Usuario_Id = QStringLiteral("0");
    CargaPermisos(sesion);
}

void UbicacionErp::conectaEInstala(Sesion& sesion) const
{
    conecta(sesion);
    if (EstadoBaseDatos(sesion) == EstadoEsquema::Actual)
        return;
    QStringList bitacora;
    const auto resultado = InstalacionEsquema::ejecuta(sesion, [&](const QString& linea) { bitacora << linea; });
    if (resultado != InstalacionEsquema::Resultado::Completa)
        throw std::runtime_error("la instalación del esquema no terminó:\n"
                                 + bitacora.join(QLatin1Char('\n')).toStdString());
}

std::optional<UbicacionErp> ErpEmbebido(const QString& carpeta, const char* bench)
{
    UbicacionErp ubicacion(carpeta);
    if (ubicacion.servidor()) {
        std::fprintf(stderr, "quilvas-bench %s mide el motor embebido: DIR es una carpeta.\n", bench);
        return std::nullopt;
    }
    if (!ErpGenerado{ubicacion.texto()}.existe())
        throw std::runtime_error("no hay un ERP generado en " + ubicacion.texto().toStdString());
    return ubicacion;
}
