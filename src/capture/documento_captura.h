#pragma once

#include "capture/componentes_juego.h"
#include "capture/encabezado_captura.h"
#include "capture/linea_detalle.h"
#include "money/money.h"

#include <QString>

#include <optional>
#include <vector>

// The line field that holds the applicable list price (PrecioCalc).
enum class PrecioCalculado { Precio1, Precio2 };

// What the capture window holds of its document, all of it: header, lines,
// kit components, what the document is (order or quote, new or reopened,
// a sale shown read-only) and the flags of its state. Captura takes it and
// gives it back whole; the journal writes it to disk.
struct DocumentoCaptura {
    EncabezadoCaptura enc;
    std::vector<LineaDetalle> lineas;
    int filaActual = -1;
    std::vector<ComponenteJuego> componentes;
    // Of the opening context, what belongs to the document.
    int ID = 0;
    QString vFolioContexto;
    bool EsOV = true;
    bool Cotizacion = false;
    bool NuevoD = true;
    bool surtida = false;
    bool cancelada = false;
    bool PrecIVA = false;
    // State.
    bool Consulta = false;
    bool Modificado = false;
    bool CotizCarg = false;
    bool VerificarCambioPlazo = false;
    bool Abierto = false;
    PrecioCalculado PrecioCalc = PrecioCalculado::Precio1;
    int cotizacionCargada = 0;
    std::optional<Money> totalAlmacenado;
    QString token;
};
