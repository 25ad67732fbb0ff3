/*
 * Exposes the lines of the capture's DetalleCaptura as a Qt table whose columns are fixed at
 * construction, with Descuento shown only when the context asks for it. It keeps no copy of the
 * lines: every call reads Captura, and DetalleCaptura's signals become model resets, row inserts,
 * row removals and dataChanged. Edits go through setData to Captura's Valida methods, whose
 * outcome decides whether the cell is refused, accepted or repainted. m_rechazada keeps that
 * verdict for the last edit.
 */
#include "capture/modelo_detalle.h"

#include "capture/captura.h"
#include "comun/formato_numerico.h"

#include <QFont>
#include <QLocale>

namespace {

QString sinCerosDecimales(QString texto)
{
    // Only text with a decimal point loses trailing zeros: 12.500 becomes 12.5 and 12.000 becomes
    // 12, while 100 stays 100.
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    return texto;
}

// "#,##0.###": grouped, with the decimals that are not zero.
QString numero(double valor, int decimales)
{
    // The C locale omits group separators by default; resetting the options brings the commas
    // back. So 1234.5 with 3 decimals gives 1,234.500, and then 1,234.5.
    QLocale formato(QLocale::C);
    formato.setNumberOptions(QLocale::DefaultNumberOptions);
    return sinCerosDecimales(formato.toString(valor, 'f', decimales));
}

// What the editor starts with: the plain number, nothing when zero.
QString numeroEditable(double valor)
{
    // Four decimals and no grouping: 2.5 gives 2.5 and 1234 gives 1234.
    return valor == 0 ? QString() : sinCerosDecimales(QString::number(valor, 'f', 4));
}

QString titulo(ColumnaDetalle columna)
{
    switch (columna) {
    case ColumnaDetalle::Clave:
        return QStringLiteral("Clave");
    case ColumnaDetalle::Articulo:
        return QStringLiteral("Artículo");
    case ColumnaDetalle::Cantidad:
        return QStringLiteral("Cantidad");
    case ColumnaDetalle::Unidad:
        return QStringLiteral("Unidad");
    case ColumnaDetalle::Descuento:
        return QStringLiteral("Descuento");
    case ColumnaDetalle::Precio:
        return QStringLiteral("Precio");
    case ColumnaDetalle::Importe:
        return QStringLiteral("Importe");
    case ColumnaDetalle::Existencia:
        break;
    }
    // Existencia, and any value the switch does not return for, falls through to this title.
    return QStringLiteral("Existencia");
}

bool esNumerica(ColumnaDetalle c)
{
    return c == ColumnaDetalle::Cantidad || c == ColumnaDetalle::Descuento || c == ColumnaDetalle::Precio
           || c == ColumnaDetalle::Importe || c == ColumnaDetalle::Existencia;
}

bool excedeExistencia(const LineaDetalle& l)
{
    // Blank rows never count as over stock.
    return l.tieneArticulo() && l.Cantidad > l.Existencia;
}

} // namespace

QString ModeloDetalle::textoCantidad(double cantidad)
{
    // Quantities and stock are shown grouped, with at most 3 decimals.
    return numero(cantidad, 3);
}

ModeloDetalle::ModeloDetalle(Captura& captura, QObject* parent)
    : QAbstractTableModel(parent)
    , m_captura(captura)
{
    // This order is the on-screen order. With Descuento hidden, Precio, Importe and Existencia
    // each sit one position further left.
    m_columnas = {ColumnaDetalle::Clave, ColumnaDetalle::Articulo, ColumnaDetalle::Cantidad, ColumnaDetalle::Unidad};
    if (captura.contexto().columnaDescuento)
        m_columnas << ColumnaDetalle::Descuento;
    m_columnas << ColumnaDetalle::Precio << ColumnaDetalle::Importe << ColumnaDetalle::Existencia;

    // DetalleCaptura announces its changes after making them; the views only
    // need the position of each one.
    DetalleCaptura& detalle = captura.mDetalle();
    connect(&detalle, &DetalleCaptura::reiniciado, this, [this] {
        // A reset makes the views re-read the row count and every cell.
        beginResetModel();
        endResetModel();
    });
    connect(&detalle, &DetalleCaptura::lineaCambiada, this, &ModeloDetalle::filaCambiada);
    connect(&detalle, &DetalleCaptura::lineaInsertada, this, [this](int fila) {
        beginInsertRows({}, fila, fila);
        endInsertRows();
    });
    connect(&detalle, &DetalleCaptura::lineaEliminada, this, [this](int fila) {
        beginRemoveRows({}, fila, fila);
        endRemoveRows();
    });
    // The payment term decides the colours of "Importe".
    connect(&captura, &Captura::encabezadoCambiado, this, [this] { columnaCambiada(ColumnaDetalle::Importe); });
}

