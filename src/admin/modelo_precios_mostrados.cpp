/*
 * A table model over a PrecioMostrado list held by reference, so cell edits change that list
 * directly. data maps each column to a field by role: text for the name, caption and order, and a
 * check state for the two flags. setData and flags allow changes only while setEditable(true) is
 * in force. recarga makes views re-read everything after the caller replaces the list's contents.
 */
#include "admin/modelo_precios_mostrados.h"

namespace {

constexpr int kLargoNombre = 100; // a settings value holds up to 100 characters

} // namespace

ModeloPreciosMostrados::ModeloPreciosMostrados(QList<PrecioMostrado>& precios, QObject* parent)
    : QAbstractTableModel(parent)
    , m_precios(precios)
{
}

void ModeloPreciosMostrados::setEditable(bool editable)
{
    m_editable = editable;
    // An empty list has no valid cells to report. Otherwise every cell is reported changed, so
    // views ask again for flags and editors.
    if (!m_precios.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, NumeroColumnas - 1));
}

void ModeloPreciosMostrados::recarga()
{
    // The list was already replaced by the caller; the reset only makes attached views drop their
    // cached rows.
    beginResetModel();
    endResetModel();
}

int ModeloPreciosMostrados::rowCount(const QModelIndex& parent) const
{
    // A flat table: no cell has children.
    return parent.isValid() ? 0 : int(m_precios.size());
}

int ModeloPreciosMostrados::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColumnas;
}

QVariant ModeloPreciosMostrados::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const PrecioMostrado& p = m_precios.at(index.row());
    // Display and edit share the same text, so an editor opens with the current value.
    const bool texto = role == Qt::DisplayRole || role == Qt::EditRole;
    switch (index.column()) {
    case Nombre:
        return texto ? QVariant(p.nombre) : QVariant();
    case MostrarComo:
        return texto ? QVariant(p.mostrarComo) : QVariant();
    case Mostrar:
        return role == Qt::CheckStateRole ? QVariant(p.mostrar ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Neto:
        return role == Qt::CheckStateRole ? QVariant(p.neto ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Orden:
        // Alignment is answered before the text check, because it is a role of its own.
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return texto ? QVariant(p.orden) : QVariant();
    default:
        return {};
    }
}

bool ModeloPreciosMostrados::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !m_editable)
        return false;
    PrecioMostrado& p = m_precios[index.row()];
    switch (index.column()) {
    case MostrarComo:
        if (role != Qt::EditRole)
            return false;
        // The text is cut without notice: a 120-character caption keeps its first 100 characters.
        p.mostrarComo = value.toString().left(kLargoNombre);
        break;
    case Mostrar:
    case Neto:
        if (role != Qt::CheckStateRole)
            return false;
        (index.column() == Mostrar ? p.mostrar : p.neto) = value.toInt() == Qt::Checked;
        break;
    case Orden: {
        bool ok = false;
        const int orden = value.toInt(&ok);
        // A non-number such as "abc", or 10000 (above kOrdenMaximo), is refused and the old order
        // is kept.
        if (role != Qt::EditRole || !ok || orden < 0 || orden > PrecioMostrado::kOrdenMaximo)
            return false;
        p.orden = orden;
        break;
    }
    default:
        return false;
    }
    // Only the edited cell is reported, after the field has changed.
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags ModeloPreciosMostrados::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The name never becomes editable, and nothing is editable while editing is off.
    if (!m_editable || index.column() == Nombre)
        return f;
    if (index.column() == Mostrar || index.column() == Neto)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

QVariant ModeloPreciosMostrados::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Nombre:
        return QStringLiteral("Nombre");
    case MostrarComo:
        return QStringLiteral("Mostrar como");
    case Mostrar:
        return QStringLiteral("Mostrar");
    case Neto:
        return QStringLiteral("Neto");
    case Orden:
        return QStringLiteral("Orden");
    default:
        return {};
    }
}
