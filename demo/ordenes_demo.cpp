/*
 * Generates demo sales orders and quotes by driving the same Captura logic a cashier uses, then
 * rewrites dates and history directly in the database. prepara loads the sample articles,
 * customers, kits and each cash register with its cashiers, and grants full rights to the orders
 * and quotes modules. genera and generaCotizaciones call prepara first and return when any of
 * those sets is empty. Saves go through guarda, while a stack-local MensajesDemo answers the
 * prompts. The captures are then released, and a separate transaction backdates the saved
 * documents. In genera, the same transaction also turns some orders into sales and cancels one of
 * them.
 */
#include "ordenes_demo.h"

#include "pos_line_catalog.h"

#include "capture/captura.h"
#include "comun/mensaje.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Module numbers whose Sesion::AccesoModulos entries get full rights. Switching a capture to 31
// makes it capture quotes.
constexpr int kModuloOrdenes = 30;
constexpr int kModuloCotizaciones = 31;
// History reaches at most 120 days back. Older quotes and orders are drawn from that range.
constexpr int kDiasDeHistoria = 120;

// Three of the eight entries are empty strings, which leave the observation blank when picked.
const QStringList& referencias()
{
    static const QStringList lista = {
        QString(), QString(), QString(), QStringLiteral("Obra calle Hidalgo"), QStringLiteral("Pasa a recoger en la tarde"),
        QStringLiteral("Pedido por WhatsApp"), QStringLiteral("Entrega a domicilio"), QStringLiteral("Cotizado ayer"),
    };
    return lista;
}

// Nobody reads the capture's messages here: questions get "Sí", and the last
// text explains a refused save.
class MensajesDemo : public MensajePresenter {
public:
    // Installs itself as the message presenter on construction and restores the previous one on
    // destruction. Its lifetime must therefore enclose every capture call, which is why genera and
    // generaCotizaciones create it first.
    MensajesDemo() : m_anterior(instalaPresentadorMensajes(this)) {}
    ~MensajesDemo() override { instalaPresentadorMensajes(m_anterior); }
    int mostrar(const QString& texto, const QString&, unsigned opciones) override
    {
        ultimo = texto;
        // Yes/No questions are answered Yes and everything else OK. The text is kept in ultimo so
        // a failure can report it.
        return mb::botones(opciones) == mb::YesNo ? mb::IdYes : mb::IdOk;
    }
    QString ultimo;

private:
    MensajePresenter* m_anterior;
};

// A save refused over one line (a price under the minimum once the
// customer's discount applies, say) is put right as the cashier would, by
// taking that line off; any other refusal is a fault of the demo.
void guarda(Captura& captura, const MensajesDemo& mensajes)
{
    // Holds the grid row the capture asks to focus after a refused save, or -1 when focus goes to
    // any other control.
    int filaSenalada = -1;
    // The connection is dropped when guarda leaves, including by exception, so the lambda never
    // outlives filaSenalada.
    struct Desconecta {
        QMetaObject::Connection foco;
        ~Desconecta() { QObject::disconnect(foco); }
    } desconecta{QObject::connect(&captura, &Captura::focoSolicitado, [&](const FocoCaptura& f) {
        filaSenalada = f.control == FocoCaptura::Control::Rejilla ? f.fila : -1;
    })};
    while (!captura.Guarda(false)) {
        // Throws when the refusal points at no grid row, at a row out of range, or when only one
        // line is left. The last message text becomes the error.
        if (filaSenalada < 0 || filaSenalada >= captura.mDetalle().filas() || captura.mDetalle().partidas() <= 1)
            throw std::runtime_error(
                QStringLiteral("No se guardó una orden de demostración: %1").arg(mensajes.ultimo).toStdString());
        // Each pass removes one line and resets the row, so the next refusal must name its own row
        // and the loop ends.
        captura.EliminaLinea(filaSenalada);
        filaSenalada = -1;
    }
}

} // namespace

OrdenesDemo::OrdenesDemo(Sesion& sesion) : m_sesion(sesion) {}

OrdenesDemo::~OrdenesDemo() = default;

