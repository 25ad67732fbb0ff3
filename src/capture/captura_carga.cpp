// Reopening a saved order: its header and lines read back from the ERP's
// tables and the shadow rows; moving to the previous or next document of
// the list (orders or quotes).
#include "capture/captura.h"

#include "capture/componentes_juego.h"
#include "capture/estado_ofertas.h"
#include "capture/folio_orden.h"
#include "capture/lectura_articulo.h"
#include "comun/mensaje.h"
#include "db/query.h"
#include "shell/esquema.h"
#include "shell/sesion.h"

namespace {

// %1 becomes the branch column or a typed null, so the query runs with or without that column. The
// left joins leave a missing cashier, till, warehouse, order extension or salesperson as nulls.
const QString kEncabezado = QStringLiteral(
    "select m.clave_cliente, c.cliente_id, o.cond_pago_id, m.fecha, m.hora, m.docto_pv_id, m.persona, c.nombre,\n"
    "  m.vendedor_id, cj.nombre as cajero, cs.nombre as caja, al.nombre as almacen, al.ALMACEN_ID,\n"
    "  m.unid_comprom, %1 as Sucursal_ID, v.nombre as vendedor, m.importe_neto, m.total_impuestos\n"
    "from doctos_pv m\n"
    "  join clientes c on c.cliente_id = m.cliente_id\n"
    "  left join cajeros cj on cj.cajero_id = m.cajero_id\n"
    "  left join cajas cs on cs.caja_id = m.caja_id\n"
    "  left join ALMACENES al on al.almacen_id = m.almacen_id\n"
    "  left join ZRT_DOCTOS_PV o on o.docto_pv_id = m.docto_pv_id\n"
    "  left join vendedores v on v.vendedor_id = m.vendedor_id\n"
    "where m.docto_pv_id = :id");

// CargaOrden reads these columns by index: 13 is the line's role, and the offer columns from 16 on
// go to estado_ofertas::Lectura. The tax column sums the article's tax percents of internal types
// V and P.
const QString kLineas = QStringLiteral(
    "select d.ARTICULO_ID, d.CLAVE_ARTICULO, a.NOMBRE, a.UNIDAD_VENTA, d.UNIDADES, p1.precio, p2.precio,\n"
    "  (SELECT SUM(i.pctje_impuesto)\n"
    "     FROM impuestos_articulos ia\n"
    "       JOIN impuestos i on i.impuesto_id = ia.impuesto_id\n"
    "       JOIN tipos_impuestos t on t.tipo_impto_id = i.tipo_impto_id\n"
    "     WHERE ia.articulo_id = d.articulo_id AND t.id_interno IN ('V', 'P')),\n"
    "  d.pctje_dscto, d.pctje_comis, d.notas, d.PRECIO_UNITARIO_IMPTO, d.Precio_unitario, d.rol,\n"
    "  a.es_almacenable, z.Desc_Editado, d.posicion, z.OFERTA_ID, z.OFERTA_TIPO, z.TIPO_DSCTO,\n"
    "  z.DESCUENTO_ORIGINAL, z.PRECIO_ORIGINAL, z.PARTIDA_ORIGEN\n"
    "from doctos_pv_det d\n"
    "  join articulos a on a.articulo_id = d.articulo_id\n"
    "  left join precios_articulos p1 on p1.articulo_id = d.articulo_id and p1.precio_empresa_id = :p1\n"
    "  left join precios_articulos p2 on p2.articulo_id = d.articulo_id and p2.precio_empresa_id = :P2\n"
    "  left join ZRT_DOCTOS_PV_DET z on z.ZRT_DOCTO_PV_DET_ID = d.docto_pv_det_id\n"
    "where d.docto_pv_id = :DOCID\n"
    "order by d.posicion, d.docto_pv_det_id");

double opcional(const db::Query& q, int columna)
{
    // A null column reads as 0.
    return q.isNull(columna) ? 0 : q.toDouble(columna);
}

} // namespace

