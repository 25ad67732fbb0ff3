#pragma once

#include "printing/cuenta_correo.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QOAuth2AuthorizationCodeFlow;
class QOAuthOobReplyHandler;

// How the browser authorisation reaches the user and how long it waits.
struct NavegadorAutorizacion {
    std::function<void(const QUrl&)> abre; // empty: the default browser
    int esperaSegundos = 60;
};

struct TokensGoogle {
    QString acceso;
    QString refresco;
    QDateTime expira;
};

// The OAuth 2.0 client of the Gmail account: authorisation code with PKCE
// (S256) through the browser and a loopback redirect, and the refresh of the
// access token. Its waits block the caller, the event loop running.
// Failures throw ErrorCorreo; no token ever appears in their texts.
class AutenticadorGoogle {
public:
    explicit AutenticadorGoogle(const CuentaCorreo& cuenta);
    ~AutenticadorGoogle();
    AutenticadorGoogle(const AutenticadorGoogle&) = delete;
    AutenticadorGoogle& operator=(const AutenticadorGoogle&) = delete;

    void setTokens(const TokensGoogle& tokens);
    TokensGoogle tokens() const;

    // Opens the browser on Google's authorisation page and waits for its
    // redirect to 127.0.0.1; the code is then exchanged for the tokens.
    void autoriza(const NavegadorAutorizacion& navegador);
    // A new access token for the refresh token.
    void renueva();

private:
    // Runs the event loop until the flow has tokens, fails, or the time is
    // up; false when the time ran out.
    bool esperaTokens(int milisegundos);

    CuentaCorreo m_cuenta;
    std::unique_ptr<QOAuth2AuthorizationCodeFlow> m_flujo;
    std::unique_ptr<QNetworkAccessManager> m_red;
    std::unique_ptr<QOAuthOobReplyHandler> m_respuestaRed;
    QString m_verificador; // PKCE code verifier of the authorisation under way
    QString m_error;
    bool m_concedido = false;
};

// Random text from letters, digits and "-._~" (state and PKCE verifier).
QString TextoAleatorioOAuth(int longitud);
// base64url of SHA-256 of the verifier, without '=' padding.
QString DesafioPkce(const QString& verificador);
