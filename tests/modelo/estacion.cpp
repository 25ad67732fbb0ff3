/*
 * Wraps one simulated workstation: its session, its order and quote lists, and at most one capture
 * window. `ejecuta` turns each action into the calls a cashier's keys would make, deriving every
 * random choice from the step's seed. `puede` says which actions the window state allows, and
 * `vista` snapshots what the window shows for the checks. Dialog choices are written back into the
 * step's `eleccion`, so a replay picks the same document, quote or customer. Saving, printing and
 * closing reload both lists, so later picks see committed documents.
 */
#include "estacion.h"

#include "capture/captura.h"
#include "db/query.h"
#include "db/transaction.h"
#include "lists/lista_cotizaciones.h"
#include "lists/lista_ordenes.h"
#include "lists/preparacion_captura.h"
#include "shell/sesion.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Passed as the module of a capture context, one value for orders and another for quotes.
constexpr int kModuloOrdenes = 30;
constexpr int kModuloCotizaciones = 31;

bool filaEnBlanco(const LineaDetalle& l)
{
    // A row with no article and no typed key or article text.
    return !l.tieneArticulo() && l.Clave.isEmpty() && l.Articulo.isEmpty();
}

template <typename T>
const T& alAzar(const std::vector<T>& v, QRandomGenerator& azar)
{
    // Precondition: `v` is not empty.
    return v[azar.bounded(quint32(v.size()))];
}

// The list as the window shows it: every month, every status.
void preparaLista(ListaDocumentos& lista)
{
    lista.muestra();
    lista.periodo().periodo().cPeriodo = PeriodoVista::Todos;
    // 'T' selects every status; SetDate is also the call `recargaListas` uses to refresh the rows.
    lista.AplicaEstatus('T');
    lista.SetDate();
}

QString resultado(bool hecho, const char* si, const char* no)
{
    return QString::fromUtf8(hecho ? si : no);
}

} // namespace

Estacion::Estacion(std::unique_ptr<Sesion> sesion, const CatalogoModelo& catalogo)
    : m_sesion(std::move(sesion))
    , m_catalogo(catalogo)
    , m_ordenes(std::make_unique<ListaOrdenes>(*m_sesion))
    , m_cotizaciones(std::make_unique<ListaCotizaciones>(*m_sesion))
{
    PreparacionCaptura preparacion(*m_sesion);
    // EsOV is set before PreparaCaptura fills the rest of the base context, which every window's
    // context starts from.
    m_base.EsOV = true;
    // The checks run in order: configuration, then register, cashier and branch, then preparation.
    // Any failure means the ERP is not ready to capture.
    if (!preparacion.ValidaConfiguracion() || !preparacion.caja || !preparacion.cajero || !preparacion.Sucursal
        || !preparacion.PreparaCaptura(m_base, QStringLiteral("Primero debe configurar el sistema")))
        throw std::runtime_error("SYSDBA no tiene caja, cajero y sucursal: el ERP no está listo para capturar"
                                 " (quilvas-demo CARPETA --listo lo prepara)");
    m_base.suc_id = preparacion.Sucursalid;
    preparaLista(*m_ordenes);
    preparaLista(*m_cotizaciones);
}

Estacion::~Estacion()
{
    // The window goes first, whatever order the members are declared in, because its callbacks
    // reach the lists, the session and `m_eleccion` through this object.
    m_captura.reset();
}

VistaEstacion Estacion::vista() const
{
    VistaEstacion v;
    // With no window, the view is the default one: closed and without lines.
    if (!m_captura)
        return v;
    Captura& c = *m_captura;
    v.abierta = true;
    v.consulta = c.Consulta;
    v.cotizacion = c.contexto().Cotizacion;
    v.edicion = c.modoEdicion();
    v.folioInt = c.encabezado().FolioInt;
    v.folioFact = c.encabezado().FolioFact;
    v.cotizacionCargada = c.cotizacionCargada();
    v.ventana = m_ventana;
    v.revision = c.mDetalle().revision();
    // A clean window is consulting a document untouched since `marcaCargada`: the same window and
    // the same detail revision.
    v.limpia = v.consulta && m_ventanaCargada == m_ventana && v.revision == m_revisionCargada;
    if (m_revisionOfertas)
        v.revisionOfertas = m_revisionOfertas;
    const bool noAlmac = c.ajustes().NoAlmac;
    for (const LineaDetalle& l : c.mDetalle().lineas()) {
        // Lines without an article, or with a zero or negative amount, are not part of the
        // compared document.
        if (!l.tieneArticulo() || l.Importe() <= Money{})
            continue;
        // A kit counts as 'J' only with the NoAlmac setting; otherwise it is compared as an
        // ordinary line.
        const bool juego = l.ES_JGO == QLatin1String("S") && noAlmac;
        // Scaled like LineaGuardada (a quantity of 2.5 gives 25000), so view lines compare
        // directly with stored ones.
        v.partidas.push_back({juego ? QStringLiteral("J") : QStringLiteral("N"), l.ID, std::llround(l.Cantidad * 10000.0),
                              l.PrecioEdit, std::llround(l.Descuento * 10000.0)});
    }
    v.total = c.totales().Total;
    return v;
}

