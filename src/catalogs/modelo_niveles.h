#pragma once

#include "catalogs/nivel_politica.h"

#include <QAbstractTableModel>

class EdicionPolitica;
class NivelesPolitica;

// One tier grid of the policy editor in a view. Display shows the names and
// the units with thousands separators; edit values are the chosen ids, the
// units and the key. Cells are editable in edit mode only; the article's
// name is chosen from the pick list, never typed.
class ModeloNiveles : public QAbstractTableModel {
    Q_OBJECT

public:
    ModeloNiveles(EdicionPolitica& edicion, Pestana pestana, QObject* parent = nullptr);

    EdicionPolitica& edicion() const { return m_edicion; }
    Pestana pestana() const { return m_pestana; }
    NivelesPolitica& niveles() const;
    ColumnaNivel columna(int columna) const;
    int columnaDe(ColumnaNivel columna) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // True when the last edit was refused (an unknown key): the cell must
    // stay in edit.
    bool ultimaRechazada() const { return m_rechazada; }

private:
    EdicionPolitica& m_edicion;
    Pestana m_pestana;
    QList<ColumnaNivel> m_columnas;
    bool m_rechazada = false;
};
