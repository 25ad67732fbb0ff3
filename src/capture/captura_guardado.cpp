// Checking and saving an order: the credit limit, the document checks, the
// folio and the writing of the order in one update transaction.
#include "capture/captura.h"

#include "capture/componentes_juego.h"
#include "capture/escritura_orden.h"
#include "capture/folio_orden.h"
#include "capture/guardado_por_token.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/formato_numerico.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/actualizacion.h"
#include "shell/sesion.h"
#include "shell/texto_error_guardado.h"

#include <QElapsedTimer>

namespace {

const QChar kCR = QLatin1Char('\r');
// A check before saving met a database error: another till holding the
// order is the usual one; a lost connection or anything else says so.
void avisoErrorOrden(const db::Error& e)
{
    if (e.isLockConflict())
        Mensaje(QStringLiteral("Otro usuario está haciendo uso de la orden de venta, inténtelo más tarde"), kError,
                mb::Ok | mb::IconError);
    else
        MensajeErrorDatos(e);
}

// How long a save waits for another till that holds the register's folio.
constexpr qint64 kEsperaFolioMs = 5000;

} // namespace

// Refuses to save with no article lines, checks the credit limit only for credit documents that
// are not quotes and only when VerificaCrdto is set, then runs the document checks and the save,
// stopping at the first that fails.
bool Captura::Guarda(bool nuevoDespues)
{
    if (!m_edicion)
        return false;
    // The guard keeps an empty detail from moving to row -1; otherwise the last row becomes the
    // current one before the lines are counted.
    if (!m_detalle.vacio())
        m_detalle.irA(m_detalle.filas() - 1);
    if (m_detalle.partidas() == 0) {
        pideFoco(m_detalle.filaActual(), ColumnaDetalle::Clave);
        Mensaje(QStringLiteral("No hay partidas en el documento"), kAvisoSistema);
        return false;
    }
    if (!m_enc.Dcontado && !m_contexto.Cotizacion && m_ajustes.VerificaCrdto && !VerificaLimite())
        return false;
    return ValidaDocumento() && GuardaDocumento(nuevoDespues);
}

// The answer starts as true and stays true when the client is not found or is within its limit;
// cerrar ends up with the same value as the result.
bool Captura::VerificaLimite()
{
    guardarP = true;
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("select limite_credito, nombre from clientes where cliente_id = :id"),
            {{QStringLiteral("id"), m_enc.CveCte}});
    if (q->next()) {
        // A null limit counts as zero, so any positive total goes over it.
        const Money limite = q->isNull(0) ? Money{} : q->toMoney(0);
        const QString nombre = q->string(1);
        // The question is asked only for a new document by a user other than sysdba; reopened
        // documents and sysdba pass unasked. Example: limit 1000, total 1200, new document, so the
        // question is shown.
        if (limite < m_totales.Total && m_contexto.NuevoD && !m_sesion.esSysdba()) {
            const int respuesta = Mensaje(
                QStringLiteral("El cliente ") + nombre + QStringLiteral(" ha superado su límite de crédito.") + kCR
                    + QStringLiteral("El importe es:  ") + FormatoImporte(QStringLiteral("$#,###.00"), m_totales.Total)
                    + QStringLiteral(" Limite de credito:  ") + FormatoImporte(QStringLiteral("$#,###.00"), limite) + kCR
                    + kCR + QStringLiteral("¿Desea autorizar al cliente? "),
                QStringLiteral("Advertencia"), mb::YesNo | mb::IconQuestion | mb::DefButton2);
            // Both a Yes and the overdue-clients permission are needed; the default button is No.
            guardarP = respuesta == mb::IdYes
                       && permiso(kClientesVencidos, QStringLiteral("capturar clientes con crédito o plazo vencido"));
        }
    }
    cerrar = guardarP;
    return guardarP;
}