bool Estacion::puede(Accion accion) const
{
    Captura* c = m_captura.get();
    const bool edicion = c && c->modoEdicion();
    const bool conCliente = edicion && c->encabezado().CveCte > 0;
    switch (accion) {
    case Accion::Nuevo:
    case Accion::BajaCliente:
        return true;
    case Accion::AbrirOrden:
    case Accion::AbrirCotizacion:
        return !c;
    case Accion::Clave:
        return conCliente && !m_catalogo.articulos.empty();
    case Accion::Juego:
        return conCliente && !m_catalogo.juegos.empty();
    case Accion::Cantidad:
    case Accion::Precio:
    case Accion::Descuento:
        // lineaAlAzar returns -1 only when no row has an article, so this asks whether any row
        // does.
        return edicion && lineaAlAzar(0) >= 0;
    case Accion::Guardar:
    case Accion::GuardarYNuevo:
        return edicion;
    case Accion::GuardarCotizacion:
        return edicion && !c->Consulta;
    case Accion::Arriba:
    case Accion::Abajo:
        // Navigation needs a window outside edit mode whose context carries the list callback set
        // in `abre`.
        return c && !edicion && c->contexto().navegaLista;
    case Accion::Ofertas: // F1 acts in any mode
    case Accion::Editar:
    case Accion::Imprimir:
    case Accion::Cerrar:
        return c;
    case Accion::Correo:
        return c && !edicion;
    case Accion::Convertir:
        return c && c->puedeCargarCotizacion();
    case Accion::Importar:
        return c && c->puedeBuscarDocumento();
    }
    return false;
}

