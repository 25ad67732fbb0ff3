// Sending the document under capture by e-mail: handed to the formats as for
// printing, then the print window in e-mail mode makes the PDF and sends it.
#include "capture/captura.h"

#include "comun/mensaje.h"
#include "comun/texto.h"
#include "db/error.h"
#include "shell/actualizacion.h"

bool Captura::EnviaPorCorreo()
{
    if (m_edicion)
        return false;
    if (EsVacio(m_ajustes.CorreoRem)) {
        Mensaje(QStringLiteral("Debe configurar los datos para él envió de la cotización "), kAvisoSistema);
        return false;
    }
    bool enviado = false;
    try {
        Actualizacion envio(m_sesion);
        const int carpeta = FolderID();
        RegistraImpresion(false);
        RegistraImpresion(true);
        if (abreCorreo)
            enviado = abreCorreo(carpeta, m_enc.EmailCte);
        RegistraImpresion(false);
        envio.Confirma();
    } catch (const std::exception& e) {
        const auto* deBase = dynamic_cast<const db::Error*>(&e);
        const QString texto = deBase ? deBase->message() : QString::fromUtf8(e.what());
        Mensaje(QStringLiteral("Error al crear archivo PDF:") + QLatin1Char('\r') + texto, kError,
                mb::Ok | mb::IconError);
        rebloqueaCotizacion();
        return false;
    }
    rebloqueaCotizacion();
    if (enviado)
        Mensaje(QStringLiteral("El correo se envió al cliente satisfactoriamente"), kAvisoSistema);
    return enviado;
}
