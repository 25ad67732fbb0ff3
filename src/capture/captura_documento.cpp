// Importing the lines of another document into the one under capture.
#include "capture/captura.h"

bool Captura::puedeBuscarDocumento() const
{
    return m_edicion && tieneAcceso(kBuscarDocumento) && m_contexto.eligeDocumento;
}

void Captura::BuscarDocumento()
{
    if (!puedeBuscarDocumento())
        return;
    // Each line is priced as if its article had been picked now; the
    // document's own prices were only shown to help choose it.
    for (const auto& [articuloId, cantidad] : m_contexto.eligeDocumento())
        AgregaArtDoc(articuloId, cantidad);
    CalculaTotales();
}