// Checks run in this order: cash-only terms, client, salesperson, each line, the line count, and
// for orders the lock check on the stored order. The first failure shows its message and, for a
// line, puts the focus on the offending cell.
bool Captura::ValidaDocumento()
{
    const auto falla = [this](const QString& texto, int fila, ColumnaDetalle columna) {
        pideFoco(fila, columna);
        Mensaje(texto, kAvisoSistema);
        return false;
    };
    try {
        // The configured default client is treated as cash-only unless credit is allowed for it.
        if (m_enc.CveCte > 0 && m_enc.CveCte == m_ajustes.CteID && !m_ajustes.creditoPredeterminado)
            m_enc.SoloContado = true;
        if (m_enc.SoloContado) {
            // A cash-only client's term must be a payment condition with a zero-day plazo; no such
            // row gives a null value, and the save is refused.
            const QVariant contado = m_sesion.creaQuery(true)->scalar(
                QStringLiteral("select c.cond_pago_id\n"
                               "    from plazos_cond_pag p\n"
                               "      join condiciones_pago c on c.cond_pago_id=p.cond_pago_id\n"
                               "    Where p.dias_plazo=0 and c.cond_pago_id = :plazo"),
                {{QStringLiteral("plazo"), m_enc.PlazoCte}});
            if (contado.isNull()) {
                Mensaje(QStringLiteral("Este cliente no acepta pago a crédito."), kAvisoSistema);
                return false;
            }
        }
    } catch (const db::Error& e) {
        avisoErrorOrden(e);
        return false;
    }
    // -1 stands for no client chosen.
    if (m_enc.CveCte == -1) {
        pideFoco(FocoCaptura::Control::Cliente);
        Mensaje(QStringLiteral("Debe seleccionar un cliente"), kAvisoSistema);
        return false;
    }
    // NoModificarPrecio is set only while the salesperson is chosen. If none was picked (for
    // example the chooser was closed), the save stops without a message.
    if (m_ajustes.PedirVendedor && m_enc.VendID < 1) {
        NoModificarPrecio = true;
        if (EligeVendedor)
            EligeVendedor();
        NoModificarPrecio = false;
        if (m_enc.VendID < 1)
            return false;
    }
    // Rows without an article are skipped, so a blank row does not block the save; they are also
    // not counted.
    int conArticulo = 0;
    for (int fila = 0; fila < m_detalle.filas(); ++fila) {
        const LineaDetalle& l = m_detalle.linea(fila);
        if (!l.tieneArticulo())
            continue;
        ++conArticulo;
        // The carriage return puts the article's name on its own line in the message.
        const QString nombre = kCR + l.Articulo;
        if (l.Articulo.trimmed().isEmpty())
            return falla(QStringLiteral("Debe escribir una descripción válida para el artículo"), fila,
                         ColumnaDetalle::Articulo);
        if (l.Cantidad <= 0)
            return falla(QStringLiteral("Debe escribir una cantidad válida para el artículo: ") + nombre, fila,
                         ColumnaDetalle::Cantidad);
        if (l.PrecioEdit <= Money{})
            return falla(QStringLiteral("Debe escribir un precio válido para el artículo: ") + nombre, fila,
                         ColumnaDetalle::Precio);
        // The minimum-price check is skipped when it is disabled, when the line carries a discount
        // type, or when it has no minimum. Example: 100 without tax times 1.16 is 116, below a
        // minimum of 120, so the line is refused.
        if (!m_ajustes.NoPrecioMin && l.TIPO_DSCTO.isEmpty() && l.PMinimo > Money{}
            && l.PSinIVA() * l.factorImpuesto() < l.PMinimo)
            return falla(QStringLiteral("El precio no debe ser menor al mínimo en el artículo: ") + nombre, fila,
                         ColumnaDetalle::Precio);
        const bool juego = l.ES_JGO == QLatin1String("S");
        // Unless NoAlmac is set, kits and non-storable articles cannot be saved at all.
        if (!m_ajustes.NoAlmac && (juego || l.ES_ALMAC == QLatin1String("N")))
            return falla(QStringLiteral("No se permiten artículos no almacenables: ") + nombre, fila,
                         ColumnaDetalle::Cantidad);
        if (m_ajustes.VerificaExis && l.ES_ALMAC == QLatin1String("S")
            && (l.Existencia == 0 || l.Existencia < l.Cantidad))
            return falla(QStringLiteral("No hay existencia suficiente para el artículo: ") + nombre, fila,
                         ColumnaDetalle::Cantidad);
        // A kit's stock is checked through its components: any component of this kit whose current
        // stock is below its units fails. The continue then skips the availability check, which
        // does not apply to kits.
        if (m_ajustes.VerificaExis && juego && m_ajustes.NoAlmac) {
            for (const ComponenteJuego& c : m_componentes->filas())
                if (c.ID_ART_JGO == l.ID && c.EXIT_ACTUAL < c.UNIDADES)
                    return falla(QStringLiteral("No hay existencia suficiente para el artículo: ") + kCR + c.ArtNom
                                     + QStringLiteral(" componente de ") + nombre,
                                 fila, ColumnaDetalle::Cantidad);
            continue;
        }
        if (m_ajustes.VerificaDisp && (l.Disponible == 0 || l.Disponible < l.Cantidad))
            return falla(QStringLiteral("No hay disponibilidad suficiente para el artículo: ") + nombre, fila,
                         ColumnaDetalle::Cantidad);
    }
    if (conArticulo == 0) {
        Mensaje(QStringLiteral("No hay partidas en el documento"), kAvisoSistema);
        return false;
    }
    // Only a real order (not a quote) needs its stored row checked for another till or a completed
    // sale.
    if (m_contexto.EsOV && !m_contexto.Cotizacion)
        return ordenLibre();
    return true;
}