bool Captura::CargaOrden(int id, const QString& folioTexto)
{
    // A folio text of one character or less leaves the header's folio as it was.
    if (folioTexto.trimmed().size() > 1) {
        const FolioOrden folio = FolioDeTexto(folioTexto);
        m_enc.vFolio = folio.mostrado();
        m_enc.FolioFact = folio.almacenado();
    }
    Editando = true;
    m_detalle.reemplaza({});
    // Built after the lines are cleared, so every return below, failures included, recomputes
    // totals, moves to row 0 and clears Editando.
    const FinCarga fin{*this, false};

    auto q = m_sesion.creaQuery(true);
    // Some ERP versions have no branch column in the header.
    const bool conSucursal = ExisteCampo(m_sesion, QStringLiteral("DOCTOS_PV"), QStringLiteral("SUCURSAL_ID"));
    q->exec(kEncabezado.arg(conSucursal ? QStringLiteral("m.Sucursal_ID") : QStringLiteral("cast(null as integer)")),
            {{QStringLiteral("id"), id}});
    // An unknown id warns, starts a new document and reports failure.
    if (!q->next()) {
        Mensaje(QStringLiteral("No se encontró el folio ") + m_enc.FolioFact, kAvisoSistema);
        NuevoDocumento(false);
        return false;
    }
    const int cliente = q->toInt(QStringLiteral("cliente_id"));
    m_enc.CveCte = cliente;
    // The document is marked as stored before AsignaCliente, so its overdue-credit check, which
    // runs only for new documents, is skipped.
    m_contexto.NuevoD = false;
    // A rejected customer ends the load with false; the guard above still runs.
    if (!AsignaCliente())
        return false;
    if (m_contexto.CteID > 0)
        m_enc.CveCteStr = q->string(QStringLiteral("clave_cliente"));
    // A missing hour reads as midnight.
    m_enc.FechaFact = QDateTime(q->date(QStringLiteral("fecha")), q->isNull(QStringLiteral("hora")) ? QTime(0, 0) : q->time(QStringLiteral("hora")));
    m_enc.FolioInt = q->toInt(QStringLiteral("docto_pv_id"));
    m_enc.Obs = q->string(QStringLiteral("persona"));
    m_enc.NombreCte = q->string(QStringLiteral("nombre"));
    const int vendedor = q->isNull(QStringLiteral("vendedor_id")) ? 0 : q->toInt(QStringLiteral("vendedor_id"));
    m_contexto.EsOV = true;
    Consulta = true;
    m_contexto.vCajero = q->string(QStringLiteral("cajero"));
    m_contexto.vCaja = q->string(QStringLiteral("caja"));
    m_contexto.vAlmacen = q->string(QStringLiteral("almacen"));
    m_contexto.IDAlmacen = q->isNull(QStringLiteral("ALMACEN_ID")) ? 0 : q->toInt(QStringLiteral("ALMACEN_ID"));
    // Whether the stored document committed its units. Together with CompromUnid, this decides
    // whether line quantities are added back to the available stock.
    const bool comprometio = q->string(QStringLiteral("unid_comprom")) == QLatin1String("S");
    if (!q->isNull(QStringLiteral("Sucursal_ID")))
        m_contexto.suc_id = q->toInt(QStringLiteral("Sucursal_ID"));
    const QString nombreVendedor = q->string(QStringLiteral("vendedor"));
    const QVariant plazo = q->value(QStringLiteral("cond_pago_id"));
    const Money neto = q->isNull(QStringLiteral("importe_neto")) ? Money{} : q->toMoney(QStringLiteral("importe_neto"));
    const Money impuestos =
        q->isNull(QStringLiteral("total_impuestos")) ? Money{} : q->toMoney(QStringLiteral("total_impuestos"));
    // Every header value is read before closing, because the same query runs the lines next.
    q->close();
    m_enc.VendID = vendedor;
    m_enc.NombreVend = vendedor > 0 ? nombreVendedor : QString();
    // A null condition leaves the payment condition that AsignaCliente set.
    if (!plazo.isNull())
        cambiaPlazo(plazo.toInt());

    q->exec(kLineas, {{QStringLiteral("p1"), m_contexto.Precio1},
                      {QStringLiteral("P2"), m_contexto.Precio2},
                      {QStringLiteral("DOCID"), m_enc.FolioInt}});
    std::vector<LineaDetalle> lineas;
    estado_ofertas::Lectura origenes;
    // Lines are renumbered from 1 in load order, and kit components already loaded are dropped.
    m_enc.Partida = 0;
    m_componentes->vacia();
    while (q->next()) {
        const QString rol = q->string(13);
        // Only roles "J" and "N" become lines.
        if (rol != QLatin1String("J") && rol != QLatin1String("N"))
            continue;
        LineaDetalle l;
        l.ID = q->toInt(0);
        l.Clave = q->string(1);
        l.Articulo = q->string(2);
        l.Unidad = q->string(3);
        l.Cantidad = opcional(*q, 4);
        l.Precio1 = q->isNull(5) ? Money{} : q->toMoney(5);
        l.Precio2 = q->isNull(6) ? Money{} : q->toMoney(6);
        l.IVA = Redondea4(opcional(*q, 7) / 100.0);
        l.Descuento = opcional(*q, 8);
        l.Comision = opcional(*q, 9);
        l.Nota = q->string(10);
        const Money conImpuesto = q->isNull(11) ? Money{} : q->toMoney(11);
        const Money sinImpuesto = q->isNull(12) ? Money{} : q->toMoney(12);
        // The editable price follows the tax mode. ImpNeto always keeps the taxed price and
        // Subtotal the untaxed one.
        l.PrecioEdit = m_contexto.PrecIVA ? conImpuesto : sinImpuesto;
        l.ImpNeto = conImpuesto;
        l.Subtotal = sinImpuesto;
        l.ImpNeto2 = l.PrecioEdit;
        l.ES_ALMAC = q->string(14);
        l.Desc_Modificado = q->string(15) == QLatin1String("S");
        l.Partida = ++m_enc.Partida;
        // A "J" line is flagged as a kit only when NoAlmac is set.
        l.ES_JGO = rol == QLatin1String("J") && m_ajustes.NoAlmac ? QStringLiteral("S") : QStringLiteral("N");
        origenes.lee(*q, 16, l);
        lineas.push_back(l);
    }
    q->close();
    origenes.enlaza(lineas);
    completaLineasCargadas(lineas, m_ajustes.CompromUnid || comprometio);
    m_detalle.reemplaza(std::move(lineas));
    if (m_enc.VendID > 0)
        asignaVendedor(m_enc.VendID, m_enc.NombreVend);
    refrescaComisiones();
    // In tax-inclusive mode, the stored total adds the taxes to the net amount.
    documentoAlmacenado(m_contexto.PrecIVA ? neto + impuestos : neto);
    return true;
}

