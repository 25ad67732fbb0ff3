#pragma once

#include <QString>

#include <functional>

class Sesion;

// Installs or upgrades the system's schema in the company database: the
// five scripts, the report folders in the configuration database and the
// schema version. Used by the update window and by quilvas-admin.
class InstalacionEsquema {
public:
    enum class Resultado {
        Completa,    // the version was written (statements may have been skipped)
        Rechazada,   // the stored schema is newer than this program
        Interrumpida // the connection was lost; running it again completes it
    };

    // Receives each log line, already stamped with the time.
    using Bitacora = std::function<void(const QString& linea)>;

    static Resultado ejecuta(Sesion& sesion, const Bitacora& bitacora);

    // "hh:mm: texto"; an empty text gives an empty line.
    static QString lineaBitacora(const QString& texto);
};
