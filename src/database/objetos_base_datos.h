#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include "database/definicion_esquema.h"


namespace db {
class Attachment;
}

// Which of the objects that the installation scripts define a company
// database holds, read from its system tables.
class ObjetosBaseDatos {
public:
    // Reads in a short transaction of its own, so that it sees what other
    // transactions have committed.
    static ObjetosBaseDatos lee(db::Attachment& base, const DefinicionEsquema& definicion);

    // Table -> column -> what it holds.
    QHash<QString, QHash<QString, TamanoColumna>> columnas;
    QSet<QString> secuencias;
    QSet<QString> indices;
    QSet<QString> procedimientos;
    QSet<QString> disparadores;
    // Keys made by clavePermiso.
    QSet<QString> permisos;

    // One privilege letter of a grant, as a key of permisos.
    static QString clavePermiso(const PermisoDefinido& permiso, QChar privilegio);
};
