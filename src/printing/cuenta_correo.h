#pragma once

#include <QString>
#include <QUrl>

class Registro;

// The sender account and how mail leaves, as the configuration left it in
// the settings folder OrdenesPV.
struct CuentaCorreo {
    bool google = false;   // "TipoAutorizacion" = "Google": the Gmail API, else SMTP
    QString CorreoRem;     // sender address; SMTP user; Gmail account
    QString Password;      // SMTP password; in Gmail mode the last access token
    QString Host;
    QString Puerto;        // decimal text, as typed
    QString TokenRefresco; // Gmail mode
    // A CA certificate file (PEM) trusted besides the system's, for a server
    // with a certificate of its own ("CorreoCA").
    QString archivoCA;
    // Google's endpoints and this installation's OAuth client. The addresses
    // are settings so that another service (a local one in tests) can stand
    // in; the client id and secret have no built-in value.
    QUrl urlAutorizacion;
    QUrl urlToken;
    QString urlEnvio; // "%s" stands for the sender address
    QString clienteId;
    QString clienteSecreto;
};

// Settings keys that only e-mail uses.
namespace clave_correo {
inline const QString kArchivoCA = QStringLiteral("CorreoCA");
inline const QString kUrlAutorizacion = QStringLiteral("GoogleUrlAutorizacion");
inline const QString kUrlToken = QStringLiteral("GoogleUrlToken");
inline const QString kUrlEnvio = QStringLiteral("GoogleUrlEnvio");
inline const QString kClienteId = QStringLiteral("GoogleClienteId");
inline const QString kClienteSecreto = QStringLiteral("GoogleClienteSecreto");
} // namespace clave_correo

// Google's addresses, used while the settings hold none.
inline const QString kUrlAutorizacionGoogle = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
inline const QString kUrlTokenGoogle = QStringLiteral("https://www.googleapis.com/oauth2/v4/token");
inline const QString kUrlEnvioGoogle =
    QStringLiteral("https://www.googleapis.com/upload/gmail/v1/users/%s/messages/send");
inline const QString kAlcanceGmail = QStringLiteral("https://www.googleapis.com/auth/gmail.send");

CuentaCorreo LeeCuentaCorreo(Registro& registro);
