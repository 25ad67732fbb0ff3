#pragma once

#include "admin/precio_mostrado.h"

#include <QAbstractTableModel>
#include <QList>

// The grid of the price lists shown in capture's search list: the name
// (read-only), "Mostrar como", the two checks and the order, edited in place
// while editing is on. The list must outlive the model.
class ModeloPreciosMostrados : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Columna { Nombre, MostrarComo, Mostrar, Neto, Orden, NumeroColumnas };

    explicit ModeloPreciosMostrados(QList<PrecioMostrado>& precios, QObject* parent = nullptr);

    void setEditable(bool editable);
    // The list was replaced.
    void recarga();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<PrecioMostrado>& m_precios;
    bool m_editable = false;
};
