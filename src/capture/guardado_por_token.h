#pragma once

#include "money/money.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Sesion;

// A document found stored under the token of its capture.
struct DocumentoGuardado {
    int id = 0;           // the order's docto_pv_id, or the quote's folio
    QString folio;        // as shown (A7; the quote's number)
    QString folioAlmacenado;
    QDateTime fecha;
    Money total;          // as the lists show it (with tax when prices include it)
};

// The order (or quote) that a capture saved with this token, if it did: a
// save whose answer was lost, or a journal of a document saved meanwhile.
// Throws db::Error.
std::optional<DocumentoGuardado> GuardadoPorToken(Sesion& sesion, bool cotizacion, const QString& token,
                                                  bool precioConImpuesto);
