#pragma once

#include <QStringList>

class QTextStream;
class Sesion;

// quilvas-admin formato: lists the report formats of the folder "Formas",
// takes one out as a file and puts a file back, so that an administrator
// can edit a format by hand.
namespace admin_formato {

// The arguments after "formato" are one of its three forms.
bool argumentosValidos(const QStringList& argumentos);
extern const char* const kUso;

// Runs "formato listar | exportar NOMBRE ARCHIVO | importar ARCHIVO [NOMBRE]"
// on the session's configuration database; returns the exit code (0 done,
// 1 refused or failed).
int ejecuta(Sesion& sesion, const QStringList& argumentos, QTextStream& salida, QTextStream& errores);

} // namespace admin_formato
