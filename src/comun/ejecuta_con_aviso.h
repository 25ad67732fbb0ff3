#pragma once

#include <QString>

#include <functional>

namespace db {
class Error;
} // namespace db

// What happened, in Spanish, + line break + the server's message: a lost
// connection, a row another user holds, or "Error <code>" for the rest.
QString TextoErrorDatos(const db::Error& error);
// TextoErrorDatos with the caption "Error de datos" and the error icon: how
// a database error reaches the user.
void MensajeErrorDatos(const db::Error& error);

// Runs the work of an event handler so that no exception leaves it: a
// database error is shown with MensajeErrorDatos, any other as "Error:" +
// line break + its text (caption "Error"), and the window stays as it is.
// True when the work ran through.
bool EjecutaConAviso(const std::function<void()>& trabajo);
