#pragma once

#include "lists/tflista_documentos.h"

// "Cotizaciones" (module 31): the quotes of the period, opened by folio or
// started in the capture window.
class TfLista_cotizaciones : public TfLista_documentos {
    Q_OBJECT

public:
    static constexpr quint32 kNuevo = 2;

    explicit TfLista_cotizaciones(Sesion& sesion, QWidget* parent = nullptr);

protected:
    void bNuevoClick() override;
    void bAbrirClick() override;
    void recupera(const DocumentoCaptura& documento) override;
};
