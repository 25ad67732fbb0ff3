#pragma once

#include "capture/columna_detalle.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

class Captura;
struct LineaDetalle;

// The lines of the document under capture in the grid. Cells show the
// line's values with the styles of the capture window; a typed value goes
// to the capture model's validation, and a refused one leaves
// ultimaRechazada() set so that the editor stays open.
class ModeloDetalle : public QAbstractTableModel {
    Q_OBJECT

public:
    // Colours of the "Importe" column; invalid colours leave the grid's own.
    struct ColoresImporte {
        QColor texto;
        QColor fondo;
    };

    explicit ModeloDetalle(Captura& captura, QObject* parent = nullptr);

    ColumnaDetalle columna(int columna) const { return m_columnas.at(columna); }
    // -1 when the column is not shown (the discount column may be hidden).
    int columnaDe(ColumnaDetalle columna) const { return int(m_columnas.indexOf(columna)); }
    bool editable(int fila, ColumnaDetalle columna) const;
    // A quantity as the grid shows it: grouped, up to three decimals.
    static QString textoCantidad(double cantidad);

    ColoresImporte contado;
    ColoresImporte credito;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    bool ultimaRechazada() const { return m_rechazada; }

private:
    QVariant texto(const LineaDetalle& l, ColumnaDetalle c) const;
    QVariant valorEdicion(const LineaDetalle& l, ColumnaDetalle c) const;
    QVariant colorTexto(const LineaDetalle& l, ColumnaDetalle c) const;
    void filaCambiada(int fila);
    void columnaCambiada(ColumnaDetalle c);

    Captura& m_captura;
    QList<ColumnaDetalle> m_columnas;
    bool m_rechazada = false;
};
