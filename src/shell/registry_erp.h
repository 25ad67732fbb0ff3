#pragma once

#include <QString>

namespace db {
class Query;
}

// The ERP's own settings tree `registry` (configuration and company
// databases): folders "L", values "V", root parent 0, ids from ID_CATALOGOS.
namespace registry_erp {

// Finds the element nombre under padre; when absent, or when forzar is set,
// writes it (new id from ID_CATALOGOS when it had none) with tipo and valor.
// Returns its id. The query's transaction is left open for the caller.
int elemento(db::Query& q, const QString& nombre, int padre, const QString& tipo, const QString& valor, bool forzar);

// Value of a path of names from the root; empty when any step is missing.
QString valor(db::Query& q, const QStringList& camino);

} // namespace registry_erp
