#pragma once

#include "printing/envia_correo.h"

// SMTP mode of EnviaCorreo (the start lines are already logged).
bool EnviaSmtp(const CuentaCorreo& cuenta, const DatosEnvio& datos);
