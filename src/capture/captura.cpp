/*
 * Keeps the document under capture without any widget, covering its context, settings, header,
 * lines and totals. muestra decides what the window opens on: a recovered document, a new one, a
 * quote or an order. NuevoDocumento resets everything to a fresh document. Totals are recomputed
 * from the lines, but the stored total replaces the computed one while the line revision still
 * equals the revision recorded at the last load or save. estado and restaura copy the whole
 * document out and back in. The grid helpers keep at most one row marked as inserted, tracked with
 * m_flagInsert.
 */
#include "capture/captura.h"

#include "capture/componentes_juego.h"
#include "capture/folio_orden.h"
#include "capture/lectura_articulo.h"
#include "catalogs/precios_cascada.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "db/query.h"
#include "shell/derechos.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QUuid>

Captura::Captura(Sesion& sesion, const ContextoCaptura& contexto, QObject* parent)
    : QObject(parent)
    , m_sesion(sesion)
    , m_contexto(contexto)
    , m_lectura(std::make_unique<LecturaArticulo>(sesion))
    , m_componentes(std::make_unique<ComponentesJuego>(sesion))
    , m_cascada(std::make_unique<PreciosCascada>(sesion))
    , m_plazos(std::make_unique<TablaMemoria>())
    , m_clientes(std::make_unique<TablaMemoria>())
{
    // Columns of the customer cache and of the payment-term table, which later code fills by name.
    m_clientes->agregaCampo(QStringLiteral("id"), QMetaType::Int);
    m_clientes->agregaCampo(QStringLiteral("clave"), QMetaType::QString);
    m_clientes->agregaCampo(QStringLiteral("nombre"), QMetaType::QString);
    m_clientes->agregaCampo(QStringLiteral("rfc"), QMetaType::QString);
    m_clientes->agregaCampo(QStringLiteral("vendedor_id"), QMetaType::Int);
    m_plazos->agregaCampo(QStringLiteral("Clave"), QMetaType::Int);
    m_plazos->agregaCampo(QStringLiteral("Nombre"), QMetaType::QString);
    m_plazos->agregaCampo(QStringLiteral("Dias"), QMetaType::Int);
    // Any line deletion in the detail recomputes the totals.
    connect(&m_detalle, &DetalleCaptura::lineaEliminada, this, &Captura::CalculaTotales);
}

// A quote loaded and left unsaved is not kept locked for other workstations.
Captura::~Captura()
{
    liberaCotizacion();
}

void Captura::muestra()
{
    const int modulo = m_contexto.modulo;
    // A module index outside 0..kModulos-1 gives no rights at all (0).
    m_acceso = (modulo >= 0 && modulo < kModulos) ? m_sesion.AccesoModulos[size_t(modulo)] : 0;
    m_componentes->vacia();
    if (m_primeraVez) {
        m_primeraVez = false;
        m_ajustes = leeAjustesCaptura(m_sesion.registro(), m_contexto.Cotizacion);
        // Leaves a blank row so the grid always has a row to type in.
        if (m_detalle.vacio())
            m_detalle.agregaBlanco();
    }
    if (m_contexto.recuperado) {
        // The document is copied before reset(), which destroys the held value. Because of the
        // reset, later shows do not recover it again.
        const DocumentoCaptura documento = *m_contexto.recuperado;
        m_contexto.recuperado.reset();
        recupera(documento);
    } else if (m_contexto.NuevoD) {
        setModoEdicion(true);
        NuevoDocumento(true);
    } else if (m_contexto.Cotizacion) {
        // A folio that is not found leaves a new document, not a saved one.
        m_enc.vFolio = m_contexto.vFolio;
        if (CargaCotizacion())
            Consulta = true;
    } else if (m_contexto.EsOV) {
        if (CargaOrden(m_contexto.ID, m_contexto.vFolio))
            Consulta = true;
    }
}

bool Captura::sinGuardar() const
{
    // Outside edit mode, or with no lines, nothing counts as unsaved.
    if (!m_edicion || m_detalle.partidas() == 0)
        return false;
    // A new document with lines is unsaved. A stored one is unsaved once its line revision differs
    // from the stored revision or Modificado is set.
    return !Consulta || m_detalle.revision() != m_revisionAlmacenada || Modificado;
}

void Captura::setModoEdicion(bool edicion)
{
    // Emits nothing when the mode does not change.
    if (m_edicion == edicion)
        return;
    m_edicion = edicion;
    Q_EMIT modoEdicionCambiado(edicion);
}

bool Captura::pulsaEditar()
{
    if (m_contexto.surtida) {
        Mensaje(QStringLiteral("La venta ya esta surtida no se puede modificar."), kAvisoSistema);
        // Refuses by returning the current mode unchanged.
        return m_edicion;
    }
    if (m_contexto.cancelada) {
        Mensaje(QStringLiteral("La venta fue cancelada no se puede modificar."), kAvisoSistema);
        return m_edicion;
    }
    setModoEdicion(true);
    pideFoco(m_detalle.filaActual(), ColumnaDetalle::Cantidad);
    return true;
}