// The order's row is locked for a moment to see that no other workstation
// is saving it, and that it has not become a sale.
bool Captura::ordenLibre()
{
    // The update transaction commits or rolls back here. As rebloqueaCotizacion notes, that lets
    // go of the quote's lock, so it is taken again below.
    bool libre = false;
    try {
        Actualizacion revision(m_sesion);
        verificaOrdenPendiente(m_sesion.Query());
        revision.Confirma();
        libre = true;
    } catch (const OrdenCobrada&) {
        Mensaje(QStringLiteral("La orden de venta ya fue cobrada, no se puede guardar"), kAvisoSistema);
    } catch (const db::Error& e) {
        avisoErrorOrden(e);
    }
    rebloqueaCotizacion();
    return libre;
}

// A document that is not a pending order of this system (a sale the list
// handed over by its own id, an order that became one) is never rewritten.
void Captura::verificaOrdenPendiente(db::Query& q)
{
    // The row lock makes a save by another workstation fail here as a lock conflict. A missing row
    // (an order not yet stored) passes; a stored row whose type is not O is already a sale.
    q.exec(QStringLiteral("select folio, tipo_docto\n"
                          "from doctos_pv\n"
                          "where docto_pv_id = :id\n"
                          "for update of docto_pv_id with lock"),
           {{QStringLiteral("id"), m_enc.FolioInt}});
    const bool guardada = q.next();
    const QString tipo = guardada ? q.string(1).trimmed() : QString();
    q.close();
    if (guardada && tipo != QLatin1String("O"))
        throw OrdenCobrada{};
    // An order that has a positive destination id in zrt_doctos_pv was turned into a sale; a null
    // or zero id passes.
    const QVariant venta = q.scalar(QStringLiteral("SELECT doctos_pv_id_dest\n"
                                                   "FROM zrt_doctos_pv\n"
                                                   "WHERE docto_pv_id = :id"),
                                    {{QStringLiteral("id"), m_enc.FolioInt}});
    if (!venta.isNull() && venta.toInt() > 0)
        throw OrdenCobrada{};
}

// Gives the net amount stored for the order, plus its taxes when prices include tax. Example: 100
// net and 16 tax give 116 with PrecIVA and 100 without; a missing row gives zero.
Money Captura::totalOrdenAlmacenada(db::Query& q)
{
    q.exec(QStringLiteral("select importe_neto, total_impuestos from doctos_pv where docto_pv_id = :id"),
           {{QStringLiteral("id"), m_enc.FolioInt}});
    Money total;
    if (q.next()) {
        total = q.isNull(0) ? Money{} : q.toMoney(0);
        if (m_contexto.PrecIVA && !q.isNull(1))
            total += q.toMoney(1);
    }
    q.close();
    return total;
}

// Waits in the server's queue for the register's folio (the row of
// folios_cajas another till's save holds) until that save ends, at most
// the time given; false when it did not end by then.
bool Captura::esperaFolio(qint64 milisegundos)
{
    // A separate wait-mode transaction blocks on the register's folio row until the other save
    // ends or the timeout runs out.
    db::Transaction espera(m_sesion.fbDatabase, db::TransactionKind::ReadCommittedWait);
    // The timeout is in whole seconds, rounded up, with at least 1: 2300 ms gives 3 s, and 0 ms
    // gives 1 s.
    espera.setLockTimeout(int(qMax<qint64>(1, (milisegundos + 999) / 1000)));
    try {
        espera.start();
        db::Query q(m_sesion.fbDatabase, espera);
        q.exec(QStringLiteral("select consecutivo from folios_cajas where caja_id = :caja and tipo_docto = 'O' with lock"),
               {{QStringLiteral("caja"), m_contexto.CajaID}});
        while (q.next()) {
        }
        // Nothing was changed, so rolling back just drops this transaction's own lock at once;
        // only the fact that the wait ended matters.
        espera.rollback();
        return true;
    } catch (const db::Error& e) {
        // Only a timeout on the lock means the other save is still running; any other error goes
        // to the caller.
        if (!e.isLockConflict())
            throw;
        return false;
    }
}