void OrdenesDemo::prepara()
{
    // Loads only once: a filled m_cajas marks that the catalog and the registers are in place.
    if (!m_cajas.empty())
        return;
    // The demo's rights do not limit what the capture may do here.
    m_sesion.AccesoModulos[size_t(kModuloOrdenes)] = kTodosLosPermisos;
    m_sesion.AccesoModulos[size_t(kModuloCotizaciones)] = kTodosLosPermisos;
    // cargaCatalogo must run first, because cargaCajas copies m_clientePredeterminado, which
    // cargaCatalogo reads, into every register's context.
    cargaCatalogo();
    cargaCajas();
}

// One capture per cash register, as its list would open it.
std::vector<std::unique_ptr<Captura>> OrdenesDemo::capturas(bool cotizacion)
{
    // For quotes, each register's context switches to the quotes module, with EsOV off and
    // Cotizacion on. The price and discount settings stay those of the register.
    std::vector<std::unique_ptr<Captura>> lista;
    for (const Caja& caja : m_cajas) {
        ContextoCaptura c = caja.contexto;
        if (cotizacion) {
            c.modulo = kModuloCotizaciones;
            c.EsOV = false;
            c.Cotizacion = true;
        }
        lista.push_back(std::make_unique<Captura>(m_sesion, c));
        // Every capture is shown and then set to OrdenSinImp. One capture per register is reused
        // for every document saved at it.
        lista.back()->muestra();
        lista.back()->ajustes().OrdenSinImp = true;
    }
    return lista;
}

void OrdenesDemo::genera(int ordenes)
{
    MensajesDemo mensajes;
    prepara();
    if (ordenes <= 0 || m_articulos.empty() || m_clientes.empty() || m_cajas.empty())
        return;

    std::vector<std::unique_ptr<Captura>> capturas = this->capturas(false);
    std::vector<Guardada> guardadas;
    for (const QDateTime& fecha : fechas(ordenes)) {
        // Each order takes a random register and one of that register's cashiers. The saved
        // FolioInt is kept with the register and the intended date, and is used later as
        // docto_pv_id.
        const size_t c = size_t(m_azar.between(0, int(m_cajas.size()) - 1));
        Captura& captura = *capturas[c];
        const std::vector<int>& cajeros = m_cajas[c].cajeros;
        captura.contexto().CajeroID = cajeros[size_t(m_azar.between(0, int(cajeros.size()) - 1))];
        llena(captura);
        guarda(captura, mensajes);
        guardadas.push_back({captura.encabezado().FolioInt, m_cajas[c].contexto.CajaID, fecha});
    }
    capturas.clear();

    // The backdating, the conversions and the cancellation share one read-committed transaction.
    // An exception skips the commit.
    db::Transaction transaccion(m_sesion.fbDatabase, db::TransactionKind::ReadCommitted);
    transaccion.start();
    for (const Guardada& orden : guardadas)
        fechaAtras(transaccion, orden);
    // Orders of more than a week ago have often been paid at the register
    // by now; the oldest one at least, so that the list shows sales.
    const QDate haceUnaSemana = QDate::currentDate().addDays(-7);
    std::vector<int> ventas;
    for (const Guardada& orden : guardadas) {
        // The first saved order is the oldest, because the dates are sorted, and with ventas still
        // empty it is always converted. Later orders older than seven days convert with a 45
        // percent chance, so ventas is never empty here.
        const bool pagable = &orden == &guardadas.front() || orden.fecha.date() < haceUnaSemana;
        if (pagable && (ventas.empty() || m_azar.chance(0.45)))
            ventas.push_back(convierteEnVenta(transaccion, orden));
    }
    // One random sale, possibly the only one, is marked cancelled.
    cancela(transaccion, ventas[size_t(m_azar.between(0, int(ventas.size()) - 1))]);
    transaccion.commit();
}