void Captura::NuevoDocumento(bool mostrarFolio)
{
    setModoEdicion(true);
    Consulta = false;
    // Whatever the window was opened on, this document is a new one: the
    // credit checks and the new-document prices apply to it.
    m_contexto.NuevoD = true;
    m_contexto.surtida = false;
    m_contexto.cancelada = false;
    m_totalAlmacenado.reset();
    m_revisionOfertas.reset();
    // Each new document gets a fresh token.
    m_token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_guardadoIncierto = false;
    m_enc = EncabezadoCaptura{};
    // Each call advances the ID_DOCTOS generator by one, even for a document that is never saved.
    m_enc.FolioInt = m_sesion.creaQuery(true)->scalar(QStringLiteral("select gen_id(ID_DOCTOS, 1) from rdb$database")).toInt();
    m_enc.FechaFact = QDateTime::currentDateTime();
    m_plazos->vacia();
    Modificado = false;
    cerrar = true;
    CotizCarg = false;
    m_cotizacionCargada = 0;
    // Releases the lock on any quote the previous document had loaded.
    liberaCotizacion();

    Registro& registro = m_sesion.registro();
    m_ajustes.CteID = registro.lee(QStringLiteral("cliente predet")).trimmed().toInt();
    m_contexto.CteID = m_ajustes.CteID;
    // While Editando is set, the lines are kept.
    if (!Editando) {
        m_detalle.reemplaza({LineaDetalle{}});
        CalculaTotales();
    }
    m_ajustes.PedirVendedor = registro.leeSN(QStringLiteral("vendedor_x_docto"));
    // The default customer is applied only when it exists with status 'A'.
    if (m_contexto.CteID > 0) {
        const QVariant activo = m_sesion.creaQuery(true)->scalar(
            QStringLiteral("select cliente_id from clientes where cliente_id = :id and estatus = 'A'"),
            {{QStringLiteral("id"), m_contexto.CteID}});
        if (!activo.isNull())
            clientePredeterminado(m_contexto.CteID);
    }
    // Only orders show the next folio, never quotes.
    if (mostrarFolio && m_contexto.EsOV && !m_contexto.Cotizacion)
        m_enc.vFolio = ObtenFolio(m_sesion.fbDatabase, m_sesion.fbViewTrans, m_contexto.CajaID, false).mostrado();
    // EligeVendedor is set by the window and may be empty, so it is tested before the call.
    if (mostrarFolio && m_ajustes.PedirVendedor && EligeVendedor)
        EligeVendedor();
    ActualizaClientes();
    Q_EMIT encabezadoCambiado();
    // With a customer the focus goes to the key of the first row; otherwise it goes to the
    // customer control.
    if (m_enc.CveCte > 0)
        pideFoco(0, ColumnaDetalle::Clave);
    else
        pideFoco(FocoCaptura::Control::Cliente);
}

void Captura::CalculaTotales()
{
    m_totales = ::CalculaTotales(m_detalle.lineas());
    // The ERP rounds a stored document its own way; while its lines stay as
    // stored, the window shows the total the lists and the printout show.
    if (m_totalAlmacenado && m_detalle.revision() == m_revisionAlmacenada)
        m_totales.Total = *m_totalAlmacenado;
    Q_EMIT totalesCambiados();
}

void Captura::documentoAlmacenado(std::optional<Money> total)
{
    m_totalAlmacenado = total;
    // Records the current lines as stored. The offers are also treated as evaluated on them.
    m_revisionAlmacenada = m_detalle.revision();
    m_revisionOfertas = m_revisionAlmacenada;
    Modificado = false;
    CalculaTotales();
}

DocumentoCaptura Captura::estado() const
{
    DocumentoCaptura e;
    e.enc = m_enc;
    e.lineas = m_detalle.lineas();
    e.filaActual = m_detalle.filaActual();
    e.componentes = m_componentes->filas();
    e.ID = m_contexto.ID;
    e.vFolioContexto = m_contexto.vFolio;
    e.EsOV = m_contexto.EsOV;
    e.Cotizacion = m_contexto.Cotizacion;
    e.NuevoD = m_contexto.NuevoD;
    e.surtida = m_contexto.surtida;
    e.cancelada = m_contexto.cancelada;
    e.PrecIVA = m_contexto.PrecIVA;
    e.Consulta = Consulta;
    e.Modificado = Modificado;
    e.CotizCarg = CotizCarg;
    e.VerificarCambioPlazo = VerificarCambioPlazo;
    e.Abierto = Abierto;
    e.PrecioCalc = PrecioCalc;
    e.cotizacionCargada = m_cotizacionCargada;
    // The stored total goes into the snapshot only while the lines are unchanged since the last
    // store.
    if (m_detalle.revision() == m_revisionAlmacenada)
        e.totalAlmacenado = m_totalAlmacenado;
    e.token = m_token;
    return e;
}

