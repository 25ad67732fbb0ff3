/*
 * Fills an in-memory table from a query result. Each column's target type comes from the table's
 * existing fields or, for a table with no fields, from the query. Every row is read into memory
 * before the table is changed. The table is then cleared and refilled with its signals blocked,
 * and a single refresca announces the result.
 */
#include "comun/carga_tabla_memoria.h"

#include "comun/tabla_memoria.h"
#include "db/query.h"
#include "money/money.h"

#include <QSignalBlocker>

#include <vector>

namespace {

// The column's value read as the field holds it: money stays exact and
// quantities come from the scaled integer, not through text or Money.
QVariant valorComo(const db::Query& consulta, int columna, int tipo)
{
    if (consulta.isNull(columna))
        return {};
    // Checked before the switch because Money's type id is only known at run time and cannot be a
    // case label.
    if (tipo == QMetaType::fromType<Money>().id())
        return QVariant::fromValue(consulta.toMoney(columna));
    switch (tipo) {
    case QMetaType::Double:
        return consulta.toDouble(columna);
    case QMetaType::Int:
        return consulta.toInt(columna);
    case QMetaType::LongLong:
        return consulta.toInt64(columna);
    case QMetaType::Bool:
        // Reads a boolean as an integer, so any nonzero value counts as true.
        return consulta.toInt64(columna) != 0;
    case QMetaType::QString:
        return consulta.string(columna);
    case QMetaType::QDate:
        return consulta.date(columna);
    case QMetaType::QTime:
        return consulta.time(columna);
    case QMetaType::QDateTime:
        return consulta.dateTime(columna);
    case QMetaType::QByteArray:
        return consulta.blob(columna);
    default:
        return consulta.value(columna);
    }
}

} // namespace

void CargaTablaMemoria(TablaMemoria& tabla, db::Query& consulta)
{
    consulta.execute();
    const int columnas = consulta.fieldCount();
    std::vector<int> tipos;
    for (int c = 0; c < columnas; ++c) {
        // Columns beyond the table's fields get UnknownType and are read through consulta.value.
        // For example, a table with 2 fields and a 3-column query reads column 2 as an untyped
        // value.
        tipos.push_back(c < tabla.numeroCampos() ? int(tabla.campo(c).tipo)
                        : tabla.numeroCampos() == 0 ? consulta.valueType(c).id()
                                                     : QMetaType::UnknownType);
    }
    std::vector<QVariantList> filas;
    while (consulta.next()) {
        QVariantList fila;
        fila.reserve(columnas);
        for (int c = 0; c < columnas; ++c)
            fila.append(valorComo(consulta, c, tipos[size_t(c)]));
        filas.push_back(std::move(fila));
    }

    {
        // Blocks the table's signals so that clearing it and adding each record send no
        // notifications; refresca runs after the blocker goes out of scope.
        const QSignalBlocker silencio(tabla);
        // Creates fields only for a table that has none; existing fields are never changed or
        // extended.
        if (tabla.numeroCampos() == 0) {
            for (int c = 0; c < columnas; ++c)
                tabla.agregaCampo(consulta.fieldName(c), QMetaType::Type(tipos[size_t(c)]));
        }
        tabla.vacia();
        for (const QVariantList& fila : filas)
            tabla.agregaRegistro(fila);
    }
    tabla.refresca();
}
