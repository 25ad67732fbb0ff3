#pragma once

#include "printing/envia_correo.h"

// Gmail mode of EnviaCorreo: a fresh access token, then the message as
// RFC 822 to the API's upload address.
bool EnviaGmail(const CuentaCorreo& cuenta, const DatosEnvio& datos, const NavegadorAutorizacion& navegador);
