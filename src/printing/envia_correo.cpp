/*
 * Logs the start of a report mail with its name, folio and recipients. It then sends the mail
 * through the Gmail API or SMTP, as the account says, and logs success only when that send returns
 * true.
 */
#include "printing/envia_correo.h"

#include "printing/envio_gmail.h"
#include "printing/envio_smtp.h"
#include "printing/registro_correo.h"

bool EnviaCorreo(const CuentaCorreo& cuenta, const DatosEnvio& datos, const NavegadorAutorizacion& navegador)
{
    RegistraCorreo(QStringLiteral("=-=-=-=-=-=-=-=-=-Inicia envío de reporte-=-=-=-=-=-=-=-=-=-="));
    RegistraCorreo(QStringLiteral("Nombre del reporte: ") + datos.asunto);
    RegistraCorreo(QStringLiteral("Folio del envío: ") + datos.folio);
    RegistraCorreo(QStringLiteral("Destinatario: ") + datos.direcciones);
    const bool enviado = cuenta.google ? EnviaGmail(cuenta, datos, navegador) : EnviaSmtp(cuenta, datos);
    if (enviado)
        RegistraCorreo(QStringLiteral("=-=-=-=-=-=-=-=-=-=-Mensaje enviado correctamente.-=-=-=-=-=-=-=-=-=-=-="));
    return enviado;
}
