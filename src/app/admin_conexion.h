#pragma once

class QCommandLineParser;
class QTextStream;

// quilvas-admin conexion: lists, adds and removes the ERP connections in the
// ERP's settings files, creating them when missing.
namespace admin_conexion {

void agregaOpciones(QCommandLineParser& parser);
// Runs "conexion listar | agregar NOMBRE | quitar NOMBRE"; returns the exit
// code (0 done, 1 refused or failed, 2 wrong arguments).
int ejecuta(const QCommandLineParser& parser, QTextStream& salida, QTextStream& errores);

} // namespace admin_conexion
