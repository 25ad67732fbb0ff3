/*
 * Builds the mail account from the settings folder: most keys are taken verbatim, while the three
 * Google addresses fall back to the built-in ones when blank.
 */
#include "printing/cuenta_correo.h"

#include "shell/registro.h"

namespace {
QString conOmision(Registro& r, const QString& clave, const QString& omision)
{
    // Trimmed, so a value of only blanks also takes the default.
    const QString valor = r.lee(clave).trimmed();
    return valor.isEmpty() ? omision : valor;
}
} // namespace

CuentaCorreo LeeCuentaCorreo(Registro& r)
{
    CuentaCorreo c;
    // Exact, case-sensitive match; any other value means SMTP.
    c.google = r.lee(QStringLiteral("TipoAutorizacion")) == QLatin1String("Google");
    c.CorreoRem = r.lee(QStringLiteral("CorreoRem"));
    c.Password = r.lee(QStringLiteral("Password"));
    c.Host = r.lee(QStringLiteral("Host"));
    c.Puerto = r.lee(QStringLiteral("Puerto"));
    c.TokenRefresco = r.lee(QStringLiteral("TokenRefresco"));
    c.archivoCA = r.lee(clave_correo::kArchivoCA);
    c.urlAutorizacion = QUrl(conOmision(r, clave_correo::kUrlAutorizacion, kUrlAutorizacionGoogle));
    c.urlToken = QUrl(conOmision(r, clave_correo::kUrlToken, kUrlTokenGoogle));
    c.urlEnvio = conOmision(r, clave_correo::kUrlEnvio, kUrlEnvioGoogle);
    c.clienteId = r.lee(clave_correo::kClienteId).trimmed();
    c.clienteSecreto = r.lee(clave_correo::kClienteSecreto).trimmed();
    return c;
}
