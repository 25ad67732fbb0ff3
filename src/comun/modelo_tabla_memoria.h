#pragma once

#include <QAbstractTableModel>
#include <QList>

class TablaMemoria;

// Shows the rows of a TablaMemoria in a view: one column per chosen field,
// read-only, numbers right-aligned. Resets whenever the table's view changes.
// The table must outlive the model.
class ModeloTablaMemoria : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Columna {
        int campo;
        QString titulo;
    };

    explicit ModeloTablaMemoria(TablaMemoria& tabla, QObject* parent = nullptr);

    void setColumnas(const QList<Columna>& columnas);
    // A new caption for a shown column; the view keeps its widths.
    void setTitulo(int columna, const QString& titulo);
    const QList<Columna>& columnas() const { return m_columnas; }
    // Column of a field of the table; -1 when not shown.
    int columnaDe(int campo) const;
    TablaMemoria& tabla() const { return m_tabla; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TablaMemoria& m_tabla;
    QList<Columna> m_columnas;
};