// Quotes of the last months and of this week; about a third of the older
// ones were taken up by the customer: an order was made from them at the
// counter a few days later, which marked them served.
void OrdenesDemo::generaCotizaciones(int cotizaciones)
{
    MensajesDemo mensajes;
    prepara();
    if (cotizaciones <= 0 || m_articulos.empty() || m_clientes.empty() || m_cajas.empty())
        return;

    std::vector<std::unique_ptr<Captura>> capturas = this->capturas(true);
    std::vector<Guardada> guardadas;
    const QDate hoy = QDate::currentDate();
    for (int i = 0; i < cotizaciones; ++i) {
        // 30 percent of quotes fall in the current week. dayOfWeek() % 7 is 1 on Monday and 0 on
        // Sunday, so on a Wednesday (3) the quote goes 0 to 3 days back. The rest go 8 to 120 days
        // back.
        const QDate dia = m_azar.chance(0.3) ? hoy.addDays(-m_azar.between(0, hoy.dayOfWeek() % 7))
                                             : hoy.addDays(-m_azar.between(8, kDiasDeHistoria));
        const size_t c = size_t(m_azar.between(0, int(m_cajas.size()) - 1));
        Captura& captura = *capturas[c];
        llena(captura);
        // Quotes are where the kits are priced for projects.
        if (!m_juegos.empty() && m_azar.chance(0.3))
            agregaLinea(captura, m_juegos[size_t(m_azar.between(0, int(m_juegos.size()) - 1))], m_azar.between(1, 3));
        guarda(captura, mensajes);
        // Quotes get a noon time, though only the date is written back later.
        guardadas.push_back({captura.encabezado().FolioInt, m_cajas[c].contexto.CajaID, QDateTime(dia, QTime(12, 0))});
    }
    capturas.clear();

    std::vector<Guardada> ordenes;
    for (const Guardada& cotizacion : guardadas) {
        // Quotes dated within the last seven days are skipped. Each older quote is taken up with a
        // 35 percent chance.
        if (cotizacion.fecha.date() > hoy.addDays(-8) || !m_azar.chance(0.35))
            continue;
        // The register is found by CajaID. It exists because the quote was saved at one of the
        // entries in m_cajas.
        Caja& caja = *std::find_if(m_cajas.begin(), m_cajas.end(),
                                   [&](const Caja& k) { return k.contexto.CajaID == cotizacion.caja; });
        ContextoCaptura contexto = caja.contexto;
        // eligeCotizacion answers the capture's choice of quote with this quote's folio, and the
        // register's first cashier takes the order.
        contexto.eligeCotizacion = [folio = cotizacion.id] { return std::optional<int>(folio); };
        contexto.CajeroID = caja.cajeros.front();
        Captura orden(m_sesion, contexto);
        orden.muestra();
        orden.ajustes().OrdenSinImp = true;
        // Cotizar loads the quote into the new order. If it fails, the demo stops with the last
        // message.
        if (!orden.Cotizar())
            throw std::runtime_error(QStringLiteral("No se cargó la cotización de demostración %1: %2")
                                         .arg(cotizacion.id)
                                         .arg(mensajes.ultimo)
                                         .toStdString());
        guarda(orden, mensajes);
        // The order is dated 1 to 6 days after the quote, but never later than now.
        const QDateTime pedido = std::min(QDateTime::currentDateTime(), cotizacion.fecha.addDays(m_azar.between(1, 6)));
        ordenes.push_back({orden.encabezado().FolioInt, cotizacion.caja, pedido});
    }

    db::Transaction transaccion(m_sesion.fbDatabase, db::TransactionKind::ReadCommitted);
    transaccion.start();
    // Quotes are backdated by folio in zrt_ov_cotiza. The orders made from them are backdated
    // through fechaAtras, like ordinary orders.
    for (const Guardada& cotizacion : guardadas)
        fechaAtrasCotizacion(transaccion, cotizacion);
    for (const Guardada& orden : ordenes)
        fechaAtras(transaccion, orden);
    transaccion.commit();
}

