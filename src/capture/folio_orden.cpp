/*
 * Builds, parses and allocates order folios. ObtenFolio reads the register's series and counter,
 * advances the counter in the caller's transaction only when reserving, then probes doctos_pv with
 * the stored form until it finds a folio no order uses.
 */
#include "capture/folio_orden.h"

#include "db/query.h"

namespace {
constexpr int kLargoFolio = 9;
}

QString FolioOrden::almacenado() const
{
    const QString numeroTexto = QString::number(numero);
    // Series A and number 123 give A + 00000 + 123 = A00000123. When series and number already
    // fill 9 characters no zeros are added, and the text may be longer.
    return serie + QString(qMax(0, kLargoFolio - int(serie.size()) - int(numeroTexto.size())), QLatin1Char('0'))
           + numeroTexto;
}

FolioOrden ObtenFolio(db::Attachment& empresa, db::Transaction& transaccion, int cajaId, bool reservar)
{
    db::Query q(empresa, transaccion);
    q.setTrimText(true);
    q.exec(QStringLiteral("select serie, consecutivo from folios_cajas\n"
                          "where caja_id = :id and tipo_docto = 'O'"),
           {{QStringLiteral("id"), cajaId}});
    FolioOrden folio;
    // Without a row for the register, the folio starts with an empty series and number 0.
    if (q.next()) {
        folio.serie = q.string(0);
        folio.numero = q.toInt(1);
    }
    q.close();
    if (reservar)
        q.exec(QStringLiteral("update folios_cajas\n"
                              "set consecutivo=consecutivo+1\n"
                              "where caja_id=:id and tipo_docto='O'"),
               {{QStringLiteral("id"), cajaId}});
    q.prepare(QStringLiteral("select 1 from doctos_pv where tipo_docto = 'O' and folio = :folio"));
    for (;;) {
        q.setParam(QStringLiteral("folio"), folio.almacenado());
        q.execute();
        const bool tomado = q.next();
        q.close();
        if (!tomado)
            return folio;
        ++folio.numero;
    }
}

FolioOrden FolioDeTexto(const QString& texto)
{
    const QString t = texto.trimmed().toUpper();
    FolioOrden f;
    int i = 0;
    while (i < t.size() && t[i] >= QLatin1Char('A') && t[i] <= QLatin1Char('Z'))
        ++i;
    f.serie = t.left(i);
    f.numero = t.mid(i).toInt();
    return f;
}
