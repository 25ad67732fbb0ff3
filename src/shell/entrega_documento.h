#pragma once

#include <QString>

namespace db {
class Query;
}

// The document a report format prints. It is handed over as one row of the
// temporary table ZRT_DATOSRB on the update transaction, where the formats'
// views read it; the commit empties the table.
struct DocumentoImpreso {
    enum class Tipo { Orden, Cotizacion };
    Tipo tipo = Tipo::Orden;
    int folio = 0;  // the order's docto_pv_id, or the quote's folio
    QString foldoc; // the folio as shown
};

// Adds the document to the hand-over, on the query's transaction.
void EntregaDocumento(db::Query& q, const DocumentoImpreso& documento);
// Empties the hand-over.
void RetiraDocumentos(db::Query& q);
