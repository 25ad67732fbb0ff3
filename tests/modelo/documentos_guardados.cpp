/*
 * Reads stored orders, the sales they became, and quotes into values that can be compared. Orders
 * and quotes each take two queries, headers first and then lines, with one filter pasted into
 * both. The same code therefore reads every document or a single one by id. Quantities and
 * discounts become integer ten-thousandths and prices become Money, so documents and lines compare
 * exactly with `==`.
 */
#include "documentos_guardados.h"

#include "db/query.h"
#include "shell/sesion.h"

#include <cmath>

namespace {

// The orders, and the sales that orders became (%1 filters both).
const QString kOrdenes = QStringLiteral(
    "select m.docto_pv_id, m.tipo_docto, m.folio, m.estatus, m.cliente_id, coalesce(z.doctos_pv_id_dest, 0),\n"
    "  m.caja_id, coalesce(m.importe_neto, 0), coalesce(m.total_impuestos, 0)\n"
    "from doctos_pv m\n"
    "  left join zrt_doctos_pv z on z.docto_pv_id = m.docto_pv_id\n"
    "where m.tipo_docto = 'O' and %1\n"
    "union all\n"
    "select m.docto_pv_id, m.tipo_docto, m.folio, m.estatus, m.cliente_id, 0, m.caja_id,\n"
    "  coalesce(m.importe_neto, 0), coalesce(m.total_impuestos, 0)\n"
    "from zrt_doctos_pv v\n"
    "  join doctos_pv m on m.docto_pv_id = v.doctos_pv_id_dest\n"
    "where m.tipo_docto <> 'O' and %1");
// Both halves of the union filter on `m`, the order or the sale. Ordering by document, position
// and row id keeps each document's lines in a stable order.
const QString kLineasOrdenes = QStringLiteral(
    "select d.docto_pv_id, d.rol, d.articulo_id, d.unidades, d.precio_unitario, d.precio_unitario_impto,\n"
    "  d.pctje_dscto, d.posicion, d.docto_pv_det_id\n"
    "from doctos_pv_det d\n"
    "  join doctos_pv m on m.docto_pv_id = d.docto_pv_id\n"
    "where m.tipo_docto = 'O' and %1\n"
    "union all\n"
    "select d.docto_pv_id, d.rol, d.articulo_id, d.unidades, d.precio_unitario, d.precio_unitario_impto,\n"
    "  d.pctje_dscto, d.posicion, d.docto_pv_det_id\n"
    "from zrt_doctos_pv v\n"
    "  join doctos_pv m on m.docto_pv_id = v.doctos_pv_id_dest\n"
    "  join doctos_pv_det d on d.docto_pv_id = m.docto_pv_id\n"
    "where m.tipo_docto <> 'O' and %1\n"
    "order by 1, 8, 9");
const QString kTodasLasOrdenes = QStringLiteral("1 = 1");
// This filter matches the order half and the sale half alike, so the id may name either an order
// or a sale.
const QString kUnaOrden = QStringLiteral("m.docto_pv_id = :id");

// A missing status reads as 'A'.
const QString kCotizaciones = QStringLiteral(
    "select folio, coalesce(estatus, 'A'), cliente_id, coalesce(total, 0) from zrt_ov_cotiza where %1");
const QString kLineasCotizaciones = QStringLiteral(
    "select folio, rol, articulo_id, cantidad, precio, descuento, iva from zrt_ov_cotiza_det where %1\n"
    "order by folio, partida");
const QString kTodasLasCotizaciones = QStringLiteral("1 = 1");
const QString kUnaCotizacion = QStringLiteral("folio = :id");

qint64 diezmilesimos(double valor)
{
    // Example: 1.5 gives 15000. llround rounds halves away from zero, so floating-point noise
    // below half a ten-thousandth is absorbed.
    return std::llround(valor * 10000.0);
}

double numero(const db::Query& q, int columna)
{
    // A null number reads as zero, and a null amount below reads as an empty Money.
    return q.isNull(columna) ? 0 : q.toDouble(columna);
}

Money dinero(const db::Query& q, int columna)
{
    return q.isNull(columna) ? Money{} : q.toMoney(columna);
}

std::map<int, DocumentoGuardado> leeOrdenes(Sesion& sesion, const QString& filtro, const QVariantHash& parametros,
                                            bool conImpuesto)
{
    std::map<int, DocumentoGuardado> r;
    auto q = sesion.creaQuery(true);
    q->setTrimText(true);
    q->exec(kOrdenes.arg(filtro), parametros);
    while (q->next()) {
        // Each header fills the map entry under its document id; the lines query then attaches to
        // that entry.
        DocumentoGuardado& d = r[q->toInt(0)];
        d.tipo = q->string(1);
        d.folio = q->string(2);
        d.estatus = q->string(3);
        d.cliente = q->toInt(4);
        // The sale half of the union yields 0 here.
        d.venta = q->toInt(5);
        d.caja = q->isNull(6) ? 0 : q->toInt(6);
        // With tax, the total is the stored net amount plus the taxes.
        d.total = dinero(*q, 7) + (conImpuesto ? dinero(*q, 8) : Money{});
    }
    q->exec(kLineasOrdenes.arg(filtro), parametros);
    while (q->next()) {
        const auto documento = r.find(q->toInt(0));
        if (documento == r.end())
            continue; // written after the headers were read
        documento->second.lineas.push_back({q->string(1), q->toInt(2), diezmilesimos(numero(*q, 3)),
                                            dinero(*q, conImpuesto ? 5 : 4), diezmilesimos(numero(*q, 6))});
    }
    return r;
}

std::map<int, DocumentoGuardado> leeCotizaciones(Sesion& sesion, const QString& filtro, const QVariantHash& parametros,
                                                 bool conImpuesto)
{
    std::map<int, DocumentoGuardado> r;
    auto q = sesion.creaQuery(true);
    q->setTrimText(true);
    q->exec(kCotizaciones.arg(filtro), parametros);
    while (q->next()) {
        // Quotes are keyed by folio, and the same number becomes their text folio.
        DocumentoGuardado& d = r[q->toInt(0)];
        d.tipo = QStringLiteral("C");
        d.folio = QString::number(q->toInt(0));
        d.estatus = q->string(1);
        d.cliente = q->toInt(2);
        d.total = dinero(*q, 3);
    }
    q->exec(kLineasCotizaciones.arg(filtro), parametros);
    while (q->next()) {
        const auto documento = r.find(q->toInt(0));
        if (documento == r.end())
            continue;
        // The price is kept without tax with a decimal more than money; the
        // window shows it with tax as the load computes it.
        const double precio = numero(*q, 4);
        // Example: a price of 100.0 and 0.16 in the tax column give a factor of 1.16, so 116.00
        // with tax.
        const double factor = 1.0 + numero(*q, 6);
        documento->second.lineas.push_back({q->string(1), q->toInt(2), diezmilesimos(numero(*q, 3)),
                                            Money::fromDouble(conImpuesto ? precio * factor : precio),
                                            diezmilesimos(numero(*q, 5))});
    }
    return r;
}

template <typename Mapa>
std::optional<DocumentoGuardado> unico(const Mapa& mapa)
{
    // The single-id filters key the map by that same id, so it holds at most one entry.
    if (mapa.empty())
        return std::nullopt;
    return mapa.begin()->second;
}

} // namespace

