#pragma once

#include <QList>
#include <QString>

// The five scripts that install the system's schema in the company
// database, compiled into the program.
enum class ScriptInstalacion { Tablas, Datos, Indices, Procedimientos, Permisos };

// The SQL text of a script (statements end with ";", PSQL bodies use
// SET TERM), ready for db::ScriptRunner.
QString textoScript(ScriptInstalacion s);

// The order in which the installation runs them: each one needs the objects
// that the ones before it created.
QList<ScriptInstalacion> scriptsEnOrden();
