#pragma once

#include "printing/autenticador_google.h"
#include "printing/cuenta_correo.h"

#include <functional>
#include <optional>

// The Gmail account cached in "tokens.txt" (lines name=value), which the
// configuration window reads and the system never writes.
struct CuentaGuardada {
    QString correo; // "vCorreoRem"
    TokensGoogle tokens;
};
CuentaGuardada LeeCuentaGuardada(const QString& archivo);

// The "Google" button of the configuration: checks the sender address, then
// takes the cached tokens when the address is the cached one and has them,
// else runs the browser authorisation; before it, pideCliente completes the
// OAuth client id and secret when the settings lack them (false: stop). For a
// new address, guarda receives the tokens and "Autorización completa." is
// shown. Every refusal or failure is shown here; then the result is empty and
// *enfocaCorreo says whether the address field is at fault.
std::optional<TokensGoogle> AutorizaGmail(CuentaCorreo cuenta, const CuentaGuardada& guardada,
                                          const NavegadorAutorizacion& navegador,
                                          const std::function<bool(CuentaCorreo&)>& pideCliente,
                                          const std::function<void(const TokensGoogle&)>& guarda, bool* enfocaCorreo);

// Writes a new authorisation to OrdenesPV: the account, the access token as
// its password, host, port, refresh token, type "Google" and the end of
// validity in seconds since 1970.
class Registro;
void GuardaAutorizacionGmail(Registro& registro, const CuentaCorreo& cuenta, const TokensGoogle& tokens);
