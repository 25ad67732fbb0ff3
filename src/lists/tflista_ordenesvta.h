#pragma once

#include "lists/tflista_documentos.h"

class ListaOrdenes;

// "Órdenes de venta" (module 30): the sales orders of the period, opened
// or started in the capture window.
class TfLista_ordenesvta : public TfLista_documentos {
    Q_OBJECT

public:
    // Rights of this module.
    static constexpr quint32 kConsultar = 1, kNuevo = 2;

    explicit TfLista_ordenesvta(Sesion& sesion, QWidget* parent = nullptr);

    ListaOrdenes& ordenes();

protected:
    void bNuevoClick() override;
    void bAbrirClick() override;
    void recupera(const DocumentoCaptura& documento) override;
};
