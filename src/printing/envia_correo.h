#pragma once

#include "printing/autenticador_google.h"
#include "printing/cuenta_correo.h"

#include <QString>

// One document to send.
struct DatosEnvio {
    QString nombreRemitente; // the print window's caption
    QString archivoPdf;
    QString folio;
    QString direcciones; // separated by ";"
    QString asunto;
};

inline const QString kCuerpoCorreo =
    QStringLiteral("Este correo fue enviado automáticamente, por favor, no conteste este mensaje.");

// Sends the document through SMTP or, with the account's Google type, the
// Gmail API, writing the log. True when the server took the message; false
// when the SMTP server could not be reached (logged, nothing shown). Every
// other failure throws ErrorCorreo. In Gmail mode without an access token
// the browser authorisation runs first, through navegador.
bool EnviaCorreo(const CuentaCorreo& cuenta, const DatosEnvio& datos,
                 const NavegadorAutorizacion& navegador = NavegadorAutorizacion());
