/*
 * Reads the cached Gmail account file, runs the configuration's Google button, and writes an
 * authorisation to the settings through Registro. AutorizaGmail checks the address, then takes the
 * cached tokens or authorises through AutenticadorGoogle, showing each refusal or failure with
 * Mensaje itself.
 */
#include "printing/autoriza_gmail.h"

#include "comun/correos.h"
#include "comun/mensaje.h"
#include "comun/texto.h"
#include "printing/error_correo.h"
#include "shell/registro.h"

#include <QFile>

CuentaGuardada LeeCuentaGuardada(const QString& archivo)
{
    CuentaGuardada c;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return c;
    qint64 expira = -1;
    while (!f.atEnd()) {
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        // Lines without '=' or beginning with it are skipped; a value may hold more '=', and a
        // name repeated later overrides the earlier one.
        if (igual <= 0)
            continue;
        const QString nombre = linea.left(igual).trimmed();
        const QString valor = linea.mid(igual + 1).trimmed();
        if (nombre == QLatin1String("token_access"))
            c.tokens.acceso = valor;
        else if (nombre == QLatin1String("token_refresh"))
            c.tokens.refresco = valor;
        else if (nombre == QLatin1String("token_expirancy"))
            expira = valor.toLongLong();
        else if (nombre == QLatin1String("vCorreoRem"))
            c.correo = valor;
    }
    // A missing or negative expiry becomes the time of reading; a non-numeric one reads as 0, the
    // start of 1970.
    c.tokens.expira = expira >= 0 ? QDateTime::fromSecsSinceEpoch(expira) : QDateTime::currentDateTime();
    return c;
}

std::optional<TokensGoogle> AutorizaGmail(CuentaCorreo cuenta, const CuentaGuardada& guardada,
                                          const NavegadorAutorizacion& navegador,
                                          const std::function<bool(CuentaCorreo&)>& pideCliente,
                                          const std::function<void(const TokensGoogle&)>& guarda, bool* enfocaCorreo)
{
    *enfocaCorreo = true;
    if (EsVacio(cuenta.CorreoRem)) {
        Mensaje(QStringLiteral("Debe proporcionar un correo."), kAvisoSistema, mb::Ok | mb::IconInformation);
        return std::nullopt;
    }
    if (!ValidaCorreos(cuenta.CorreoRem))
        return std::nullopt;
    *enfocaCorreo = false;

    // Cached tokens are taken only for the same address with a non-empty access token; their
    // expiry is not looked at.
    const bool nueva = cuenta.CorreoRem != guardada.correo;
    if (!nueva && !guardada.tokens.acceso.isEmpty())
        return guardada.tokens;
    // pideCliente fills this call's copy of cuenta, and the authenticator below is built from that
    // copy.
    if ((cuenta.clienteId.isEmpty() || cuenta.clienteSecreto.isEmpty()) && !pideCliente(cuenta))
        return std::nullopt;
    TokensGoogle tokens;
    try {
        AutenticadorGoogle autenticador(cuenta);
        autenticador.autoriza(navegador);
        tokens = autenticador.tokens();
    } catch (const ErrorCorreo& e) {
        Mensaje(e.texto(), kError, mb::Ok | mb::IconError);
        return std::nullopt;
    }
    // For the cached address whose access token was empty, the new tokens are returned but guarda
    // is not called.
    if (nueva) {
        guarda(tokens);
        Mensaje(QStringLiteral("Autorización completa."), QStringLiteral("Quilvas"), mb::Ok);
    }
    return tokens;
}

void GuardaAutorizacionGmail(Registro& r, const CuentaCorreo& cuenta, const TokensGoogle& tokens)
{
    r.escribe(QStringLiteral("CorreoRem"), cuenta.CorreoRem);
    r.escribe(QStringLiteral("Password"), tokens.acceso);
    r.escribe(QStringLiteral("Host"), cuenta.Host);
    r.escribe(QStringLiteral("Puerto"), cuenta.Puerto);
    r.escribe(QStringLiteral("TokenRefresco"), tokens.refresco);
    r.escribe(QStringLiteral("TipoAutorizacion"), QStringLiteral("Google"));
    r.escribe(QStringLiteral("TiempoExpiracion"), QString::number(tokens.expira.toSecsSinceEpoch()));
}
