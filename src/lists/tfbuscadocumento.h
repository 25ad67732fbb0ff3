#pragma once

#include "lists/busqueda_documento.h"
#include "lists/dialogo_busqueda.h"

#include <vector>

class QComboBox;
class Sesion;

// The document whose lines the capture window imports: a kind of ERP
// document or a quote, a range of dates and words of its folio, name or
// observations; the lines of the focused document are shown underneath and
// are the ones handed over.
class TfBuscaDocumento : public DialogoBusqueda {
    Q_OBJECT

public:
    // Throws db::Error when the settings cannot be read.
    explicit TfBuscaDocumento(Sesion& sesion, QWidget* parent = nullptr, const QDate& hoy = QDate::currentDate());
    ~TfBuscaDocumento() override;

    // Shows the dialog modally: the lines of the chosen document, none when
    // cancelled. Throws db::Error when the settings cannot be read.
    static std::vector<std::pair<int, double>> elige(Sesion& sesion, QWidget* parent,
                                                     const QDate& hoy = QDate::currentDate());

    BusquedaDocumento& busqueda() const;

    QComboBox* vDocumento = nullptr;

private:
    void vDocumentoChange(int tipo);
    // The captions follow the kind whose documents are shown.
    void cargado() override;
};
