#pragma once

#include <QString>

// A list of e-mail addresses separated by ";"; blanks inside an entry are
// ignored. An entry must be one address and nothing else, so that nothing
// around it (a line break, a second header) reaches a message.

// False at the first entry that is not an address, which goes to *invalido
// as typed.
bool CorreosValidos(const QString& correos, QString* invalido);

// "El correo: "<parte>" no tiene un formato válido, favor de verificar."
QString MensajeCorreoInvalido(const QString& parte);

// CorreosValidos that shows the message of the first bad entry itself.
bool ValidaCorreos(const QString& correos);
