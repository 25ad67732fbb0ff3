#pragma once

#include <QString>

namespace db {
class Error;
} // namespace db

// The slips a cashier meets when connecting, said in everyday Spanish: a
// database file that does not exist, a server that does not answer, a
// database held open by another program of this machine (embedded engine),
// a user name the ERP does not know. Empty for any other error, whose code
// and server text say enough. baseDatos is the path the connection used.
QString ExplicacionErrorConexion(const db::Error& error, const QString& baseDatos);

// The message of a failed connection or login: the explanation when there is
// one, then "Error <code>" and the server's text (caption "Error de datos").
void MensajeErrorConexion(const db::Error& error, const QString& baseDatos);