void OrdenesDemo::cargaCatalogo()
{
    db::Transaction lectura(m_sesion.fbDatabase, db::TransactionKind::ReadCommitted);
    lectura.start();
    // Requests 5000 articles with the stock flag false and 3000 customers, read in a short
    // read-committed transaction.
    m_articulos = sampleArticles(m_sesion.fbDatabase, lectura, 5000, false);
    m_clientes = sampleCustomers(m_sesion.fbDatabase, lectura, 3000);
    db::Query q(m_sesion.fbDatabase, lectura);
    // Active kits (es_juego S) that have a price in price list 1 are collected for agregaLinea.
    q.exec(QStringLiteral("select a.articulo_id from articulos a"
                          " where a.es_juego = 'S' and a.estatus = 'A'"
                          "   and exists (select 1 from precios_articulos p"
                          "               where p.articulo_id = a.articulo_id and p.precio_empresa_id = 1)"
                          " order by a.articulo_id"));
    while (q.next())
        m_juegos.push_back(q.toInt(0));
    q.close();
    lectura.commit();
    // An entry that reads as 0 disables walk-in orders in llena.
    m_clientePredeterminado = m_sesion.registro().lee(QStringLiteral("cliente predet")).toInt();
}

// Every cash register that numbers orders, with the settings the orders
// list would give its capture window, and the cashiers who may work at it.
void OrdenesDemo::cargaCajas()
{
    Registro& r = m_sesion.registro();
    ContextoCaptura base;
    base.modulo = kModuloOrdenes;
    // The base context copies the price and discount settings from the registry, and every
    // register starts from it.
    base.Precio1 = r.lee(QStringLiteral("precio1")).toInt();
    base.Precio2 = r.lee(QStringLiteral("precio2")).toInt();
    base.CteID = m_clientePredeterminado;
    base.PrecIVA = r.leeSN(QStringLiteral("precio captura con iva"));
    base.RecalcPrecios = r.leeSN(QStringLiteral("recalcular precios plazo"));
    base.columnaDescuento = r.leeSN(QStringLiteral("clomuna descuento"));
    base.modificarDescuento = r.leeSN(QStringLiteral("modificar descuento"));
    auto q = m_sesion.creaQuery(true);
    // PrecioLista is the id of the price list whose name ends in 'Precio de lista'.
    base.PrecioLista = q->scalar(QStringLiteral("select precio_empresa_id from precios_empresa"
                                                " where nombre like '%Precio de lista'"))
                           .toInt();
    // Only registers with an order folio row (tipo_docto 'O') in folios_cajas qualify.
    q->exec(QStringLiteral("select c.caja_id, c.almacen_id, c.sucursal_id from cajas c"
                           " where exists (select 1 from folios_cajas f"
                           "               where f.caja_id = c.caja_id and f.tipo_docto = 'O')"
                           " order by c.caja_id"));
    while (q->next()) {
        Caja caja{base, {}};
        caja.contexto.CajaID = q->toInt(0);
        caja.contexto.AlmID = q->toInt(1);
        // AlmID and IDAlmacen both take the register's warehouse.
        caja.contexto.IDAlmacen = caja.contexto.AlmID;
        caja.contexto.suc_id = q->toInt(2);
        m_cajas.push_back(caja);
    }
    q->close();
    for (Caja& caja : m_cajas) {
        // A cashier qualifies when allowed to operate any register (operar_cajas T) or when
        // assigned to this register in cajas_cajeros. The same query object runs again for each
        // register.
        q->exec(QStringLiteral("select j.cajero_id from cajeros j"
                               " where j.operar_cajas = 'T' or exists (select 1 from cajas_cajeros cc"
                               "   where cc.caja_id = :caja and cc.cajero_id = j.cajero_id)"
                               " order by j.cajero_id"),
                {{QStringLiteral("caja"), caja.contexto.CajaID}});
        while (q->next())
            caja.cajeros.push_back(q->toInt(0));
        q->close();
    }
    // Registers without cashiers are dropped, so the cashier pick in genera always has at least
    // one candidate.
    m_cajas.erase(std::remove_if(m_cajas.begin(), m_cajas.end(), [](const Caja& c) { return c.cajeros.empty(); }),
                  m_cajas.end());
}

