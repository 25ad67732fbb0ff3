#pragma once

#include "comun/modelo_tabla_memoria.h"

// The quotes grid of the quote search: dates as 05/Mar/2025, totals as
// #,##0.00 and the status letter as a word.
class ModeloCotizaciones : public ModeloTablaMemoria {
    Q_OBJECT

public:
    explicit ModeloCotizaciones(TablaMemoria& cotizaciones, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // 'A' "Normal", 'S' "Surtida", anything else nothing.
    static QString textoEstatus(const QString& letra);
};