void Captura::restaura(const DocumentoCaptura& e)
{
    m_enc = e.enc;
    m_componentes->reemplaza(e.componentes);
    m_contexto.ID = e.ID;
    m_contexto.vFolio = e.vFolioContexto;
    m_contexto.EsOV = e.EsOV;
    m_contexto.Cotizacion = e.Cotizacion;
    m_contexto.NuevoD = e.NuevoD;
    m_contexto.surtida = e.surtida;
    m_contexto.cancelada = e.cancelada;
    m_contexto.PrecIVA = e.PrecIVA;
    Consulta = e.Consulta;
    CotizCarg = e.CotizCarg;
    VerificarCambioPlazo = e.VerificarCambioPlazo;
    Abierto = e.Abierto;
    PrecioCalc = e.PrecioCalc;
    m_cotizacionCargada = e.cotizacionCargada;
    m_token = e.token;
    m_detalle.reemplaza(e.lineas);
    m_detalle.irA(e.filaActual);
    // The lines are replaced first, so the revision that documentoAlmacenado records belongs to
    // the restored lines.
    if (e.totalAlmacenado && !e.Modificado)
        documentoAlmacenado(e.totalAlmacenado);
    else {
        m_totalAlmacenado.reset();
        m_revisionOfertas.reset();
        CalculaTotales();
    }
    // Set after documentoAlmacenado, because that call clears Modificado.
    Modificado = e.Modificado;
    Q_EMIT encabezadoCambiado();
}

void Captura::recupera(const DocumentoCaptura& documento)
{
    restaura(documento);
    cargaPlazos();
    // Marks the save as uncertain so that the first save searches the ERP before writing.
    m_guardadoIncierto = true;
    setModoEdicion(true);
    // A stored quote locks its own folio, while an order locks the quote it was loaded from; 0
    // means there is nothing to lock.
    const int cotizacion = m_contexto.Cotizacion && Consulta ? m_enc.FolioInt : m_cotizacionCargada;
    if (cotizacion > 0)
        bloqueaCotizacion(cotizacion);
    Q_EMIT encabezadoCambiado();
}

Money Captura::precioCalc(const LineaDetalle& l) const
{
    // Any value other than Precio1 uses Precio2.
    return PrecioCalc == PrecioCalculado::Precio1 ? l.Precio1 : l.Precio2;
}

void Captura::setPrecioCalc(LineaDetalle& l, Money precio) const
{
    (PrecioCalc == PrecioCalculado::Precio1 ? l.Precio1 : l.Precio2) = precio;
}

bool Captura::permiso(quint32 bits, const QString& descripcion)
{
    return TienePermiso(m_sesion, m_contexto.modulo, bits, descripcion);
}

void Captura::pideFoco(FocoCaptura::Control control, int fila, ColumnaDetalle columna)
{
    Q_EMIT focoSolicitado(FocoCaptura{control, fila, columna});
}

// --- Rows of the grid -------------------------------------------------------

void Captura::insertaFila(int fila)
{
    // Only one inserted row may exist at a time; a second Insert key press moves to the existing
    // one.
    const int existente = m_detalle.filaInsertada();
    if (existente >= 0) {
        m_detalle.irA(existente);
        pideFoco(existente, ColumnaDetalle::Clave);
        return;
    }
    const int nueva = m_detalle.insertaBlanco(fila);
    m_detalle.modifica(nueva, [](LineaDetalle& l) { l.Partida = LineaDetalle::kPartidaInsertada; });
    m_flagInsert = true;
    pideFoco(nueva, ColumnaDetalle::Clave);
}

void Captura::cursorMovido(int filaNueva)
{
    if (!m_flagInsert)
        return;
    m_flagInsert = false;
    const int insertada = m_detalle.filaInsertada();
    // The inserted row is dropped when the cursor leaves it and the row has no stored ID.
    if (insertada >= 0 && insertada != filaNueva && m_detalle.linea(insertada).ID <= 0)
        m_detalle.elimina(insertada);
}

void Captura::EliminaLinea(int fila)
{
    // Ignored outside edit mode or for a row out of range.
    if (!m_edicion || fila < 0 || fila >= m_detalle.filas())
        return;
    m_detalle.elimina(fila);
    // Keeps one blank row after the last line is deleted.
    if (m_detalle.vacio())
        m_detalle.agregaBlanco();
    CalculaTotales();
}

bool Captura::bajaEnUltimaFila()
{
    const int ultima = m_detalle.filas() - 1;
    // Applies only when the current row is the last one.
    if (ultima < 0 || m_detalle.filaActual() != ultima)
        return false;
    const LineaDetalle& l = m_detalle.linea(ultima);
    // Only an inserted row with an empty key is removed; a typed or stored row stays.
    if (l.Partida != LineaDetalle::kPartidaInsertada || !l.Clave.isEmpty())
        return false;
    m_flagInsert = false;
    m_detalle.elimina(ultima);
    if (m_detalle.vacio())
        m_detalle.agregaBlanco();
    return true;
}
