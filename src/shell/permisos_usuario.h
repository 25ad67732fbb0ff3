#pragma once

#include <QMap>
#include <QString>

class Sesion;

// Module numbers whose masks the permissions window shows and saves.
constexpr int kPrimerModuloPermisos = 1;
constexpr int kUltimoModuloPermisos = 31;

// Saves masks of one user in zrt_permisos (module -> mask), updating the
// module's row or inserting it when there is none, all in one save. Modules
// outside 1..31 are left as they are; masks of modules not given too. The
// user name is stored in upper case, as the login looks it up. A database
// error rolls back the whole save and reaches the caller (db::Error).
void GuardaPermisos(Sesion& sesion, const QString& usuario, const QMap<int, quint32>& permisos);
