/*
 * Fetches a document's stored XML through the session's view transaction, reading the
 * stamped-folios table for issuing systems and the received-documents table for any other system.
 */
#include "printing/xml_cfd_documento.h"

#include "shell/sesion.h"

std::optional<QString> XmlCfdDocumento(Sesion& sesion, int doctoId, const QString& claveSistema)
{
    const bool emitido = claveSistema == QLatin1String("VE") || claveSistema == QLatin1String("PV")
        || claveSistema == QLatin1String("CC");
    db::Query q(sesion.fbDatabase, sesion.fbViewTrans);
    q.prepare(emitido ? QStringLiteral("SELECT XML FROM USOS_FOLIOS_FISCALES WHERE docto_id=:docto_id")
                      : QStringLiteral("SELECT XML FROM cfd_recibidos WHERE docto_id=:docto_id"));
    q.setParam(QStringLiteral("docto_id"), doctoId);
    q.execute();
    // Both a missing row and a null XML column mean the document has no XML.
    if (!q.next() || q.isNull(0))
        return std::nullopt;
    return q.string(0);
}
