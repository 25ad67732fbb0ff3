#include "comun/ejecuta_con_aviso.h"

#include "comun/mensaje.h"
#include "db/error.h"

void MensajeErrorDatos(const db::Error& error)
{
    Mensaje(QStringLiteral("Error %1\n%2").arg(error.code()).arg(error.message()), kErrorDatos, mb::Ok | mb::IconError);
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
