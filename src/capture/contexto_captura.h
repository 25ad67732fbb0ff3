#pragma once

#include "capture/documento_captura.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class DisplayCliente;
class Tfov_detalle;

// A row of the opening list reached by moving through it.
struct FilaLista {
    int id = 0;              // order id (orders list)
    QString folio;           // folio as the list shows it
    bool surtida = false;    // an order that became a sale
    bool cancelada = false;  // an order whose sale was cancelled
};

// What the opening list sets before it shows the capture window; capture
// does not change it except where noted.
struct ContextoCaptura {
    int modulo = 30;         // module whose rights the window takes (the opening list's)
    int CajaID = 0;
    int CajeroID = 0;
    int AlmID = 0;           // warehouse of the cash register
    int IDAlmacen = 0;       // warehouse chosen by the list for this user
    int suc_id = 0;          // branch of the document
    int Precio1 = 0;         // cash price list
    int Precio2 = 0;         // credit price list
    int PrecioLista = 0;     // fallback list ("... Precio de lista")
    int ArtID = 0;           // the one article whose description may be typed over
    int CteID = 0;           // default customer
    bool PrecIVA = false;    // prices captured with tax
    bool RecalcPrecios = false;
    bool NuevoD = true;
    bool EsOV = true;
    bool Cotizacion = false;
    int ID = 0;              // saved order to show
    QString vFolio;          // its folio as the list shows it
    bool surtida = false;
    bool cancelada = false;
    // A document the journal kept when the program ended without saving it:
    // shown in place of a new or a saved one.
    std::optional<DocumentoCaptura> recuperado;
    bool columnaDescuento = false;   // discount column visible
    bool modificarDescuento = false; // and editable
    QString vCajero, vCaja, vAlmacen;
    DisplayCliente* display = nullptr; // the customer pole display, when the workstation has one
    // Moves the opening list's current row by the given number of rows and
    // gives the row reached; none when it cannot move.
    std::function<std::optional<FilaLista>(int desplazamiento)> navegaLista;
    // The quote search dialog: the folio chosen, or none when cancelled.
    std::function<std::optional<int>()> eligeCotizacion;
    // The document search: article id and quantity of each line of the
    // chosen document, in order; none when cancelled.
    std::function<std::vector<std::pair<int, double>>()> eligeDocumento;
    // The article list over this capture window; what is picked there is
    // added to it.
    std::function<void(Tfov_detalle& ventana)> abreArticulos;
};
