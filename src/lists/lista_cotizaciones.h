#pragma once

#include "lists/lista_documentos.h"

// The system's quotes of the period (zrt_ov_cotiza), filtered by quote
// status in the query itself. A quote has no document id: it is opened by
// its folio.
class ListaCotizaciones : public ListaDocumentos {
public:
    explicit ListaCotizaciones(Sesion& sesion);

    QString textoEstatus(const QString& letra) const override;
    QString textoTipo(const QString& letra) const override;

protected:
    void leeDocumentos() override;
    bool pasaFiltroLista(int registro) const override;
};
