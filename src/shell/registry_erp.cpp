/*
 * Reads and writes the ERP's settings tree through a query whose transaction belongs to the
 * caller. elemento finds or writes one node under a parent, and valor walks a list of names from
 * the root one node at a time.
 */
#include "shell/registry_erp.h"

#include "db/query.h"

#include <QStringList>

namespace registry_erp {

int elemento(db::Query& q, const QString& nombre, int padre, const QString& tipo, const QString& valor, bool forzar)
{
    const QVariant encontrado = q.scalar(QStringLiteral("SELECT elemento_id\n"
                                                        "FROM registry\n"
                                                        "WHERE nombre = :nombre and padre_id = :padre_id"),
                                         {{QStringLiteral("nombre"), nombre}, {QStringLiteral("padre_id"), padre}});
    int id = encontrado.isNull() ? 0 : encontrado.toInt();
    // An existing element is returned untouched unless forzar is set. With forzar on an element
    // with id 42, tipo and valor are rewritten and 42 is kept.
    if (!encontrado.isNull() && !forzar)
        return id;
    // A missing element, or one stored with an id below 1, gets a fresh id from the generator
    // before the write.
    if (id < 1)
        id = q.scalar(QStringLiteral("select GEN_ID(ID_CATALOGOS,1) from rdb$database")).toInt();
    // A null valor is written as SQL NULL rather than as an empty string.
    q.exec(QStringLiteral("UPDATE or INSERT INTO registry\n"
                          "(elemento_id, nombre, tipo, padre_id, valor)\n"
                          "VALUES (:elemento_id, :nombre, :tipo, :padre_id, :valor)"),
           {{QStringLiteral("elemento_id"), id},
            {QStringLiteral("nombre"), nombre},
            {QStringLiteral("tipo"), tipo},
            {QStringLiteral("padre_id"), padre},
            {QStringLiteral("valor"), valor.isNull() ? QVariant() : QVariant(valor)}});
    return id;
}

QString valor(db::Query& q, const QStringList& camino)
{
    int padre = 0;
    QString v;
    for (const QString& nombre : camino) {
        q.exec(QStringLiteral("select elemento_id, valor from registry where padre_id = :padre and nombre = :nombre"),
               {{QStringLiteral("padre"), padre}, {QStringLiteral("nombre"), nombre}});
        // The result is the value of the last name in the path. An empty path gives an empty
        // string, and so does the first missing name.
        if (!q.next())
            return {};
        padre = q.toInt(0);
        v = q.string(1);
        q.close();
    }
    return v;
}

} // namespace registry_erp
