#pragma once

#include "database/definicion_esquema.h"
#include "database/objetos_base_datos.h"
#include "db/script_runner.h"

#include <QList>
#include <QStringList>

namespace db {
class Attachment;
}

// Compares what a company database holds with what the installation
// scripts define: what is missing, and how to complete the tables that an
// older installation created with fewer or narrower columns.
class RevisionEsquema {
public:
    RevisionEsquema(const DefinicionEsquema& definicion, const ObjetosBaseDatos& objetos);

    // One line (Spanish) per missing object, column or right; empty when the schema is complete.
    QStringList faltantes() const;

    // The ALTER TABLE statements that add the missing columns of existing
    // tables and widen text columns that are narrower than defined.
    QStringList cambiosDeColumnas() const;

    // faltantes() of the installed definition in the database.
    static QStringList faltantes(db::Attachment& base);

    // Runs cambiosDeColumnas() of the installed definition, each statement in
    // a transaction of its own (a column that cannot be added is refused at
    // commit), and returns those that failed.
    static QList<db::ScriptFailure> completaColumnas(db::Attachment& base);

private:
    const DefinicionEsquema& m_definicion;
    const ObjetosBaseDatos& m_objetos;
};
