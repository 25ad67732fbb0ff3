// Quotes: saving them in the system's quote tables, saving an order under
// capture as a quote, loading a quote (with its row locked) to reopen it or
// to turn it into an order, and retiring the quote an order was made from.
#include "capture/captura.h"

#include "capture/componentes_juego.h"
#include "capture/estado_ofertas.h"
#include "capture/escritura_cotizacion.h"
#include "capture/escritura_orden.h"
#include "comun/mensaje.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/actualizacion.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/texto_error_guardado.h"

namespace {

const QString kEncabezado = QStringLiteral(
    "select m.clave_cliente, c.cliente_id, m.COND_PAGO_ID, m.fecha, m.observaciones, c.nombre, m.vendedor_id,\n"
    "  v.nombre as vendedor, m.total\n"
    "from zrt_ov_cotiza m\n"
    "  join clientes c on c.cliente_id = m.cliente_id\n"
    "  left join vendedores v on v.vendedor_id = m.vendedor_id\n"
    "where m.folio = :folio");

const QString kLineas = QStringLiteral(
    "select d.articulo_id, d.clave_articulo, a.nombre, a.unidad_venta, d.cantidad, d.precio1, d.precio2, d.iva,\n"
    "  d.descuento, d.precio, d.notas, d.rol, a.es_almacenable, d.partida, d.OFERTA_ID, d.OFERTA_TIPO, d.TIPO_DSCTO,\n"
    "  d.DESCUENTO_ORIGINAL, d.PRECIO_ORIGINAL, d.PARTIDA_ORIGEN\n"
    "from zrt_ov_cotiza_det d\n"
    "  join articulos a on a.articulo_id = d.articulo_id\n"
    "where d.folio = :folio\n"
    "order by d.partida");

Money dinero(const db::Query& q, int columna)
{
    return q.isNull(columna) ? Money{} : q.toMoney(columna);
}

double numero(const db::Query& q, int columna)
{
    return q.isNull(columna) ? 0 : q.toDouble(columna);
}

} // namespace

bool Captura::GuardaComoCotizacion()
{
    if (!m_edicion)
        return false;
    if (!m_enc.Dcontado && !m_contexto.Cotizacion && !VerificaLimite())
        return false;
    if (!ValidaDocumento())
        return false;
    const ContextoCaptura antes = m_contexto;
    const AjustesCaptura ajustesAntes = m_ajustes;
    // A document that was an order gets a quote folio of its own.
    m_folioCotizacionNuevo = m_contexto.EsOV;
    m_contexto.EsOV = false;
    m_contexto.Cotizacion = true;
    m_ajustes.OrdenSinImp = m_sesion.registro().leeSN(QStringLiteral("GenCotSinImp"));
    if (GuardaDocumento(true))
        return true;
    // Not saved: the order is still an order.
    m_contexto.EsOV = antes.EsOV;
    m_contexto.Cotizacion = antes.Cotizacion;
    m_ajustes = ajustesAntes;
    m_folioCotizacionNuevo = false;
    return false;
}

bool Captura::guardaCotizacion(bool nuevoDespues)
{
    if (!Consulta && guardadoSinRespuesta(nuevoDespues))
        return true;
    // A reopened quote is rewritten only while this workstation holds it
    // (printing it committed, which let go of the lock).
    const bool reabierta = Consulta && !m_folioCotizacionNuevo;
    if (reabierta && !m_bloqueoCotizacion && !bloqueaCotizacion(m_enc.FolioInt))
        return false;
    setModoEdicion(false);
    const EncabezadoCaptura antes = m_enc;
    const bool consultaAntes = Consulta;
    try {
        Actualizacion guardado(m_sesion);
        if (!Consulta || m_folioCotizacionNuevo)
            m_enc.FolioInt = m_sesion.GetNextID(QStringLiteral("COTIZA"), 1);
        m_enc.vFolio = QString::number(m_enc.FolioInt);
        m_enc.FolioFact = m_enc.vFolio;
        EscrituraCotizacion(*this).escribe(m_enc.FolioInt);
        guardado.Confirma();
    } catch (const EscrituraOrden::ErrorComponentes& e) {
        return guardadoFallido(antes, consultaAntes, e.texto, kError);
    } catch (const db::Error& e) {
        m_guardadoIncierto = m_guardadoIncierto || e.isConnectionLost();
        return guardadoFallido(antes, consultaAntes, TextoErrorGuardado(e), kErrorDatos);
    }
    m_contexto.Cotizacion = true;
    return guardado(m_totales.Total, QString(), nuevoDespues);
}

