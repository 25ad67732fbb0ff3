#pragma once

#include "comun/modelo_tabla_memoria.h"

// The lines grid of the quote search, the price as $1,234.50.
class ModeloLineasCotizacion : public ModeloTablaMemoria {
    Q_OBJECT

public:
    explicit ModeloLineasCotizacion(TablaMemoria& lineas, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