// One attempt at writing the order, in its own update transaction; the
// total the ERP stored. Throws FolioOcupado when another till holds the
// register's folio.
Money Captura::escribeOrden()
{
    Actualizacion guardado(m_sesion);
    db::Query& q = m_sesion.Query();
    // A reopened order is rewritten under the same id: after the pending check, its lines and then
    // its header are deleted and written anew.
    if (Consulta) {
        verificaOrdenPendiente(q);
        q.exec(QStringLiteral("delete from doctos_pv_det where docto_pv_id =:id"), {{QStringLiteral("id"), m_enc.FolioInt}});
        q.exec(QStringLiteral("delete from doctos_pv where docto_pv_id=:id"), {{QStringLiteral("id"), m_enc.FolioInt}});
    } else {
        FolioOrden folio;
        try {
            // A lock conflict on the register's folio is wrapped in FolioOcupado so
            // GuardaDocumento can wait and retry. Other errors pass through unchanged.
            folio = ObtenFolio(m_sesion.fbDatabase, m_sesion.fbUpdateTrans, m_contexto.CajaID, true);
        } catch (const db::Error& e) {
            if (e.isLockConflict())
                throw FolioOcupado{e};
            throw;
        }
        m_enc.FolioFact = folio.almacenado();
        m_enc.vFolio = folio.mostrado();
        // The date and the document id come from the server: current_timestamp and the ID_DOCTOS
        // generator.
        m_enc.FechaFact = q.scalar(QStringLiteral("select current_timestamp from rdb$database")).toDateTime();
        m_enc.FolioInt = q.scalar(QStringLiteral("select gen_id(ID_DOCTOS, 1) from rdb$database")).toInt();
    }
    EscrituraOrden(*this).escribe(m_enc.FolioInt, m_enc.FolioFact);
    // Retiring the quote in this same transaction means the order and the quote's retirement
    // commit or fail together.
    if (m_cotizacionCargada > 0)
        retiraCotizacion();
    // The total is read back before commit, so it is the one this transaction stored.
    const Money almacenado = totalOrdenAlmacenada(q);
    guardado.Confirma();
    return almacenado;
}