// Ends a load: totals, cursor on the first row, Editando cleared, setModoEdicion called only when
// edicion tests true, and the header refreshed.
Captura::FinCarga::~FinCarga()
{
    c.CalculaTotales();
    c.m_detalle.irA(0);
    c.Editando = false;
    if (edicion)
        c.setModoEdicion(*edicion);
    Q_EMIT c.encabezadoCambiado();
}

// Units the saved document holds committed count as available to it.
void Captura::completaLineasCargadas(std::vector<LineaDetalle>& lineas, bool sumaComprometidas)
{
    // Article data use the document's price lists, but stock comes from m_contexto.AlmID, not from
    // the warehouse the load read.
    for (LineaDetalle& l : lineas) {
        const DatosArticulo a = m_lectura->articulo(l.ID, m_contexto.Precio1, m_contexto.Precio2, m_contexto.PrecioLista);
        // Uses the same fixed negative raw value as agrega when there is no minimum price. In
        // tax-inclusive mode the minimum carries the line's tax factor.
        l.PMinimo = !a.precioMinimo ? Money::fromRaw(-10000)
                                    : (m_contexto.PrecIVA ? *a.precioMinimo * l.factorImpuesto() : *a.precioMinimo);
        l.Excepcion = a.excepcion;
        const Existencias e = m_lectura->existencias(l.ID, m_contexto.AlmID);
        l.Existencia = e.actual;
        // With committed units, 5 available and a line of 3 give 8.
        l.Disponible = e.disponibles + (sumaComprometidas ? l.Cantidad : 0);
        if (l.ES_JGO == QLatin1String("S"))
            m_componentes->carga(l.ID);
    }
}

void Captura::navega(int desplazamiento)
{
    // Runs only outside edit mode and with a list navigator set.
    if (m_edicion || !m_contexto.navegaLista)
        return;
    Editando = false;
    const std::optional<FilaLista> fila = m_contexto.navegaLista(desplazamiento);
    // No row, or a blank folio, leaves the current document untouched.
    if (!fila || fila->folio.trimmed().isEmpty())
        return;
    // The state and the quote lock are saved so a failed load can be undone.
    const DocumentoCaptura antes = estado();
    const bool bloqueada = m_bloqueoCotizacion;
    bool cargado = false;
    if (m_contexto.Cotizacion) {
        // The current quote's lock is released before the next quote loads.
        liberaCotizacion();
        m_enc.vFolio = fila->folio;
        cargado = CargaCotizacion();
    } else {
        // Orders take the id and the supplied and cancelled flags from the list row before
        // loading.
        m_contexto.ID = fila->id;
        m_contexto.surtida = fila->surtida;
        m_contexto.cancelada = fila->cancelada;
        cargado = CargaOrden(fila->id, fila->folio);
    }
    if (cargado)
        return;
    restaura(antes);
    setModoEdicion(false);
    // The quote shown again is held again; when another workstation took it
    // meanwhile, the window is left with no document rather than one it
    // does not hold.
    if (bloqueada && !bloqueaCotizacion(m_enc.FolioInt))
        NuevoDocumento(false);
}
