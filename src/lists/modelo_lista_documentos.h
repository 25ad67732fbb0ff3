#pragma once

#include "comun/modelo_tabla_memoria.h"

class ListaDocumentos;

// The grid of a document list: status and type letters shown as words, the
// amount as #,##0.00.
class ModeloListaDocumentos : public ModeloTablaMemoria {
    Q_OBJECT

public:
    ModeloListaDocumentos(ListaDocumentos& lista, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ListaDocumentos& m_lista;
};
