#pragma once

#include <QString>

// The operating-system account name of the current user, made safe for use
// as an identifier: accented vowels, ñ/Ñ and blanks become "_".
// Throws std::runtime_error when the system cannot tell the name.
QString UsuarioWindows();
