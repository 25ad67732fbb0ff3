/*
 * Reads the sales orders into the shared table by one of two paths, chosen by a setting read when
 * the list is shown. muestra stores the "mostrar OV" setting before the base loads the period.
 * leeDocumentos then reads either the procedure zrt_lee_ov, for orders together with the sales
 * they became, or a direct query of type 'O' documents. The list filter checks each row's status
 * against the chosen letter, so a status change takes effect on refresh without a reload.
 */
#include "lists/lista_ordenes.h"

#include "db/query.h"
#include "comun/texto.h"
#include "money/money.h"
#include "shell/registro.h"
#include "shell/sesion.h"

ListaOrdenes::ListaOrdenes(Sesion& sesion)
    : ListaDocumentos(sesion)
{
}

void ListaOrdenes::muestra()
{
    // Read again on each show; the next reload picks its reading path from it.
    m_mostrarOV = m_sesion.registro().leeSN(QStringLiteral("mostrar OV"));
    ListaDocumentos::muestra();
}

QString ListaOrdenes::textoEstatus(const QString& letra) const
{
    if (letra == QLatin1String("P"))
        return QStringLiteral("Pendiente");
    if (letra == QLatin1String("A"))
        return QStringLiteral("Normal");
    if (letra == QLatin1String("N"))
        return QStringLiteral("Surtido");
    if (letra == QLatin1String("C"))
        return QStringLiteral("Cancelada");
    return QString();
}

QString ListaOrdenes::textoTipo(const QString& letra) const
{
    if (letra == QLatin1String("O"))
        return QStringLiteral("Orden de Venta");
    if (letra == QLatin1String("C"))
        return QStringLiteral("Cotización");
    return QString();
}

void ListaOrdenes::leeDocumentos()
{
    if (m_mostrarOV)
        leeOrdenesYVentas();
    else
        leeOrdenes();
}

void ListaOrdenes::leeOrdenesYVentas()
{
    // The procedure lists nothing without bounds: "all months" asks for
    // every date instead.
    const auto limites = periodo().limites();
    const QDate inicio = limites ? limites->first : QDate(1900, 1, 1);
    const QDate fin = limites ? limites->second : QDate(9999, 12, 31);
    auto q = m_sesion.creaQuery(true);
    // The status passed is always 'P', whatever status is chosen; the list filter then applies the
    // chosen letter to the rows returned.
    q->exec(QStringLiteral("select * from zrt_lee_ov(:FECHAINI,:FECHAFIN,:EST)"),
            {{QStringLiteral("FECHAINI"), inicio}, {QStringLiteral("FECHAFIN"), fin}, {QStringLiteral("EST"), QStringLiteral("P")}});
    // Columns are located by name, since the procedure's result is read with select *.
    const int id = q->fieldIndex(QStringLiteral("DOCTO_PV_ID_OV"));
    const int folio = q->fieldIndex(QStringLiteral("FOLIO"));
    const int fecha = q->fieldIndex(QStringLiteral("FECHA"));
    const int nombre = q->fieldIndex(QStringLiteral("NOMBRE"));
    const int importe = q->fieldIndex(QStringLiteral("IMPORTE"));
    const int descripcion = q->fieldIndex(QStringLiteral("DESCRIPCION"));
    const int estatus = q->fieldIndex(QStringLiteral("ESTATUS"));
    const int tipo = q->fieldIndex(QStringLiteral("TIPO_DOCTO"));
    const int referencia = q->fieldIndex(QStringLiteral("REFERENCIA"));
    while (q->next()) {
        // The amount arrives as a double and becomes Money through Money::fromDouble; the id comes
        // from DOCTO_PV_ID_OV.
        agrega({q->toInt(id), QuitaCeros(q->string(folio)), q->date(fecha), q->string(nombre),
                QVariant::fromValue(Money::fromDouble(q->toDouble(importe))), q->string(descripcion),
                q->string(estatus), q->string(tipo), q->string(referencia)});
    }
}

void ListaOrdenes::leeOrdenes()
{
    // The amount is net plus taxes, the type is the constant 'O', and persona fills the reference
    // field.
    QString sql = QStringLiteral("SELECT m.docto_pv_id, m.folio, m.fecha, c.nombre, m.importe_neto+m.total_impuestos as importe_neto, \n"
                                 "       m.descripcion, m.estatus, 'O', m.persona\n"
                                 "FROM doctos_pv m\n"
                                 "  JOIN clientes c on m.cliente_id=c.cliente_id\n"
                                 "WHERE m.tipo_docto='O'\n");
    QVariantHash parametros;
    if (const auto limites = periodo().limites()) {
        // The conditions follow a fixed WHERE, so each one starts with AND.
        sql += QStringLiteral("  AND m.fecha between :fecha1 and :fecha2\n");
        parametros.insert(QStringLiteral("fecha1"), limites->first);
        parametros.insert(QStringLiteral("fecha2"), limites->second);
    }
    if (cEstatus() != 'T') {
        sql += QStringLiteral("AND m.estatus=:estatus\n");
        parametros.insert(QStringLiteral("estatus"), QString(QLatin1Char(cEstatus())));
    }
    sql += QStringLiteral("ORDER BY m.fecha,m.folio");
    auto q = m_sesion.creaQuery(true);
    q->exec(sql, parametros);
    while (q->next()) {
        // Fields are read by position, matching the Campo order.
        agrega({q->toInt(0), QuitaCeros(q->string(1)), q->date(2), q->string(3), QVariant::fromValue(q->toMoney(4)),
                q->string(5), q->string(6), q->string(7), q->string(8)});
    }
}

bool ListaOrdenes::pasaFiltroLista(int registro) const
{
    // 'T' keeps every row. Otherwise the row's status text must equal the single letter; for
    // example, 'P' keeps only rows whose status is "P".
    return cEstatus() == 'T' || mOyC().textoRegistro(registro, Estatus) == QString(QLatin1Char(cEstatus()));
}
