// The ERP's multi-article offers on the document: read what reaches its
// articles, run the rules over a copy of the lines, then write back the
// lines that changed and add the units a split left at the regular price.
#include "capture/captura.h"

#include "capture/lectura_ofertas.h"
#include "capture/motor_ofertas.h"

void Captura::AplicaOfertas()
{
    // Out of edit mode (or without a customer) a split could not add back
    // its units, and the document may not change anyway.
    if (!m_ajustes.Combos || !m_edicion || m_enc.CveCte == -1)
        return;
    std::vector<int> articulos;
    for (const LineaDetalle& l : m_detalle.lineas())
        articulos.push_back(l.ID);
    const CatalogoOfertas catalogo = LecturaOfertas(m_sesion).lee(articulos);
    ResultadoOfertas r = MotorOfertas(catalogo, m_detalle.lineas()).aplica();

    const int actual = m_detalle.filaActual();
    m_detalle.reemplaza(std::move(r.lineas));
    for (const LineaNuevaOferta& nueva : r.nuevas) {
        // In a row of its own after the last line, so that no line is taken over.
        const int fila = m_detalle.agregaBlanco();
        setCantidadSiguiente(nueva.cantidad);
        AgregaArt(nueva.articuloId);
        if (m_detalle.linea(fila).ID == nueva.articuloId)
            m_detalle.modifica(fila, [&](LineaDetalle& l) { l.Origen = nueva.partidaOrigen; });
    }
    if (r.nuevas.empty())
        m_detalle.irA(actual);
    m_revisionOfertas = m_detalle.revision();
    CalculaTotales();
}