void ModeloDetalle::filaCambiada(int fila)
{
    // The whole row is repainted, since a change of quantity or price moves Importe and the
    // colours of several cells.
    Q_EMIT dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

void ModeloDetalle::columnaCambiada(ColumnaDetalle c)
{
    const int columna = columnaDe(c);
    // Nothing is signalled for an empty table, where the range would end at row -1, or for a
    // negative column index.
    if (columna >= 0 && rowCount() > 0)
        Q_EMIT dataChanged(index(0, columna), index(rowCount() - 1, columna));
}

int ModeloDetalle::rowCount(const QModelIndex& parent) const
{
    // A flat table: child indexes have no rows.
    return parent.isValid() ? 0 : m_captura.mDetalle().filas();
}

int ModeloDetalle::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columnas.size());
}

bool ModeloDetalle::editable(int fila, ColumnaDetalle c) const
{
    // Outside edit mode no cell is editable.
    if (!m_captura.modoEdicion() || fila < 0 || fila >= rowCount())
        return false;
    const LineaDetalle& l = m_captura.mDetalle().linea(fila);
    switch (c) {
    case ColumnaDetalle::Clave:
        return true;
    case ColumnaDetalle::Articulo:
        // A name can be edited only on a line of the article given by the context's ArtID.
        return l.tieneArticulo() && l.ID == m_captura.contexto().ArtID;
    case ColumnaDetalle::Cantidad:
    case ColumnaDetalle::Precio:
        return l.tieneArticulo();
    case ColumnaDetalle::Descuento:
        // Editing the discount also depends on the context's modificarDescuento.
        return l.tieneArticulo() && m_captura.contexto().modificarDescuento;
    case ColumnaDetalle::Unidad:
    case ColumnaDetalle::Importe:
    case ColumnaDetalle::Existencia:
        break;
    }
    return false;
}

QVariant ModeloDetalle::texto(const LineaDetalle& l, ColumnaDetalle c) const
{
    switch (c) {
    case ColumnaDetalle::Clave:
        return l.Clave;
    case ColumnaDetalle::Articulo:
        return l.descripcion();
    case ColumnaDetalle::Unidad:
        return l.Unidad;
    default:
        break;
    }
    // Key, name and unit show on blank rows; the numeric columns stay empty until the row has an
    // article.
    if (!l.tieneArticulo())
        return QString();
    switch (c) {
    case ColumnaDetalle::Cantidad:
        return textoCantidad(l.Cantidad);
    case ColumnaDetalle::Descuento:
        return numero(l.Descuento, 2);
    case ColumnaDetalle::Precio:
        return TextoMoneda(2, false, l.PrecioEdit);
    case ColumnaDetalle::Importe:
        return TextoMoneda(2, false, l.ImporteNeto());
    case ColumnaDetalle::Existencia:
        return textoCantidad(l.Existencia);
    default:
        break;
    }
    return QString();
}

QVariant ModeloDetalle::valorEdicion(const LineaDetalle& l, ColumnaDetalle c) const
{
    switch (c) {
    case ColumnaDetalle::Articulo:
        return l.Articulo;
    case ColumnaDetalle::Cantidad:
        return numeroEditable(l.Cantidad);
    case ColumnaDetalle::Descuento:
        return numeroEditable(l.Descuento);
    case ColumnaDetalle::Precio:
        // Precio starts editing at 4 decimals without trailing zeros, so 12.5000 shows as 12.5.
        // setData compares the typed text against these values to detect an unchanged cell.
        return l.tieneArticulo() ? sinCerosDecimales(l.PrecioEdit.toString(4)) : QString();
    default:
        break;
    }
    return texto(l, c);
}

