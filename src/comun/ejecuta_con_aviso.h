#pragma once

#include <functional>

namespace db {
class Error;
} // namespace db

// "Error <code>" + line break + the server's message, caption "Error de
// datos", error icon: how a database error reaches the user.
void MensajeErrorDatos(const db::Error& error);

// Runs the work of an event handler so that no exception leaves it: a
// database error is shown with MensajeErrorDatos, any other as "Error:" +
// line break + its text (caption "Error"), and the window stays as it is.
// True when the work ran through.
bool EjecutaConAviso(const std::function<void()>& trabajo);