// Shop hours of the last months, a busier today, in order: folios grow
// with the dates as they would at the counter.
std::vector<QDateTime> OrdenesDemo::fechas(int ordenes)
{
    const QDate hoy = QDate::currentDate();
    std::vector<QDateTime> lista;
    for (int i = 0; i < ordenes; ++i) {
        // One date in ten is today and the rest fall 1 to 120 days back. Times run from 9:00:00 to
        // 18:59:59.
        const QDate dia = m_azar.chance(0.1) ? hoy : hoy.addDays(-m_azar.between(1, kDiasDeHistoria));
        lista.emplace_back(dia, QTime(m_azar.between(9, 18), m_azar.between(0, 59), m_azar.between(0, 59)));
    }
    std::sort(lista.begin(), lista.end());
    return lista;
}

void OrdenesDemo::llena(Captura& captura)
{
    // Each fill starts a new document on the reused capture.
    captura.NuevoDocumento(false);
    // A third of the counter's orders go to the walk-in customer.
    const bool mostrador = m_clientePredeterminado > 0 && m_azar.chance(0.3);
    // With a 30 percent chance the first try is the default customer; every other try is a random
    // sampled customer. When the 21st try is refused, the demo stops.
    for (int intento = 0; !captura.SeleccionaCliente(
             mostrador && intento == 0 ? m_clientePredeterminado
                                       : m_clientes[size_t(m_azar.between(0, int(m_clientes.size()) - 1))].id);
         ++intento) {
        if (intento == 20)
            throw std::runtime_error("La captura rechazó a los clientes de la demostración");
    }
    captura.encabezado().Obs = m_azar.pick(referencias());

    // Aims for 1 to 6 distinct articles but gives up after 20 draws, so an order may end with
    // fewer lines. Articles already used are skipped, and an article refused by agregaLinea does
    // not count.
    const int lineas = m_azar.between(1, 6);
    std::vector<int> usados;
    for (int intento = 0; intento < 20 && int(usados.size()) < lineas; ++intento) {
        const SampleArticle& a = m_articulos[size_t(m_azar.between(0, int(m_articulos.size()) - 1))];
        if (std::find(usados.begin(), usados.end(), a.id) == usados.end()
            && agregaLinea(captura, a.id, a.price < 20 ? m_azar.between(5, 100) : m_azar.between(1, 8)))
            usados.push_back(a.id);
    }
    // About one order in five also gets 1 or 2 of a random kit.
    if (!m_juegos.empty() && m_azar.chance(0.2))
        agregaLinea(captura, m_juegos[size_t(m_azar.between(0, int(m_juegos.size()) - 1))], m_azar.between(1, 2));
}

// As the cashier does it: the article, its quantity typed over, now and
// then a discount or a note. An article without a price in the customer's
// list is taken off again (false).
bool OrdenesDemo::agregaLinea(Captura& captura, int articulo, double cantidad)
{
    captura.AgregaArtDoc(articulo, cantidad);
    const int fila = captura.mDetalle().primeraFilaDe(articulo); // an order names each article once
    // A negative row means the capture did not add the article.
    if (fila < 0)
        return false;
    // A price of zero or less means the customer's price list has none. The row is removed, and
    // false lets llena draw another article.
    if (captura.mDetalle().linea(fila).PrecioEdit <= Money{}) {
        captura.EliminaLinea(fila);
        return false;
    }
    // The quantity is validated as typed text. Then a 5, 10 or 15 percent discount goes on about
    // one line in five, and a catalog note on about one in eight.
    captura.ValidaCantidad(fila, QString::number(cantidad));
    if (m_azar.chance(0.2))
        captura.ValidaDescuento(fila, QString::number(m_azar.between(1, 3) * 5));
    if (m_azar.chance(0.12))
        captura.asignaNota(fila, PosLineCatalog::note(m_azar));
    return true;
}

