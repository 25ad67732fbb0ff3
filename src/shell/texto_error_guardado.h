#pragma once

#include <QString>

namespace db {
class Error;
}

// The text shown (caption "Error de datos") when a save fails in the
// database: a fixed text chosen by the Firebird error code, a line break and
// the server's message. The customer catalog names no code for duplicate
// values in an index, so those read as "Error <code>" there.
enum class TablaErroresGuardado { Documentos, Clientes };
QString TextoErrorGuardado(const db::Error& error, TablaErroresGuardado tabla = TablaErroresGuardado::Documentos);
