/*
 * Exposes the rows of a TablaMemoria's view as a flat, read-only table model whose columns are a
 * chosen list of fields. Row counts and cell texts are read from the table on each call, so the
 * model itself keeps only the column list. Any vistaCambiada of the table, and any new column
 * list, becomes a full model reset.
 */
#include "comun/modelo_tabla_memoria.h"

#include "comun/tabla_memoria.h"

ModeloTablaMemoria::ModeloTablaMemoria(TablaMemoria& tabla, QObject* parent)
    : QAbstractTableModel(parent)
    , m_tabla(tabla)
{
    // The table only says that its view is stale, not which rows changed, so a reset is the only
    // fitting notice; the next rowCount rebuilds the table's view.
    connect(&tabla, &TablaMemoria::vistaCambiada, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

void ModeloTablaMemoria::setColumnas(const QList<Columna>& columnas)
{
    beginResetModel();
    m_columnas = columnas;
    endResetModel();
}

void ModeloTablaMemoria::setTitulo(int columna, const QString& titulo)
{
    // Out-of-range columns and unchanged titles are ignored.
    if (columna < 0 || columna >= m_columnas.size() || m_columnas.at(columna).titulo == titulo)
        return;
    m_columnas[columna].titulo = titulo;
    // Only the header section is signalled, not a reset.
    Q_EMIT headerDataChanged(Qt::Horizontal, columna, columna);
}

int ModeloTablaMemoria::columnaDe(int campo) const
{
    for (int i = 0; i < m_columnas.size(); ++i) {
        if (m_columnas.at(i).campo == campo)
            return i;
    }
    return -1;
}

int ModeloTablaMemoria::rowCount(const QModelIndex& parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : m_tabla.filas();
}

int ModeloTablaMemoria::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columnas.size());
}

QVariant ModeloTablaMemoria::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // index comes from this model, so its column is within m_columnas.
    const int campo = m_columnas.at(index.column()).campo;
    switch (role) {
    case Qt::DisplayRole:
        return m_tabla.texto(index.row(), campo);
    case Qt::TextAlignmentRole:
        // Int, LongLong, Double and Money fields align right; everything else, including dates,
        // aligns left.
        return TablaMemoria::esNumerico(m_tabla.campo(campo).tipo) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                    : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant ModeloTablaMemoria::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columnas.size())
        return m_columnas.at(section).titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}
