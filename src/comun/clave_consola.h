#pragma once

#include <QString>

// Asks for a password on the terminal without showing what is typed (the
// question goes to standard error). Without a terminal it reads one line of
// standard input, so a script can pipe the password in.
QString LeeClaveConsola(const QString& pregunta);