bool DocumentoGuardado::operator==(const DocumentoGuardado& o) const
{
    return tipo == o.tipo && folio == o.folio && estatus == o.estatus && cliente == o.cliente && venta == o.venta
           && total == o.total && lineas == o.lineas;
}

std::vector<LineaGuardada> DocumentoGuardado::partidas() const
{
    std::vector<LineaGuardada> r;
    for (const LineaGuardada& l : lineas)
        if (l.rol == QLatin1String("N") || l.rol == QLatin1String("J"))
            r.push_back(l);
    return r;
}

DocumentosGuardados DocumentosGuardados::lee(Sesion& sesion, bool conImpuesto)
{
    DocumentosGuardados r;
    // Empty parameters, since the filters used here match every row.
    r.ordenes = leeOrdenes(sesion, kTodasLasOrdenes, {}, conImpuesto);
    r.cotizaciones = leeCotizaciones(sesion, kTodasLasCotizaciones, {}, conImpuesto);
    return r;
}

std::optional<DocumentoGuardado> DocumentosGuardados::orden(Sesion& sesion, int id, bool conImpuesto)
{
    return unico(leeOrdenes(sesion, kUnaOrden, {{QStringLiteral("id"), id}}, conImpuesto));
}

std::optional<DocumentoGuardado> DocumentosGuardados::cotizacion(Sesion& sesion, int folio, bool conImpuesto)
{
    return unico(leeCotizaciones(sesion, kUnaCotizacion, {{QStringLiteral("id"), folio}}, conImpuesto));
}
