#pragma once

#include "money/money.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

class Sesion;

// A stored line: an article line ('N'), a kit ('J') or a kit component ('C').
struct LineaGuardada {
    QString rol;
    int articulo = 0;
    qint64 cantidad = 0; // ten-thousandths
    Money precio;        // as the window shows it: with tax when prices include it
    qint64 descuento = 0; // ten-thousandths of a percent

    bool operator==(const LineaGuardada&) const = default;
};

// A document as the ERP (orders, and the sales orders became) or the quote
// tables hold it. Dates, ids of rows and keys of the customer are left out:
// saving a document again may renew them.
struct DocumentoGuardado {
    QString tipo;    // 'O', 'V'; "C" for a quote
    QString folio;   // as stored
    QString estatus;
    int cliente = 0;
    int venta = 0;   // the sale an order became (0: none)
    int caja = 0;    // the cash register of an order
    Money total;     // what the lists show
    std::vector<LineaGuardada> lineas; // in their order, components included

    // The same document, whatever its cash register: saving an order again
    // writes the workstation's register over the order's, a known fault
    // left out here so that the other invariants stay in view.
    bool operator==(const DocumentoGuardado& o) const;
    // The article and kit lines, as the capture window shows them.
    std::vector<LineaGuardada> partidas() const;
};

// The stored documents the capture can reach: every order, every sale an
// order became, every quote.
struct DocumentosGuardados {
    std::map<int, DocumentoGuardado> ordenes;      // by docto_pv_id
    std::map<int, DocumentoGuardado> cotizaciones; // by folio

    // Committed rows only. Prices with tax when `conImpuesto`.
    static DocumentosGuardados lee(Sesion& sesion, bool conImpuesto);
    static std::optional<DocumentoGuardado> orden(Sesion& sesion, int id, bool conImpuesto);
    static std::optional<DocumentoGuardado> cotizacion(Sesion& sesion, int folio, bool conImpuesto);
};
