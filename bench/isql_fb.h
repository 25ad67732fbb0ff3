#pragma once

#include <QString>

// isql-fb as the yardstick of a fetch: the whole process (start, attach,
// the script's queries with their rows written to /dev/null, detach).
// Returns its wall time in seconds; throws std::runtime_error when it fails.
// With the embedded engine nothing else may hold the database meanwhile.
double ejecutaIsql(const QString& baseDatos, const QString& archivoConsulta);

// Writes the script that ejecutaIsql runs: the query and its ";".
// Throws std::runtime_error when the file cannot be written.
void escribeConsultaIsql(const QString& archivo, const QString& consulta);