bool Captura::puedeCargarCotizacion() const
{
    return m_edicion && !Consulta && m_contexto.EsOV && !m_contexto.Cotizacion && m_contexto.eligeCotizacion;
}

bool Captura::Cotizar()
{
    if (!puedeCargarCotizacion())
        return false;
    const std::optional<int> folio = m_contexto.eligeCotizacion();
    if (!folio)
        return false;
    m_enc.vFolio = QString::number(*folio);
    CotizCarg = true;
    return CargaCotizacion();
}

bool Captura::CargaCotizacion()
{
    const QString texto = m_enc.vFolio.trimmed().toUpper();
    m_enc.vFolio = texto;
    bool esNumero = false;
    const int folio = texto.toInt(&esNumero);
    if (!esNumero || QString::number(folio) != texto) {
        Mensaje(QStringLiteral("El folio no es válido para una cotización"), kAvisoSistema);
        return false;
    }
    if (!bloqueaCotizacion(folio))
        return false;
    const bool enOrden = CotizCarg && m_contexto.EsOV && !m_contexto.Cotizacion;
    if (!enOrden)
        m_enc.FolioInt = folio;
    Editando = true;
    m_detalle.reemplaza({});
    const FinCarga fin{*this, std::nullopt};

    auto q = m_sesion.creaQuery(true);
    q->exec(kEncabezado, {{QStringLiteral("folio"), folio}});
    if (!q->next()) {
        Mensaje(QStringLiteral("No se encontró el folio ") + texto, kAvisoSistema);
        NuevoDocumento(false);
        return false;
    }
    m_enc.CveCte = q->toInt(QStringLiteral("cliente_id"));
    if (!enOrden)
        m_contexto.NuevoD = false;
    const QString clave = q->string(QStringLiteral("clave_cliente"));
    const QDate fecha = q->date(QStringLiteral("fecha"));
    const QString observaciones = q->string(QStringLiteral("observaciones"));
    const QString nombre = q->string(QStringLiteral("nombre"));
    const int vendedor = q->isNull(QStringLiteral("vendedor_id")) ? 0 : q->toInt(QStringLiteral("vendedor_id"));
    const QString nombreVendedor = q->string(QStringLiteral("vendedor"));
    const QVariant plazo = q->value(QStringLiteral("COND_PAGO_ID"));
    const Money total = dinero(*q, q->fieldIndex(QStringLiteral("total")));
    q->close();
    if (!AsignaCliente())
        return false;
    m_enc.CveCteStr = clave;
    m_enc.FechaFact = QDateTime(fecha, QTime(0, 0));
    m_enc.Obs = observaciones;
    m_enc.NombreCte = nombre;
    m_enc.VendID = vendedor;
    m_enc.NombreVend = vendedor > 0 ? nombreVendedor : QString();
    if (!CotizCarg) {
        m_contexto.EsOV = false;
        m_contexto.Cotizacion = true;
    }
    if (!plazo.isNull())
        cambiaPlazo(plazo.toInt());

    q->exec(kLineas, {{QStringLiteral("folio"), folio}});
    std::vector<LineaDetalle> lineas;
    estado_ofertas::Lectura ofertas;
    m_enc.Partida = 0;
    m_componentes->vacia();
    while (q->next()) {
        const QString rol = q->string(11).trimmed();
        if (rol != QLatin1String("J") && rol != QLatin1String("N"))
            continue; // a kit's components come with the kit
        LineaDetalle l;
        l.ID = q->toInt(0);
        l.Clave = q->string(1);
        l.Articulo = q->string(2);
        l.Unidad = q->string(3);
        l.Cantidad = numero(*q, 4);
        l.Precio1 = dinero(*q, 5);
        l.Precio2 = dinero(*q, 6);
        l.IVA = numero(*q, 7);
        l.Descuento = numero(*q, 8);
        // The price without tax is kept with one more decimal than money,
        // so that the price with tax comes back as it was typed.
        const double precio = numero(*q, 9);
        l.Nota = q->string(10);
        l.ES_ALMAC = q->string(12);
        l.PrecioEdit = Money::fromDouble(m_contexto.PrecIVA ? precio * l.factorImpuesto() : precio);
        l.ImpNeto = Money::fromDouble(precio);
        // As an added article: the list price of the document's term.
        l.Subtotal = m_enc.Dcontado ? l.Precio1 : l.Precio2;
        l.Partida = ++m_enc.Partida;
        l.ES_JGO = rol == QLatin1String("J") && m_ajustes.NoAlmac ? QStringLiteral("S") : QStringLiteral("N");
        ofertas.lee(*q, 13, l);
        // A discount an offer gave is the offer's, not one typed by hand.
        l.Desc_Modificado = (l.enOferta() ? l.Descuento_Original : l.Descuento) > 0;
        lineas.push_back(l);
    }
    q->close();
    ofertas.enlaza(lineas);
    completaLineasCargadas(lineas, false);
    m_detalle.reemplaza(std::move(lineas));
    if (m_enc.VendID > 0)
        asignaVendedor(m_enc.VendID, m_enc.NombreVend);
    refrescaComisiones();
    m_cotizacionCargada = enOrden ? folio : 0;
    if (enOrden) {
        // The quote's lines are the start of a new order: its total and
        // offers are the order's own.
        m_revisionOfertas = m_detalle.revision();
    } else {
        documentoAlmacenado(total);
    }
    return true;
}

