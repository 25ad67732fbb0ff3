/*
 * Looks a document up by the token its capture saved it under. Quotes are found in zrt_ov_cotiza,
 * orders through the shadow row in zrt_doctos_pv joined to doctos_pv, and either way the same
 * DocumentoGuardado is filled.
 */
#include "capture/guardado_por_token.h"

#include "capture/folio_orden.h"
#include "db/query.h"
#include "shell/sesion.h"

std::optional<DocumentoGuardado> GuardadoPorToken(Sesion& sesion, bool cotizacion, const QString& token,
                                                  bool precioConImpuesto)
{
    // An empty token matches nothing, so no statement runs.
    if (token.isEmpty())
        return std::nullopt;
    auto q = sesion.creaQuery(true);
    DocumentoGuardado d;
    if (cotizacion) {
        q->exec(QStringLiteral("select folio, fecha, total from zrt_ov_cotiza where token_captura = :token"),
                {{QStringLiteral("token"), token}});
        if (!q->next())
            return std::nullopt;
        d.id = q->toInt(0);
        d.folio = d.folioAlmacenado = QString::number(d.id);
        d.fecha = QDateTime(q->date(1), QTime(0, 0));
        d.total = q->isNull(2) ? Money{} : q->toMoney(2);
        return d;
    }
    q->exec(QStringLiteral("select m.docto_pv_id, m.folio, m.fecha, m.hora, m.importe_neto, m.total_impuestos\n"
                           "from zrt_doctos_pv o join doctos_pv m on m.docto_pv_id = o.docto_pv_id\n"
                           "where o.token_captura = :token"),
            {{QStringLiteral("token"), token}});
    if (!q->next())
        return std::nullopt;
    d.id = q->toInt(0);
    // The stored folio is parsed and rebuilt, so both the shown form (A7) and the 9-character form
    // come from one value.
    const FolioOrden folio = FolioDeTexto(q->string(1));
    d.folio = folio.mostrado();
    d.folioAlmacenado = folio.almacenado();
    d.fecha = QDateTime(q->date(2), q->isNull(3) ? QTime(0, 0) : q->time(3));
    d.total = q->isNull(4) ? Money{} : q->toMoney(4);
    // Tax is added only when prices include it, matching what the lists show.
    if (precioConImpuesto && !q->isNull(5))
        d.total += q->toMoney(5);
    return d;
}
