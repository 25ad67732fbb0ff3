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
    const ResultadoOfertas r = MotorOfertas(catalogo, m_detalle.lineas()).aplica();

    for (int fila : r.cambiadas)
        m_detalle.modifica(fila, [&](LineaDetalle& l) { l = r.lineas[size_t(fila)]; });
    for (const LineaNuevaOferta& nueva : r.nuevas) {
        // After the last line, so that no line with an article is taken over.
        m_detalle.irA(m_detalle.filas() - 1);
        setCantidadSiguiente(nueva.cantidad);
        AgregaArt(nueva.articuloId);
    }
    CalculaTotales();
}