// The save stamps the server's current time: the demo backdates its
// history with a plain update of the dates afterwards.
void OrdenesDemo::fechaAtras(db::Transaction& transaccion, const Guardada& orden)
{
    // The header gets its date, time and both stamps from orden.fecha. zrt_doctos_pv, keyed by the
    // same id, gets only the date.
    db::Query q(m_sesion.fbDatabase, transaccion);
    q.exec(QStringLiteral("update doctos_pv set fecha = :fecha, hora = :hora, fecha_hora_creacion = :momento,"
                          " fecha_hora_ult_modif = :momento where docto_pv_id = :id"),
           {{QStringLiteral("id"), orden.id},
            {QStringLiteral("fecha"), orden.fecha.date()},
            {QStringLiteral("hora"), orden.fecha.time()},
            {QStringLiteral("momento"), orden.fecha}});
    q.exec(QStringLiteral("update zrt_doctos_pv set fecha = :fecha where docto_pv_id = :id"),
           {{QStringLiteral("id"), orden.id}, {QStringLiteral("fecha"), orden.fecha.date()}});
}

void OrdenesDemo::fechaAtrasCotizacion(db::Transaction& transaccion, const Guardada& cotizacion)
{
    db::Query q(m_sesion.fbDatabase, transaccion);
    // Quotes are matched by folio in zrt_ov_cotiza, and only their date changes.
    q.exec(QStringLiteral("update zrt_ov_cotiza set fecha = :fecha where folio = :folio"),
           {{QStringLiteral("folio"), cotizacion.id}, {QStringLiteral("fecha"), cotizacion.fecha.date()}});
}

