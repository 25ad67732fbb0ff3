#pragma once

#include <QString>

// The sender text may hold several addresses separated by ";"; blanks
// inside an address are ignored. False at the first part that is not an
// address, which goes to *invalido as typed.
bool CorreosValidos(const QString& correos, QString* invalido);

// "El correo: "<parte>" no tiene un formato válido, favor de verificar."
QString MensajeCorreoInvalido(const QString& parte);
