#pragma once

#include <QString>

class Sesion;

// What the main window does with the user after the connection window:
// rights, schema check, company name, user record and pole display.

// The company name painted on the background when the ERP has none.
inline const QString kEmpresaPorOmision = QStringLiteral("Empresa sin nombre registrado");

enum class ResultadoAcceso {
    Listo,
    Rechazado,         // a user other than SYSDBA on an old schema; told to enter as SYSDBA
    ActualizarEsquema, // SYSDBA on a missing or old schema: the update window comes next
    Terminar,          // unsupported ERP version: the program ends
};

// Sets the login name and the rights of the user and checks the schema
// (silently for users, with its messages for SYSDBA). Rechazado leaves no
// user logged in and every right at 0. Throws db::Error.
ResultadoAcceso PreparaUsuario(Sesion& sesion, const QString& userid);

// DatosEmpresa/Nombre of the company's ERP registry, or kEmpresaPorOmision.
QString LeeNombreEmpresa(Sesion& sesion);

// Usuario_Id ("0" for SYSDBA) and Reg_Id of the logged-in user; Reg_Id is 0
// while the settings store is not installed. Throws db::Error.
void LeeDatosUsuario(Sesion& sesion);

// The serial port of the pole display when this installation has one
// (settings Display and PtoCom of OrdenesPV); empty otherwise or while the
// company database or the settings store is missing. Throws db::Error.
QString PuertoDisplay(Sesion& sesion);