// The ERP's way: the sale is a copy of the order under the register's next
// sale folio, linked to it; then the order is deleted, and the system's
// trigger records the sale on the order's shadow row.
int OrdenesDemo::convierteEnVenta(db::Transaction& transaccion, const Guardada& orden)
{
    db::Query q(m_sesion.fbDatabase, transaccion);
    q.setTrimText(true);
    const auto nuevoId = [&] {
        return q.scalar(QStringLiteral("select gen_id(ID_DOCTOS, 1) from rdb$database")).toInt();
    };
    q.exec(QStringLiteral("select serie, consecutivo from folios_cajas where caja_id = :caja and tipo_docto = 'V'"),
           {{QStringLiteral("caja"), orden.caja}});
    // A register with no sale folio row ('V') stops the demo.
    if (!q.next())
        throw std::runtime_error("Una caja de la demostración no tiene folio de ventas");
    const QString serie = q.string(0);
    // Pads consecutivo with zeros up to nine characters: serie "A" with consecutivo 42 gives
    // "A00000042".
    const QString folio = serie + QString::number(q.toInt(1)).rightJustified(9 - int(serie.size()), QLatin1Char('0'));
    q.close();
    // The counter advances in the same transaction right after the read, so the next conversion at
    // this register gets the following folio.
    q.exec(QStringLiteral("update folios_cajas set consecutivo = consecutivo + 1"
                          " where caja_id = :caja and tipo_docto = 'V'"),
           {{QStringLiteral("caja"), orden.caja}});

    // The sale is paid 0 to 3 days after the order, but never later than now. Its date, time and
    // both stamps come from this moment.
    const QDateTime cobro = std::min(QDateTime::currentDateTime(), orden.fecha.addDays(m_azar.between(0, 3)));
    const int venta = nuevoId();
    const QString copiadas = QStringLiteral(
        "caja_id, cajero_id, clave_cliente, cliente_id, almacen_id, moneda_id, impuesto_incluido, tipo_cambio,"
        " tipo_dscto, dscto_pctje, dscto_importe, aplicado, importe_neto, total_impuestos, importe_donativo, total_fpgc,"
        " ticket_emitido, forma_global_emitida, forma_emitida, contabilizado, sistema_origen, cargar_sun, persona,"
        " descripcion, es_cfd, enviado, vendedor_id, sucursal_id, usuario_creador, usuario_ult_modif");
    // The sale header copies the listed columns of the order, adding a new id, type V, the new
    // folio, and N for both estatus and unid_comprom.
    q.exec(QStringLiteral("insert into doctos_pv (docto_pv_id, tipo_docto, folio, fecha, hora, estatus, unid_comprom,"
                          " fecha_hora_creacion, fecha_hora_ult_modif, %1)"
                          " select :venta, 'V', :folio, :fecha, :hora, 'N', 'N', :momento, :momento, %1"
                          " from doctos_pv where docto_pv_id = :orden")
               .arg(copiadas),
           {{QStringLiteral("venta"), venta},
            {QStringLiteral("folio"), folio},
            {QStringLiteral("fecha"), cobro.date()},
            {QStringLiteral("hora"), cobro.time()},
            {QStringLiteral("momento"), cobro},
            {QStringLiteral("orden"), orden.id}});

    QList<int> renglones;
    q.exec(QStringLiteral("select docto_pv_det_id from doctos_pv_det where docto_pv_id = :orden"),
           {{QStringLiteral("orden"), orden.id}});
    while (q.next())
        renglones << q.toInt(0);
    q.close();
    // Maps each order line id to its copy in the sale, so the kit links can be rebuilt on the
    // copied rows.
    QMap<int, int> copias;
    for (int renglon : renglones) {
        const int copia = nuevoId();
        copias.insert(renglon, copia);
        q.exec(QStringLiteral("insert into doctos_pv_det (docto_pv_det_id, docto_pv_id, clave_articulo, articulo_id,"
                              " unidades, unidades_dev, tipo_contab_unid, precio_unitario, precio_unitario_impto,"
                              " pctje_dscto, precio_total_neto, precio_modificado, pctje_comis, rol, es_tran_elect,"
                              " posicion, notas, vendedor_id)"
                              " select :copia, :venta, clave_articulo, articulo_id, unidades, unidades_dev,"
                              " tipo_contab_unid, precio_unitario, precio_unitario_impto, pctje_dscto,"
                              " precio_total_neto, precio_modificado, pctje_comis, rol, es_tran_elect, posicion,"
                              " notas, vendedor_id"
                              " from doctos_pv_det where docto_pv_det_id = :renglon"),
               {{QStringLiteral("copia"), copia}, {QStringLiteral("venta"), venta},
                {QStringLiteral("renglon"), renglon}});
    }
    // A kit's components stay tied to the kit's row of the sale.
    QList<QPair<int, int>> componentes;
    q.exec(QStringLiteral("select s.docto_pv_det_id, s.sub_movto_pv_id from Sub_Movtos_pv s"
                          " join doctos_pv_det d on d.docto_pv_det_id = s.docto_pv_det_id"
                          " where d.docto_pv_id = :orden"),
           {{QStringLiteral("orden"), orden.id}});
    while (q.next())
        componentes.append({q.toInt(0), q.toInt(1)});
    q.close();
    // Both ends of every kit link are translated through copias into rows of the sale.
    for (const auto& [juego, componente] : componentes)
        q.exec(QStringLiteral("insert into Sub_Movtos_pv (docto_pv_det_id, sub_movto_pv_id) values (:juego, :componente)"),
               {{QStringLiteral("juego"), copias.value(juego)}, {QStringLiteral("componente"), copias.value(componente)}});

    // Links the order, as source, to the sale, as destination, before the order is deleted. The
    // link's id comes from the same sequence.
    q.exec(QStringLiteral("insert into doctos_pv_ligas (docto_pv_liga_id, docto_pv_fte_id, docto_pv_dest_id)"
                          " values (:liga, :orden, :venta)"),
           {{QStringLiteral("liga"), nuevoId()}, {QStringLiteral("orden"), orden.id}, {QStringLiteral("venta"), venta}});
    // Deleting the order comes last, after its lines and kit links have been copied.
    q.exec(QStringLiteral("delete from doctos_pv where docto_pv_id = :orden"), {{QStringLiteral("orden"), orden.id}});
    return venta;
}

void OrdenesDemo::cancela(db::Transaction& transaccion, int venta)
{
    db::Query q(m_sesion.fbDatabase, transaccion);
    // Cancelling only sets estatus C on the sale header and leaves its lines untouched.
    q.exec(QStringLiteral("update doctos_pv set estatus = 'C' where docto_pv_id = :venta"),
           {{QStringLiteral("venta"), venta}});
}
