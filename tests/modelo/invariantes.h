#pragma once

#include "catalogo_modelo.h"
#include "documentos_guardados.h"
#include "estacion.h"
#include "paso.h"

#include <QString>

#include <optional>
#include <set>

class Sesion;

// The invariants of the documents, checked after every step against what
// is committed (read on a connection of its own):
// - the window shows what is stored: a stored document it shows untouched
//   has the stored lines, discounts and total, and its folio is the one
//   stored under its id;
// - F1 on lines it already evaluated changes nothing;
// - no order or quote is changed but the one the workstation saved, and a
//   stored document saved again unchanged stores the same rows;
// - folios are unique, every new document is an order or a quote;
// - a sale (or an order that became one) never changes, nor becomes an order;
// - a served quote stays served, and is turned into an order at most once;
// - a kit stored keeps its components.
class Invariantes {
public:
    Invariantes(Sesion& lectura, bool conImpuesto, const CatalogoModelo& catalogo);

    // After a step of the workstation whose window was `antes`. `todo` also
    // compares every stored document (after the steps that write).
    std::optional<QString> revisa(const Paso& paso, const VistaEstacion& antes, const VistaEstacion& despues, bool todo);

private:
    std::optional<QString> revisaVentana(const Paso& paso, const VistaEstacion& antes, const VistaEstacion& despues);
    std::optional<QString> revisaGuardados(const Paso& paso, const VistaEstacion& antes);
    std::optional<QString> revisaOrdenes(const Paso& paso, const VistaEstacion& antes, const DocumentosGuardados& ahora);
    std::optional<QString> revisaCotizaciones(const Paso& paso, const VistaEstacion& antes,
                                              const DocumentosGuardados& ahora);
    std::optional<QString> revisaJuegos(const QString& documento, const DocumentoGuardado& d) const;

    Sesion& m_lectura;
    bool m_conImpuesto;
    const CatalogoModelo& m_catalogo;
    DocumentosGuardados m_documentos;
    std::set<int> m_convertidas; // quotes an order was made from
};

// Lines as text, for the messages: "articulo x cantidad a precio -descuento%".
QString textoLineas(const std::vector<LineaGuardada>& lineas);