QVariant ModeloDetalle::colorTexto(const LineaDetalle& l, ColumnaDetalle c) const
{
    switch (c) {
    case ColumnaDetalle::Clave:
    case ColumnaDetalle::Unidad:
    case ColumnaDetalle::Cantidad:
        return excedeExistencia(l) ? QVariant(QColor(Qt::red)) : QVariant();
    case ColumnaDetalle::Articulo:
        if (!l.Nota.isEmpty())
            return QColor(Qt::blue);
        return excedeExistencia(l) ? QVariant(QColor(Qt::red)) : QVariant();
    case ColumnaDetalle::Descuento:
        return l.Descuento > 0 ? QVariant(QColor(Qt::red)) : QVariant();
    case ColumnaDetalle::Importe: {
        // Any credit term (DiasPlazo not 0) picks the credit colours, otherwise the cash ones; an
        // invalid colour leaves the view's default.
        const QColor& color = (m_captura.encabezado().DiasPlazo != 0 ? credito : contado).texto;
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case ColumnaDetalle::Precio:
    case ColumnaDetalle::Existencia:
        break;
    }
    return QVariant();
}

QVariant ModeloDetalle::data(const QModelIndex& index, int role) const
{
    // Rows past the current line count return nothing.
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const LineaDetalle& l = m_captura.mDetalle().linea(index.row());
    const ColumnaDetalle c = columna(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return texto(l, c);
    case Qt::EditRole:
        return valorEdicion(l, c);
    case Qt::TextAlignmentRole:
        return int((esNumerica(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return colorTexto(l, c);
    case Qt::BackgroundRole:
        if (c == ColumnaDetalle::Importe) {
            const QColor& fondo = (m_captura.encabezado().DiasPlazo != 0 ? credito : contado).fondo;
            if (fondo.isValid())
                return fondo;
        }
        return QVariant();
    case Qt::FontRole:
        // A positive discount is drawn bold as well as red.
        if (c == ColumnaDetalle::Descuento && l.Descuento > 0) {
            QFont negrita;
            negrita.setBold(true);
            return negrita;
        }
        return QVariant();
    default:
        break;
    }
    return QVariant();
}

QVariant ModeloDetalle::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range keep the base class behaviour.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnas.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return titulo(m_columnas.at(section));
    if (role == Qt::TextAlignmentRole)
        return int((esNumerica(m_columnas.at(section)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags ModeloDetalle::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && editable(index.row(), columna(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloDetalle::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Cleared first, so that an early return never leaves the refusal from a previous edit in
    // place.
    m_rechazada = false;
    if (!index.isValid() || role != Qt::EditRole || !editable(index.row(), columna(index.column())))
        return false;
    const int fila = index.row();
    // The typed text is trimmed before comparison and validation; only the name column stores the
    // untrimmed value.
    const QString valor = value.toString().trimmed();
    const LineaDetalle& l = m_captura.mDetalle().linea(fila);
    const ColumnaDetalle c = columna(index.column());
    // A cell left as it was is no change (no new article, no discount policy run again).
    if (valor == valorEdicion(l, c).toString() || (c == ColumnaDetalle::Clave && valor.isEmpty()))
        return true;
    ResultadoCelda resultado = ResultadoCelda::Aceptada;
    switch (c) {
    case ColumnaDetalle::Clave:
        // ValidaClave takes no row, so the current row is first moved to the edited one.
        m_captura.mDetalle().irA(fila);
        // Refused also when the look-up fails, so that the cell stays in edit.
        m_rechazada = true;
        resultado = m_captura.ValidaClave(valor);
        break;
    case ColumnaDetalle::Articulo:
        // A name edit needs no validation and is always accepted.
        m_captura.asignaDescripcion(fila, value.toString());
        return true;
    case ColumnaDetalle::Cantidad:
        // As with the key, the refusal stands if the validation does not return.
        m_rechazada = true;
        resultado = m_captura.ValidaCantidad(fila, valor);
        break;
    case ColumnaDetalle::Descuento:
        m_rechazada = true;
        resultado = m_captura.ValidaDescuento(fila, valor);
        break;
    case ColumnaDetalle::Precio:
        m_rechazada = true;
        resultado = m_captura.ValidaPrecio(fila, valor);
        break;
    default:
        return false;
    }
    m_rechazada = resultado == ResultadoCelda::Rechazada;
    // Restaurada is not a refusal, yet the line may now hold values other than those typed, so the
    // row is repainted.
    if (resultado == ResultadoCelda::Restaurada)
        filaCambiada(fila);
    return !m_rechazada;
}
