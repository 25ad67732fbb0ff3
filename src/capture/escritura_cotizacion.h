#pragma once

class Captura;

// The statements that write the quote under capture into the system's quote
// tables on the session's update transaction (the caller holds the scoped
// save): the header by its folio, then its lines rewritten, a kit's
// component rows numbered right after the kit's line. Throws db::Error; a
// failure while writing a kit's components throws
// EscrituraOrden::ErrorComponentes.
class EscrituraCotizacion {
public:
    explicit EscrituraCotizacion(Captura& captura);

    void escribe(int folio);

private:
    void encabezado(int folio);
    void lineas(int folio);

    Captura& m_captura;
};
