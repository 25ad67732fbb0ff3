/*
 * Fills and empties the ZRT_DATOSRB hand-over on the caller's query and transaction. Each document
 * becomes one row typed "COT" for quotes or "OVTA" for orders, with the folio both as numeric text
 * and as shown.
 */
#include "shell/entrega_documento.h"

#include "db/query.h"

void EntregaDocumento(db::Query& q, const DocumentoImpreso& documento)
{
    q.exec(QStringLiteral("Insert INTO Zrt_DatosRB\n"
                          "(tipo, folio, foldoc) VALUES (:tipo,:Folio,:foldoc)"),
           {{QStringLiteral("tipo"),
             documento.tipo == DocumentoImpreso::Tipo::Cotizacion ? QStringLiteral("COT") : QStringLiteral("OVTA")},
            {QStringLiteral("Folio"), QString::number(documento.folio)},
            {QStringLiteral("foldoc"), documento.foldoc}});
}

void RetiraDocumentos(db::Query& q)
{
    q.exec(QStringLiteral("DELETE FROM Zrt_DatosRB"));
}
