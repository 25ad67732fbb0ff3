/*
 * Turns exceptions into message boxes. TextoErrorDatos picks a Spanish lead line by error kind and
 * appends the server's message. MensajeErrorDatos shows that text, and EjecutaConAviso wraps a
 * callable so that a db::Error or a std::exception ends in a message and a false result.
 */
#include "comun/ejecuta_con_aviso.h"

#include "comun/mensaje.h"
#include "db/error.h"

QString TextoErrorDatos(const db::Error& error)
{
    QString que;
    // Connection loss is tested first, so an error that reports both kinds gets the connection
    // text.
    if (error.isConnectionLost())
        que = QStringLiteral("Se perdió la conexión con la base de datos. Vuelva a intentarlo: Quilvas se conecta de "
                             "nuevo en cuanto el servidor responda.");
    else if (error.isLockConflict())
        que = QStringLiteral("Otro usuario está usando estos datos; inténtelo de nuevo en un momento.");
    else
        que = QStringLiteral("Error %1").arg(error.code());
    return que + QLatin1Char('\n') + error.message();
}

void MensajeErrorDatos(const db::Error& error)
{
    Mensaje(TextoErrorDatos(error), kErrorDatos, mb::Ok | mb::IconError);
}

bool EjecutaConAviso(const std::function<void()>& trabajo)
{
    try {
        trabajo();
        return true;
    } catch (const db::Error& e) {
        MensajeErrorDatos(e);
    } catch (const std::exception& e) {
        Mensaje(QStringLiteral("Error:\n") + QString::fromUtf8(e.what()), kError, mb::Ok | mb::IconError);
    }
    return false;
}
