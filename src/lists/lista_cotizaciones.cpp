/*
 * Reads the quotes into the shared document table and names their status and type letters.
 * leeDocumentos builds one SQL query over the quotes joined to their customers. It adds the period
 * and status conditions only when they apply, then adds one row per result in the table's field
 * order. Every row gets id 0 and type 'C'.
 */
#include "lists/lista_cotizaciones.h"

#include "db/query.h"
#include "comun/texto.h"
#include "money/money.h"
#include "shell/sesion.h"

ListaCotizaciones::ListaCotizaciones(Sesion& sesion)
    : ListaDocumentos(sesion)
{
}

QString ListaCotizaciones::textoEstatus(const QString& letra) const
{
    if (letra == QLatin1String("P"))
        return QStringLiteral("Pendiente");
    if (letra == QLatin1String("A"))
        return QStringLiteral("Normal");
    if (letra == QLatin1String("S"))
        return QStringLiteral("Surtido");
    return QString();
}

QString ListaCotizaciones::textoTipo(const QString& letra) const
{
    if (letra == QLatin1String("O"))
        return QStringLiteral("O. Venta");
    if (letra == QLatin1String("C"))
        return QStringLiteral("Cotización");
    return QString();
}

void ListaCotizaciones::leeDocumentos()
{
    QString sql = QStringLiteral("SELECT 0,m.folio, m.fecha, c.nombre, m.total, u_modifica,\n"
                                 "  m.observaciones, m.estatus,'C',m.observaciones\n"
                                 "FROM zrt_ov_cotiza m\n"
                                 "  JOIN clientes c on m.cliente_id=c.cliente_id\n");
    QVariantHash parametros;
    bool conWhere = false;
    // Joins the conditions: the first opens with "where", each later one with " and ". With a
    // period and status 'P', the query gets "where m.fecha between ..." and then " and
    // m.estatus=:estatus".
    const auto AgregaCondicion = [&](const QString& condicion) {
        sql += (conWhere ? QStringLiteral(" and ") : QStringLiteral("where ")) + condicion + QLatin1Char('\n');
        conWhere = true;
    };
    // Without period bounds no date condition is added, so every date is listed.
    if (const auto limites = periodo().limites()) {
        AgregaCondicion(QStringLiteral("m.fecha between :fecha1 and :fecha2"));
        parametros.insert(QStringLiteral("fecha1"), limites->first);
        parametros.insert(QStringLiteral("fecha2"), limites->second);
    }
    // 'T' lists every status, so only the other letters become a condition.
    if (cEstatus() != 'T') {
        AgregaCondicion(QStringLiteral("  m.estatus=:estatus"));
        parametros.insert(QStringLiteral("estatus"), QString(QLatin1Char(cEstatus())));
    }
    sql += QStringLiteral("ORDER BY m.fecha,m.folio");
    auto q = m_sesion.creaQuery(true);
    q->exec(sql, parametros);
    while (q->next()) {
        // Fields are read by position into the Campo order: id 0, the folio through QuitaCeros, a
        // null total as an empty Money, the constant 'C' as type, and the observations again as
        // reference.
        agrega({0, QuitaCeros(q->string(1)), q->date(2), q->string(3),
                QVariant::fromValue(q->isNull(4) ? Money{} : q->toMoney(4)), q->string(6), q->string(7), q->string(8),
                q->string(9)});
    }
}

// Quotes and orders are not mixed in this list: every row is a quote, and
// the status is already chosen by the query.
bool ListaCotizaciones::pasaFiltroLista(int) const
{
    return true;
}
