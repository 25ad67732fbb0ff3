#pragma once

#include "lists/lista_documentos.h"

// The sales orders of the period (ERP documents of type 'O'), or, with the
// company setting "mostrar OV", the pending orders together with the sales
// that orders became (read through ZRT_LEE_OV).
class ListaOrdenes : public ListaDocumentos {
public:
    explicit ListaOrdenes(Sesion& sesion);

    void muestra() override;
    bool mostrarOV() const { return m_mostrarOV; }

    QString textoEstatus(const QString& letra) const override;
    QString textoTipo(const QString& letra) const override;

protected:
    void leeDocumentos() override;
    bool pasaFiltroLista(int registro) const override;

private:
    void leeOrdenesYVentas();
    void leeOrdenes();

    bool m_mostrarOV = false;
};