QString Estacion::ejecuta(Accion accion, quint32 semilla, QString& eleccion)
{
    QRandomGenerator azar(semilla);
    // The dialog seed is drawn first, so dialog callbacks get a fixed seed for this step however
    // many numbers the action itself draws.
    m_azarDialogo = azar.generate();
    // Points the dialog callbacks at the step's choice, which they read and write while the action
    // runs.
    m_eleccion = &eleccion;
    Captura* c = m_captura.get();
    switch (accion) {
    case Accion::Nuevo:
        if (c) {
            c->NuevoDocumento(true);
        } else {
            // With no window, 3 in 10 new documents are quotes.
            abre(contextoNuevo(azar.bounded(10) < 3));
        }
        // A new document drops the revision recorded when offers were applied.
        m_revisionOfertas.reset();
        return eligeCliente(azar.generate());
    case Accion::Clave:
        // When offer articles exist, 4 in 10 keys come from them.
        return teclea(azar.bounded(10) < 4 && !m_catalogo.deOfertas.empty() ? alAzar(m_catalogo.deOfertas, azar)
                                                                              : alAzar(m_catalogo.articulos, azar));
    case Accion::Juego:
        return teclea(alAzar(m_catalogo.juegos, azar));
    case Accion::Cantidad: {
        const int fila = lineaAlAzar(azar.generate());
        // In 2 of 10 cases the quantity is a half step from 0.5 to 3.0; otherwise it is a whole
        // number from 1 to 7.
        const double cantidad = azar.bounded(10) < 2 ? 0.5 * (1 + azar.bounded(6)) : 1 + azar.bounded(7);
        c->ValidaCantidad(fila, QString::number(cantidad));
        return QStringLiteral("fila %1: %2").arg(fila + 1).arg(cantidad);
    }
    case Accion::Precio: {
        const int fila = lineaAlAzar(azar.generate());
        // The factor runs from 0.85 to 1.30 in steps of 0.05. For example, a shown price of 100.00
        // and a draw of 2 give 0.95 and "95.00".
        const double factor = 0.85 + 0.05 * azar.bounded(10);
        const QString precio = (c->mDetalle().linea(fila).PrecioEdit * factor).roundedToCents().toString(2);
        c->ValidaPrecio(fila, precio);
        return QStringLiteral("fila %1: %2").arg(fila + 1).arg(precio);
    }
    case Accion::Descuento: {
        static const int kDescuentos[] = {0, 5, 10, 15, 50};
        const int fila = lineaAlAzar(azar.generate());
        const int descuento = kDescuentos[azar.bounded(5)];
        c->ValidaDescuento(fila, QString::number(descuento));
        return QStringLiteral("fila %1: %2%").arg(fila + 1).arg(descuento);
    }
    case Accion::Ofertas:
        c->AplicaOfertas();
        // The detail revision right after applying offers is kept for the view.
        m_revisionOfertas = c->mDetalle().revision();
        return {};
    case Accion::Guardar: {
        if (!c->Guarda(false))
            return QStringLiteral("no guardado");
        // The window closes only when the save succeeds; a rejected save leaves it open with its
        // data.
        cierra();
        return QStringLiteral("guardado; ventana cerrada");
    }
    case Accion::GuardarYNuevo: {
        const bool guardado = c->Guarda(true);
        if (guardado) {
            // Here the window stays open with a new document, which then needs a customer.
            recargaListas();
            m_revisionOfertas.reset();
            return QStringLiteral("guardado; ") + eligeCliente(azar.generate());
        }
        return QStringLiteral("no guardado");
    }
    case Accion::GuardarCotizacion: {
        const bool guardado = c->GuardaComoCotizacion();
        if (guardado) {
            recargaListas();
            m_revisionOfertas.reset();
            // The folio is read from the header after the save.
            return QStringLiteral("cotización %1; ").arg(c->encabezado().FolioInt) + eligeCliente(azar.generate());
        }
        return QStringLiteral("no guardada");
    }
    case Accion::AbrirOrden:
        return abreDeLista(false, azar.generate(), eleccion);
    case Accion::AbrirCotizacion:
        return abreDeLista(true, azar.generate(), eleccion);
    case Accion::Arriba:
    case Accion::Abajo: {
        // Another document loaded, or the one shown kept as it was.
        const bool limpia = vista().limpia;
        // The clean state is read before navigating, since navigation may change it.
        const int antes = c->encabezado().FolioInt;
        c->navega(accion == Accion::Arriba ? -1 : 1);
        // A new folio means another document was loaded. The same folio still counts as loaded
        // only if the window was clean before.
        if (limpia || c->encabezado().FolioInt != antes)
            marcaCargada();
        return QStringLiteral("muestra %1").arg(c->encabezado().vFolio);
    }
    case Accion::Editar:
        return resultado(c->pulsaEditar(), "en edición", "sin edición");
    case Accion::Imprimir: {
        // Read before printing, because the flags describe the document as it was before the
        // print.
        const bool guardar = c->Modificado || c->modoEdicion();
        const bool impreso = c->Imprime();
        if (guardar && impreso) {
            recargaListas();
            m_revisionOfertas.reset();
        }
        return resultado(impreso, "impreso", "no impreso");
    }
    case Accion::Correo:
        return resultado(c->EnviaPorCorreo(), "enviado", "no enviado");
    case Accion::Convertir:
        return resultado(c->Cotizar(), "cotización cargada", "no cargada");
    case Accion::Importar:
        // The document search is answered by the `eligeDocumento` callback set in `abre`.
        c->BuscarDocumento();
        return {};
    case Accion::Cerrar:
        cierra();
        return {};
    case Accion::BajaCliente:
        return bajaCliente(azar.generate(), eleccion);
    }
    return {};
}

ContextoCaptura Estacion::contextoNuevo(bool cotizacion)
{
    // Starts from the base prepared at construction, as a new document.
    ContextoCaptura c = m_base;
    c.NuevoD = true;
    c.EsOV = !cotizacion;
    c.Cotizacion = cotizacion;
    c.modulo = cotizacion ? kModuloCotizaciones : kModuloOrdenes;
    return c;
}

