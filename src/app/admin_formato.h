#pragma once

#include <QStringList>

class QCommandLineParser;
class QTextStream;
class Sesion;

// quilvas-admin formato: lists the report formats of the folder "Formas",
// takes one out as a file and puts a file back, so that an administrator
// can edit a format by hand, and tries one on a stored order or quote.
namespace admin_formato {

// --orden and --cotizacion, the document "probar" prints.
void agregaOpciones(QCommandLineParser& parser);
// The arguments after "formato" are one of its four forms.
bool argumentosValidos(const QCommandLineParser& parser);
extern const char* const kUso;

// Runs "formato listar | exportar NOMBRE ARCHIVO | importar ARCHIVO [NOMBRE]
// | probar NOMBRE ARCHIVO.pdf (--orden ID | --cotizacion FOLIO)" on the
// session's databases; returns the exit code (0 done, 1 refused or failed).
int ejecuta(Sesion& sesion, const QCommandLineParser& parser, QTextStream& salida, QTextStream& errores);

} // namespace admin_formato
