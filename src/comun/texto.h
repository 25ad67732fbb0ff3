#pragma once

#include <QString>

// The logon name of the current user, with á é í ó ú, blank, ñ, Á É Í Ó Ú Ñ
// replaced by "_" so that it can be used as an identifier.
QString UsuarioWindows();
