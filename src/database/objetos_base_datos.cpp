/*
 * Queries the server's system tables for the objects a schema definition names, using one query
 * object in one read-committed transaction. Each lookup sends the expected names as an IN list of
 * numbered parameters, so only names the definition holds come back. Columns are gathered per
 * table with their sizes, other objects as sets of names, and grants as composite keys built the
 * same way as clavePermiso builds them from the definition.
 */
#include "database/objetos_base_datos.h"

#include "db/query.h"
#include "db/transaction.h"

#include <QStringList>

namespace {

// Who holds a right in rdb$user_privileges.
constexpr int kTipoUsuario = 8;
// The two rdb$user_type values a grant's aRol maps to.
constexpr int kTipoRol = 13;

// Runs a select whose text ends with "in" followed by the list of names as
// parameters, and hands each row to the reader.
template <typename Lector>
void leeEn(db::Query& q, const QString& select, const QStringList& nombres, Lector&& lector)
{
    // With no names the select is never prepared or run, and the reader sees no rows.
    if (nombres.isEmpty())
        return;
    QStringList marcas;
    QVariantHash parametros;
    // Three names give " (:n0, :n1, :n2)" with parameters n0, n1 and n2.
    for (int i = 0; i < nombres.size(); ++i) {
        marcas << QStringLiteral(":n%1").arg(i);
        parametros.insert(QStringLiteral("n%1").arg(i), nombres[i]);
    }
    q.prepare(select + QStringLiteral(" (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
    q.setParams(parametros);
    q.execute();
    while (q.next())
        lector(q);
}

QString clave(const QString& beneficiario, int tipo, const QString& objeto, const QString& privilegio)
{
    // Both the database rows and the definition go through this, so they compare as equal strings:
    // "VENDEDOR|13|CLIENTES|S".
    return QStringLiteral("%1|%2|%3|%4").arg(beneficiario).arg(tipo).arg(objeto, privilegio);
}

QSet<QString> presentes(db::Query& q, const QString& select, const QStringList& nombres)
{
    QSet<QString> encontrados;
    leeEn(q, select, nombres, [&](db::Query& fila) { encontrados.insert(fila.string(0)); });
    return encontrados;
}

} // namespace

QString ObjetosBaseDatos::clavePermiso(const PermisoDefinido& permiso, QChar privilegio)
{
    return clave(permiso.beneficiario, permiso.aRol ? kTipoRol : kTipoUsuario, permiso.objeto, privilegio);
}

ObjetosBaseDatos ObjetosBaseDatos::lee(db::Attachment& base, const DefinicionEsquema& definicion)
{
    db::Transaction transaccion(base, db::TransactionKind::ReadCommitted);
    db::Query q(base, transaccion);
    // Names in the system tables are blank-padded, so they are trimmed to match the names of the
    // definition.
    q.setTrimText(true);
    ObjetosBaseDatos o;

    QStringList tablas;
    for (const TablaDefinida& t : definicion.tablas)
        tablas << t.nombre;
    // Exact numerics keep their digits in rdb$field_precision and their
    // decimals, negated, in rdb$field_scale.
    leeEn(q,
          QStringLiteral("select rf.rdb$relation_name, rf.rdb$field_name, coalesce(f.rdb$character_length, 0),"
                         " iif(f.rdb$field_scale < 0 or f.rdb$field_sub_type in (1, 2), coalesce(f.rdb$field_precision, 0), 0),"
                         " -coalesce(f.rdb$field_scale, 0)"
                         " from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
                         " where rf.rdb$relation_name in"),
          tablas, [&](db::Query& fila) {
              // Only existing tables yield rows, so a table absent from columnas is missing.
              // VARCHAR(1000) becomes {1000, 0, 0}; NUMERIC(18,4), stored as precision 18 and
              // scale -4, becomes {0, 18, 4}; an integer column gets zero digits.
              o.columnas[fila.string(0)].insert(fila.string(1),
                                                TamanoColumna{fila.toInt(2), fila.toInt(3), fila.toInt(4)});
          });

    // Each set holds only the defined names that were found.
    o.secuencias = presentes(q, QStringLiteral("select rdb$generator_name from rdb$generators where rdb$generator_name in"),
                             definicion.secuencias);
    o.indices = presentes(q, QStringLiteral("select rdb$index_name from rdb$indices where rdb$index_name in"),
                          definicion.indices);
    // Procedures inside packages are left out, so a packaged one of the same name does not count.
    o.procedimientos = presentes(q,
                                 QStringLiteral("select rdb$procedure_name from rdb$procedures"
                                                " where rdb$package_name is null and rdb$procedure_name in"),
                                 definicion.procedimientos);
    o.disparadores = presentes(q, QStringLiteral("select rdb$trigger_name from rdb$triggers where rdb$trigger_name in"),
                               definicion.disparadores);

    QStringList objetos;
    // Each object is listed once in the IN list, however many grants name it.
    for (const PermisoDefinido& p : definicion.permisos) {
        if (!objetos.contains(p.objeto))
            objetos << p.objeto;
    }
    // Rows with a field name are column-level grants and are left out.
    leeEn(q,
          QStringLiteral("select rdb$user, rdb$user_type, rdb$relation_name, rdb$privilege from rdb$user_privileges"
                         " where rdb$field_name is null and rdb$relation_name in"),
          objetos, [&](db::Query& fila) {
              o.permisos.insert(clave(fila.string(0), fila.toInt(1), fila.string(2), fila.string(3)));
          });
    return o;
}