void Estacion::abre(ContextoCaptura c)
{
    m_listaCotizaciones = c.Cotizacion;
    // The navigation callback holds this list by reference, and both lists live as long as the
    // workstation.
    ListaDocumentos& lista = m_listaCotizaciones ? static_cast<ListaDocumentos&>(*m_cotizaciones) : *m_ordenes;
    c.navegaLista = [&lista](int desplazamiento) -> std::optional<FilaLista> {
        int id = 0;
        QString folio;
        if (!lista.navega(desplazamiento, id, folio))
            return std::nullopt;
        // Reports the id, folio, and served and cancelled flags of the row reached; returns
        // nullopt when the list cannot move.
        return FilaLista{id, folio, lista.surtidaActual(), lista.canceladaActual()};
    };
    // The quote search lists the active quotes; one in five times the
    // cashier picks from a dialog opened before another workstation served
    // the quote, so any quote may come.
    c.eligeCotizacion = [this]() -> std::optional<int> {
        bool elegida = false;
        // A number already in the choice comes from a replay or an earlier call in this step, so
        // the same quote is returned.
        const int anterior = m_eleccion->toInt(&elegida);
        if (elegida)
            return anterior;
        // Seeded from the step's dialog seed, so the draw repeats on replay.
        QRandomGenerator azar(m_azarDialogo);
        auto q = m_sesion->creaQuery(true);
        q->exec(azar.bounded(5) == 0 ? QStringLiteral("select folio from zrt_ov_cotiza order by folio")
                                     : QStringLiteral("select folio from zrt_ov_cotiza where estatus = 'A' order by folio"));
        std::vector<int> folios;
        while (q->next())
            folios.push_back(q->toInt(0));
        if (folios.empty())
            return std::nullopt;
        const int folio = alAzar(folios, azar);
        *m_eleccion = QString::number(folio);
        return folio;
    };
    // The document search: the lines of an order or sale of the list.
    c.eligeDocumento = [this]() {
        std::vector<std::pair<int, double>> lineas;
        const TablaMemoria& filas = m_ordenes->mOyC();
        if (filas.numeroRegistros() == 0)
            return lineas;
        bool elegido = false;
        int id = m_eleccion->toInt(&elegido);
        if (!elegido) {
            // The row is the dialog seed modulo the row count; for example, seed 17 over 5 rows
            // gives row 2.
            const int registro = int(m_azarDialogo % quint32(filas.numeroRegistros()));
            id = filas.valorRegistro(registro, ListaDocumentos::docto_id).toInt();
            *m_eleccion = QString::number(id);
        }
        // Lines come from the stored document, with quantities turned back to units (25000 gives
        // 2.5).
        if (const auto documento = DocumentosGuardados::orden(*m_sesion, id, conImpuesto()))
            for (const LineaGuardada& l : documento->partidas())
                lineas.emplace_back(l.articulo, double(l.cantidad) / 10000.0);
        return lineas;
    };
    // The old window is destroyed before the new one is built, so two never exist at once on this
    // workstation.
    m_captura.reset();
    m_captura = std::make_unique<Captura>(*m_sesion, c);
    // Counting windows lets `vista` tell a newly opened window from the one marked as loaded.
    ++m_ventana;
    m_revisionOfertas.reset();
    m_captura->muestra();
    // `marcaCargada` marks only a window in consultation, so a new document stays unmarked.
    marcaCargada();
}

void Estacion::cierra()
{
    m_captura.reset();
    m_revisionOfertas.reset();
    // Closing reloads the lists, so the next pick sees what this window committed.
    recargaListas();
}

void Estacion::recargaListas()
{
    m_ordenes->SetDate();
    m_cotizaciones->SetDate();
}

void Estacion::marcaCargada()
{
    if (!m_captura || !m_captura->Consulta)
        return;
    // Records the window number and revision that `vista` compares to decide whether the window is
    // clean.
    m_ventanaCargada = m_ventana;
    m_revisionCargada = m_captura->mDetalle().revision();
}

QString Estacion::eligeCliente(quint32 semilla)
{
    Captura& c = *m_captura;
    // A document that already has a customer keeps it.
    if (c.encabezado().CveCte > 0)
        return QStringLiteral("cliente %1").arg(c.encabezado().CveCte);
    QRandomGenerator azar(semilla);
    const int cliente = alAzar(m_catalogo.clientes, azar);
    return resultado(c.SeleccionaCliente(cliente), "cliente aceptado", "cliente rechazado") + QStringLiteral(" %1").arg(cliente);
}

