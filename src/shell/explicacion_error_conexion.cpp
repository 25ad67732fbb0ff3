#include "shell/explicacion_error_conexion.h"

#include "comun/mensaje.h"
#include "db/error.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Codes that follow the general I/O error (335544344) of an attachment.
constexpr long kErrorAlAbrir = 335544734;       // error while trying to open file
constexpr long kAbiertaPorOtroMotor = 335545107; // database already opened with an incompatible engine instance
// The first statement of a user who is not in the ERP (the embedded engine takes any name).
constexpr long kSinPermiso = 335544352;

// "host:path" and "host/port:path" name a server; "C:\..." and "/..." do not.
QString servidorDe(const QString& baseDatos)
{
    static const QRegularExpression conServidor(QStringLiteral("^([^:/\\\\]{2,}?)(/[^:]*)?:"));
    const QRegularExpressionMatch m = conServidor.match(baseDatos);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QString ExplicacionErrorConexion(const db::Error& error, const QString& baseDatos)
{
    if (error.code() == db::codes::networkError) {
        const QString servidor = servidorDe(baseDatos);
        return QStringLiteral("El servidor %1 no responde: revise que el equipo esté encendido y en la red, y que "
                              "Firebird esté iniciado en él.")
            .arg(servidor.isEmpty() ? QStringLiteral("de la base de datos") : servidor);
    }
    if (error.code() == db::codes::ioError && error.hasFurtherCode(kAbiertaPorOtroMotor))
        return QStringLiteral("La base de datos está abierta por otro programa en este equipo: cierre Microsip y las "
                              "otras sesiones de Quilvas, o trabaje a través del servidor.");
    if (error.code() == db::codes::ioError && error.hasFurtherCode(kErrorAlAbrir)) {
        if (servidorDe(baseDatos).isEmpty() && !QFileInfo::exists(baseDatos))
            return QStringLiteral("No existe el archivo de la base de datos %1.").arg(baseDatos);
        return QStringLiteral("No fue posible abrir el archivo de la base de datos %1: revise que exista y que se "
                              "tenga permiso para leerlo.")
            .arg(baseDatos);
    }
    if (error.code() == kSinPermiso)
        return QStringLiteral("El usuario no está dado de alta en Microsip o no tiene acceso a esta base de datos.");
    return {};
}

void MensajeErrorConexion(const db::Error& error, const QString& baseDatos)
{
    const QString explicacion = ExplicacionErrorConexion(error, baseDatos);
    const QString detalle = QStringLiteral("Error %1\n%2").arg(error.code()).arg(error.message());
    Mensaje(explicacion.isEmpty() ? detalle : explicacion + QLatin1Char('\n') + detalle, kErrorDatos,
            mb::Ok | mb::IconError);
}