bool Captura::GuardaDocumento(bool nuevoDespues)
{
    // Offers already evaluated on these very lines are not applied again.
    if (m_revisionOfertas != m_detalle.revision())
        AplicaOfertas();
    // Quotes take their own path, which does its own lost-answer check and has no read-only test.
    if (m_contexto.Cotizacion)
        return guardaCotizacion(nuevoDespues);
    if (soloLectura())
        return false;
    if (guardadoSinRespuesta(nuevoDespues))
        return true;
    // Editing stays off during the save; the header and Consulta captured here are restored on any
    // failure.
    setModoEdicion(false);
    const EncabezadoCaptura antes = m_enc;
    const bool consultaAntes = Consulta;
    Money almacenado;
    // The timer bounds the total wait across all retries at kEsperaFolioMs. Example: a conflict
    // after 1200 ms leaves 3800 ms, so the wait gets a 4 s lock timeout.
    QElapsedTimer espera;
    espera.start();
    try {
        for (;;) {
            try {
                almacenado = escribeOrden();
                break;
            } catch (const FolioOcupado& ocupado) {
                // Another till is saving on this register: once it commits,
                // the whole save is made again with the next folio.
                m_enc = antes;
                Consulta = consultaAntes;
                const qint64 resta = kEsperaFolioMs - espera.elapsed();
                // When no time is left, or the wait timed out, the original db error is thrown and
                // handled by the db::Error branch below.
                if (resta <= 0 || !esperaFolio(resta))
                    throw ocupado.error;
            }
        }
    } catch (const OrdenCobrada&) {
        return guardadoFallido(antes, consultaAntes,
                               QStringLiteral("La orden de venta ya fue cobrada, no se puede guardar"), kAvisoSistema);
    } catch (const CotizacionRetirada&) {
        // Saving again keeps the order without its quote, if the user wants it.
        const int folio = m_cotizacionCargada;
        // Clearing the loaded quote makes the next save skip retiraCotizacion.
        m_cotizacionCargada = 0;
        CotizCarg = false;
        return guardadoFallido(antes, consultaAntes,
                               QStringLiteral("La cotización %1 ya fue surtida o eliminada en otra estación; la orden no "
                                              "se guardó. Si la guarda de nuevo, se guardará sin relación con la "
                                              "cotización.")
                                   .arg(folio),
                               kAvisoSistema);
    } catch (const EscrituraOrden::ErrorComponentes& e) {
        return guardadoFallido(antes, consultaAntes, e.texto, kError);
    } catch (const db::Error& e) {
        // After a lost connection the commit may have happened. The flag makes the next save look
        // up the document's token first, instead of writing a second copy.
        m_guardadoIncierto = m_guardadoIncierto || e.isConnectionLost();
        return guardadoFallido(antes, consultaAntes, TextoErrorGuardado(e), kErrorDatos);
    } catch (const std::exception& e) {
        return guardadoFallido(antes, consultaAntes, QString::fromUtf8(e.what()), kError);
    }
    return guardado(almacenado, QStringLiteral("Se guardó la orden de venta: ") + m_enc.vFolio, nuevoDespues);
}

// Marks the document as stored: from now on, Consulta makes the next save rewrite this id. The
// quote and uncertain-save flags are cleared, and the quote lock is considered released.
bool Captura::guardado(Money total, const QString& aviso, bool nuevoDespues)
{
    m_cotizacionCargada = 0;
    m_bloqueoCotizacion = false; // the commit released it
    m_folioCotizacionNuevo = false;
    m_guardadoIncierto = false;
    Consulta = true;
    m_contexto.NuevoD = false;
    documentoAlmacenado(total);
    Q_EMIT encabezadoCambiado();
    // With OrdenSinImp set, neither the confirmation message nor the print happens.
    if (!m_ajustes.OrdenSinImp) {
        if (!aviso.isEmpty())
            Mensaje(aviso, kAvisoSistema);
        imprimeDocumento();
    }
    Q_EMIT guardadoTerminado(true);
    setModoEdicion(true);
    if (nuevoDespues)
        NuevoDocumento(true);
    return true;
}

// A save whose answer was lost with the connection may have been committed:
// the document's token tells. Then the window takes the stored document as
// saved, instead of saving it a second time.
bool Captura::guardadoSinRespuesta(bool nuevoDespues)
{
    // The token lookup runs only after a save that lost its connection; otherwise the normal save
    // goes ahead.
    if (!m_guardadoIncierto)
        return false;
    const bool cotizacion = m_contexto.Cotizacion;
    const std::optional<DocumentoGuardado> previo =
        GuardadoPorToken(m_sesion, cotizacion, m_token, m_contexto.PrecIVA);
    // Nothing stored under the token means the earlier attempt did not commit, so the save is made
    // normally.
    if (!previo)
        return false;
    m_enc.FolioInt = previo->id;
    m_enc.vFolio = previo->folio;
    m_enc.FolioFact = previo->folioAlmacenado;
    m_enc.FechaFact = previo->fecha;
    Mensaje((cotizacion ? QStringLiteral("La cotización ya se había guardado con el folio ")
                        : QStringLiteral("La orden ya se había guardado con el folio "))
                + previo->folio,
            kAvisoSistema);
    // An empty notice here, because the message above already gave the folio.
    return guardado(previo->total, QString(), nuevoDespues);
}

// Puts back the header and Consulta from before the save, takes the quote's lock again since the
// rollback released it, then shows the error and turns editing back on.
bool Captura::guardadoFallido(const EncabezadoCaptura& antes, bool consultaAntes, const QString& texto,
                              const QString& titulo)
{
    m_enc = antes;
    Consulta = consultaAntes;
    rebloqueaCotizacion();
    Mensaje(texto, titulo, mb::Ok | mb::IconError);
    Q_EMIT guardadoTerminado(false);
    setModoEdicion(true);
    return false;
}