// The key goes into the blank last row, made when there is none.
QString Estacion::teclea(const CatalogoModelo::Clave& clave)
{
    DetalleCaptura& detalle = m_captura->mDetalle();
    const int ultima = detalle.filas() - 1;
    const int fila = ultima >= 0 && filaEnBlanco(detalle.linea(ultima)) ? ultima : detalle.agregaBlanco();
    detalle.irA(fila);
    // The cursor moves to the row before the key is validated, so the key lands on that row.
    m_captura->cursorMovido(fila);
    m_captura->ValidaClave(clave.clave);
    return clave.clave;
}

int Estacion::lineaAlAzar(quint32 semilla) const
{
    std::vector<int> filas;
    const DetalleCaptura& detalle = m_captura->mDetalle();
    for (int fila = 0; fila < detalle.filas(); ++fila)
        if (detalle.linea(fila).tieneArticulo())
            filas.push_back(fila);
    if (filas.empty())
        return -1;
    // Example: if rows 0, 2 and 5 hold articles, seed 7 picks filas[7 % 3], which is row 2.
    return filas[semilla % quint32(filas.size())];
}

QString Estacion::abreDeLista(bool cotizacion, quint32 semilla, QString& eleccion)
{
    // The cast lets both list types share one reference.
    ListaDocumentos& lista = cotizacion ? static_cast<ListaDocumentos&>(*m_cotizaciones) : *m_ordenes;
    TablaMemoria& filas = lista.mOyC();
    if (filas.filas() == 0)
        return QStringLiteral("lista vacía");
    // Orders are picked by id, quotes by folio.
    const int campo = cotizacion ? ListaDocumentos::Folio : ListaDocumentos::docto_id;
    int fila = int(semilla % quint32(filas.filas()));
    // On replay, the recorded id or folio finds its row, and the last match wins. When nothing
    // matches, the drawn row stays.
    for (int f = 0; !eleccion.isEmpty() && f < filas.filas(); ++f)
        if (filas.texto(f, campo) == eleccion)
            fila = f;
    filas.irAFila(fila);
    // The value chosen is written back, so a replay opens the same document.
    eleccion = filas.texto(fila, campo);
    ContextoCaptura c = m_base;
    c.NuevoD = false;
    c.EsOV = !cotizacion;
    c.Cotizacion = cotizacion;
    c.modulo = cotizacion ? kModuloCotizaciones : kModuloOrdenes;
    // Flags, folio and id come from the list's current row, which irAFila has just moved to.
    c.surtida = lista.surtidaActual();
    c.cancelada = lista.canceladaActual();
    c.vFolio = lista.folioActual();
    c.ID = lista.idActual();
    abre(c);
    return QStringLiteral("folio %1%2").arg(c.vFolio, c.surtida ? QStringLiteral(" (surtida)")
                                                     : c.cancelada ? QStringLiteral(" (cancelada)") : QString());
}

// The ERP gives up the customer of a pending order that the cashiers do not
// pick for new documents.
QString Estacion::bajaCliente(quint32 semilla, QString& eleccion)
{
    std::vector<int> candidatos;
    auto q = m_sesion->creaQuery(true);
    // Customers of pending orders who are still active.
    q->exec(QStringLiteral("select distinct m.cliente_id from doctos_pv m\n"
                           "where m.tipo_docto = 'O' and m.estatus = 'P'\n"
                           "  and exists (select 1 from clientes c where c.cliente_id = m.cliente_id and c.estatus = 'A')\n"
                           "order by 1"));
    while (q->next())
        if (std::find(m_catalogo.clientes.begin(), m_catalogo.clientes.end(), q->toInt(0)) == m_catalogo.clientes.end())
            candidatos.push_back(q->toInt(0));
    // The read cursor closes before the update starts.
    q->close();
    if (candidatos.empty())
        return QStringLiteral("ningún cliente");
    bool elegido = false;
    int cliente = eleccion.toInt(&elegido);
    // A recorded choice that is no longer a candidate is redrawn from the seed.
    if (!elegido || std::find(candidatos.begin(), candidatos.end(), cliente) == candidatos.end())
        cliente = candidatos[semilla % quint32(candidatos.size())];
    eleccion = QString::number(cliente);
    // The status change to 'B' runs in its own read-committed transaction, committed at once, so
    // the other connections see it on their next read.
    db::Transaction erp(m_sesion->fbDatabase, db::TransactionKind::ReadCommitted);
    erp.start();
    db::Query baja(m_sesion->fbDatabase, erp);
    baja.exec(QStringLiteral("update clientes set estatus = 'B' where cliente_id = :id"), {{QStringLiteral("id"), cliente}});
    erp.commit();
    return QStringLiteral("cliente %1").arg(cliente);
}