bool Captura::bloqueaCotizacion(int folio)
{
    // Another workstation that has it loaded holds this lock until it saves or closes.
    try {
        m_sesion.IniciaTransacciones();
        db::Query& bloqueo = m_sesion.Query();
        bloqueo.exec(QStringLiteral("select folio\nfrom zrt_ov_cotiza\nwhere folio = :folio\nfor update of folio with lock"),
                     {{QStringLiteral("folio"), folio}});
        while (bloqueo.next()) {
        }
        bloqueo.close();
        m_bloqueoCotizacion = true;
        return true;
    } catch (const db::Error&) {
        Mensaje(QStringLiteral("Otro usuario está haciendo uso de la cotización, inténtelo más tarde"), kError,
                mb::Ok | mb::IconError);
        return false;
    }
}

void Captura::rebloqueaCotizacion()
{
    if (!m_bloqueoCotizacion)
        return;
    m_bloqueoCotizacion = false; // the commit or rollback let go of it
    const int folio = m_contexto.Cotizacion ? m_enc.FolioInt : m_cotizacionCargada;
    if (folio > 0)
        bloqueaCotizacion(folio);
}

// In the order's save: the quote it was made from is deleted (with its
// lines) or marked served, once; a quote that another till turned into an
// order meanwhile, or that was deleted, stops the save.
void Captura::retiraCotizacion()
{
    db::Query& q = m_sesion.Query();
    const QVariant estatus = q.scalar(QStringLiteral("select coalesce(estatus, 'A') from zrt_ov_cotiza\n"
                                                     "where folio = :folio\nwith lock"),
                                      {{QStringLiteral("folio"), m_cotizacionCargada}});
    if (estatus.isNull() || estatus.toString().trimmed() == QLatin1String("S"))
        throw CotizacionRetirada{};
    if (m_ajustes.EliminaCotiz) {
        q.exec(QStringLiteral("DELETE FROM zrt_ov_cotiza_det\nWHERE folio = :folio"),
               {{QStringLiteral("folio"), m_cotizacionCargada}});
        q.exec(QStringLiteral("DELETE FROM zrt_ov_cotiza\nWHERE folio = :folio"),
               {{QStringLiteral("folio"), m_cotizacionCargada}});
    } else {
        q.exec(QStringLiteral("UPDATE zrt_ov_cotiza SET estatus = 'S'\nWHERE folio = :folio"),
               {{QStringLiteral("folio"), m_cotizacionCargada}});
    }
}

void Captura::liberaCotizacion()
{
    if (!m_bloqueoCotizacion)
        return;
    m_bloqueoCotizacion = false;
    m_sesion.DeshaceActualizacion();
}
