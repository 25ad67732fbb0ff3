/*
 * Adapts one tab's NivelesPolitica to a Qt table view. The column list is fixed at construction
 * from the grid's own columns. Added or removed rows reset the whole model, while an edited row
 * refreshes only that row. Reads map each ColumnaNivel to a field of NivelPolitica, with the
 * display role giving names and the edit role giving ids. Writes go through EdicionPolitica for
 * keys and through NivelesPolitica's setters for everything else, so their signals come back into
 * this model.
 */
#include "catalogs/modelo_niveles.h"

#include "catalogs/edicion_politica.h"
#include "comun/formato_numerico.h"

namespace {

// A linear lookup; an id that is not in the catalog gives an empty name.
QString nombreDe(const QList<ElementoCatalogo>& catalogo, int id)
{
    for (const ElementoCatalogo& e : catalogo) {
        if (e.id == id)
            return e.nombre;
    }
    return QString();
}

QString titulo(ColumnaNivel columna)
{
    switch (columna) {
    case ColumnaNivel::Clave:
        return QStringLiteral("Clave");
    case ColumnaNivel::Nombre:
        return QStringLiteral("Nombre");
    case ColumnaNivel::Precio:
        return QStringLiteral("Precio");
    case ColumnaNivel::Unidades:
        break;
    }
    // Unidades leaves the switch, so every path ends with a return.
    return QStringLiteral("Unidades");
}

} // namespace

ModeloNiveles::ModeloNiveles(EdicionPolitica& edicion, Pestana pestana, QObject* parent)
    : QAbstractTableModel(parent)
    , m_edicion(edicion)
    , m_pestana(pestana)
    , m_columnas(edicion.niveles(pestana).columnas())
{
    // The row count may have changed, so views must drop all indexes, not just repaint.
    connect(&niveles(), &NivelesPolitica::cambiada, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&niveles(), &NivelesPolitica::filaModificada, this,
            [this](int fila) { Q_EMIT dataChanged(index(fila, 0), index(fila, columnCount() - 1)); });
}

NivelesPolitica& ModeloNiveles::niveles() const
{
    return m_edicion.niveles(m_pestana);
}

ColumnaNivel ModeloNiveles::columna(int columna) const
{
    // For the articles grid, column 0 is Clave; for the other grids it is Nombre.
    return m_columnas.at(columna);
}

int ModeloNiveles::columnaDe(ColumnaNivel columna) const
{
    // Returns -1 when the grid lacks the column, as with Clave outside the articles tab.
    return int(m_columnas.indexOf(columna));
}

int ModeloNiveles::rowCount(const QModelIndex& parent) const
{
    // A flat table: valid parents have no children.
    return parent.isValid() ? 0 : niveles().filas();
}

int ModeloNiveles::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columnas.size());
}

QVariant ModeloNiveles::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const NivelPolitica& n = niveles().fila(index.row());
    const ColumnaNivel c = columna(index.column());
    if (role == Qt::TextAlignmentRole)
        return c == ColumnaNivel::Unidades ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const bool mostrar = role == Qt::DisplayRole;
    switch (c) {
    case ColumnaNivel::Clave:
        return n.CLAVE;
    case ColumnaNivel::Nombre:
        // The edit role yields the id, so an editor chooses by id while the cell shows the name.
        return mostrar ? QVariant(n.NOMBRE) : QVariant(n.IDCBO);
    case ColumnaNivel::Precio:
        return mostrar ? QVariant(n.PRECIO) : QVariant(n.IDPREC);
    case ColumnaNivel::Unidades:
        break;
    }
    // Empty units show as blank text and edit as an invalid variant.
    if (!n.CANTIDAD)
        return mostrar ? QVariant(QString()) : QVariant();
    // Shown as money text with zero decimals to get the separators; setData strips the commas
    // again.
    return mostrar ? QVariant(TextoMoneda(0, false, Money::fromDouble(*n.CANTIDAD))) : QVariant(*n.CANTIDAD);
}

QVariant ModeloNiveles::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columnas.size())
        return titulo(m_columnas.at(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModeloNiveles::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The article's name column is never editable; it is set only through the key or the pick
    // list.
    const bool elegidoDeLista = m_pestana == Pestana::Articulos && columna(index.column()) == ColumnaNivel::Nombre;
    if (index.isValid() && m_edicion.Editando() && !elegidoDeLista)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloNiveles::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Cleared on every call, so ultimaRechazada describes only the latest edit.
    m_rechazada = false;
    if (!index.isValid() || role != Qt::EditRole || !m_edicion.Editando())
        return false;
    const int fila = index.row();
    switch (columna(index.column())) {
    case ColumnaNivel::Clave:
        // An unchanged key is accepted without a look-up.
        if (value.toString() == niveles().fila(fila).CLAVE)
            return true;
        // Refused also when the look-up fails, so the cell stays in edit.
        m_rechazada = true;
        // The key is trimmed before the look-up. Because the flag was already set, an exception
        // from AsignaClave still leaves the edit refused.
        m_rechazada = !m_edicion.AsignaClave(fila, value.toString().trimmed());
        return !m_rechazada;
    case ColumnaNivel::Nombre:
        // Id 0 clears both the target and its name; the name comes from this tab's catalog of
        // targets.
        niveles().asignaObjetivo(fila, value.toInt(), nombreDe(m_edicion.catalogos().objetivos(m_pestana), value.toInt()));
        return true;
    case ColumnaNivel::Precio:
        niveles().asignaPrecio(fila, value.toInt(), nombreDe(m_edicion.catalogos().precios(), value.toInt()));
        return true;
    case ColumnaNivel::Unidades:
        break;
    }
    // Commas are stripped so the display text "1,500" parses back to 1500. Empty text clears the
    // units, and text that does not parse stores 0.
    const QString texto = value.toString().remove(QLatin1Char(','));
    niveles().asignaCantidad(fila, texto.isEmpty() ? std::nullopt : std::optional<int>(texto.toInt()));
    return true;
}
