#pragma once

#include <QString>

#include <functional>

class Sesion;

// Installs or upgrades the system's schema in the company database: the
// five scripts, the columns that tables of an older installation lack, the
// report folders in the configuration database and the schema version. The
// version is written only when the database then holds every object the
// scripts define. Used by the update window and by quilvas-admin.
class InstalacionEsquema {
public:
    enum class Resultado {
        Completa,    // every object is there and the version was written
        Rechazada,   // the stored schema is newer than this program
        Incompleta,  // objects are missing after the scripts: the version was not written
        Ocupada,     // another installation kept the database for longer than the wait
        Interrumpida // the connection was lost; running it again completes it
    };

    // Receives each log line, already stamped with the time.
    using Bitacora = std::function<void(const QString& linea)>;

    static Resultado ejecuta(Sesion& sesion, const Bitacora& bitacora);

    // "hh:mm: texto"; an empty text gives an empty line.
    static QString lineaBitacora(const QString& texto);

    // Why a result is a failure, for the log and the window; empty for
    // Completa and for Rechazada (which shows its own message).
    static QString textoFalla(Resultado resultado);
};
