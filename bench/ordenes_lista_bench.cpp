/*
 * Tops up the orders list benchmark's year with synthetic orders written directly through SQL.
 * completa counts what the year already holds, reads the regular customers and cash registers, and
 * reserves a block of ids from the ID_DOCTOS generator. In one read-committed transaction it then
 * inserts each order, plus a sale and a link for even numbers, and the order's shadow row. Every
 * field comes from the order number by fixed arithmetic, so a given number always maps to the same
 * customer slot, register, day, time and amount.
 */
#include "ordenes_lista_bench.h"

#include "db/query.h"
#include "db/transaction.h"
#include "money/money.h"
#include "shell/sesion.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

const QString kSerieOrden = QStringLiteral("L");
const QString kSerieVenta = QStringLiteral("LV");
// The rough number of customers clientesHabituales keeps.
constexpr int kClientesHabituales = 500;
// A prime stride: consecutive orders land on scattered days, customers and amounts.
constexpr int kSalto = 7919;

// A customer as the orders record it: its id, its key of role 1 (empty when it has none) and its
// payment condition (null when it has none).
struct Cliente {
    int id = 0;
    QString clave;
    QVariant condicion;
};

// A cash register with its warehouse and branch. cajero is the lowest cashier id overall, the same
// for every register.
struct Caja {
    int id = 0;
    int almacen = 0;
    int sucursal = 0;
    int cajero = 0;
};

// Orders cycle through these references. Three of the eight are empty, so about three orders in
// eight carry no person.
const QStringList& referencias()
{
    static const QStringList lista = {
        QString(), QString(), QString(), QStringLiteral("Obra Av. Patria"), QStringLiteral("Recoge el Sr. Pérez"),
        QStringLiteral("Entregar por la mañana"), QStringLiteral("Pedido por teléfono"), QStringLiteral("Remodelación baño"),
    };
    return lista;
}

QString folio(const QString& serie, int numero)
{
    // Zero-pads the number so that the series plus digits make 9 characters. folio("L", 42) gives
    // "L00000042" and folio("LV", 42) gives "LV0000042". A longer number is not cut.
    return serie + QString::number(numero).rightJustified(9 - int(serie.size()), QLatin1Char('0'));
}

// Every n-th active customer, so that each comes back several times in the year.
std::vector<Cliente> clientesHabituales(db::Query& q)
{
    // The left join keeps customers that have no key of role 1.
    q.exec(QStringLiteral("select c.cliente_id, k.clave_cliente, c.cond_pago_id\n"
                          "from clientes c\n"
                          "  left join claves_clientes k on k.cliente_id = c.cliente_id and k.rol_clave_cli_id = 1\n"
                          "where c.estatus = 'A'\n"
                          "order by c.cliente_id"));
    std::vector<Cliente> todos;
    while (q.next())
        todos.push_back({q.toInt(0), q.string(1), q.isNull(2) ? QVariant() : QVariant(q.toInt(2))});
    // Closed so the same query object can run the next statement.
    q.close();
    if (todos.empty())
        throw std::runtime_error("el ERP no tiene clientes activos");
    // 50000 customers give a stride of 100 and 500 kept, and 1200 give a stride of 2 and 600 kept.
    // Below 1000, every customer is kept.
    const size_t paso = std::max<size_t>(1, todos.size() / kClientesHabituales);
    std::vector<Cliente> habituales;
    for (size_t i = 0; i < todos.size(); i += paso)
        habituales.push_back(todos[i]);
    return habituales;
}

std::vector<Caja> cajas(db::Query& q)
{
    // The subquery gives the same lowest cashier id on every row.
    q.exec(QStringLiteral("select c.caja_id, c.almacen_id, c.sucursal_id,\n"
                          "  (select min(j.cajero_id) from cajeros j)\n"
                          "from cajas c\n"
                          "order by c.caja_id"));
    std::vector<Caja> lista;
    while (q.next())
        lista.push_back({q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3)});
    q.close();
    // Only the first row's cashier is checked, since every row carries the same value.
    if (lista.empty() || lista.front().cajero == 0)
        throw std::runtime_error("el ERP no tiene cajas o cajeros");
    return lista;
}

} // namespace

// Both dates are bound as parameters, and between includes 1 January and 31 December.
int OrdenesListaBench::enPeriodo(Sesion& sesion)
{
    return sesion.creaQuery(true)
        ->scalar(QStringLiteral("select count(*) from doctos_pv\n"
                                "where tipo_docto = 'O' and fecha between :inicio and :fin"),
                 {{QStringLiteral("inicio"), inicio()}, {QStringLiteral("fin"), fin()}})
        .toInt();
}

int OrdenesListaBench::completa(Sesion& sesion, int n)
{
    // Only the shortfall is added. Nothing is added when the year already holds n orders or more.
    const int faltan = n - enPeriodo(sesion);
    if (faltan <= 0)
        return 0;
    db::Transaction transaccion(sesion.fbDatabase, db::TransactionKind::ReadCommitted);
    transaccion.start();
    db::Query q(sesion.fbDatabase, transaccion);
    q.setTrimText(true);
    const std::vector<Cliente> clientes = clientesHabituales(q);
    const std::vector<Caja> listaCajas = cajas(q);
    // Numbering continues after every existing "L" order, whatever its date. With 300 of them, the
    // first new number is 301.
    const int primero = 1 + q.scalar(QStringLiteral("select count(*) from doctos_pv\n"
                                                    "where tipo_docto = 'O' and folio starting with :serie"),
                                     {{QStringLiteral("serie"), kSerieOrden}})
                                .toInt();
    const int ultimo = primero + faltan - 1;
    // Even numbers became sales: each takes a sale and a link besides the order.
    const int ventas = ultimo / 2 - (primero - 1) / 2;
    // One id per order plus two per sale, one for the sale and one for its link. So 10 orders with
    // 5 sales need 20 ids.
    const int ids = faltan + 2 * ventas;
    // gen_id advances the generator by ids and returns its new value, which reserves the block
    // from value-ids+1 to value. From 1000 with 20 ids it returns 1020, and ids run from 1001 to
    // 1020.
    int siguienteId = int(q.scalar(QStringLiteral("select gen_id(ID_DOCTOS, cast(:cuantos as integer)) from rdb$database"),
                                   {{QStringLiteral("cuantos"), ids}})
                              .toLongLong())
                      - ids + 1;

    // The three inserts are prepared once and executed once per row.
    db::Query documento(sesion.fbDatabase, transaccion);
    documento.prepare(QStringLiteral(
        "insert into doctos_pv (docto_pv_id, caja_id, tipo_docto, folio, fecha, hora, cajero_id, clave_cliente,\n"
        "  cliente_id, almacen_id, estatus, aplicado, importe_neto, total_impuestos, persona, unid_comprom,\n"
        "  sucursal_id, usuario_creador, fecha_hora_creacion, usuario_ult_modif, fecha_hora_ult_modif)\n"
        "values (:id, :caja, :tipo, :folio, :fecha, :hora, :cajero, :clave, :cliente, :almacen, :estatus, 'S',\n"
        "  :neto, :impuestos, :persona, 'N', :sucursal, 'CAJERO1', :momento, 'CAJERO1', :momento)"));
    // The shadow row carries the order's customer, its payment condition and, for a sold order,
    // the sale's id.
    db::Query sombra(sesion.fbDatabase, transaccion);
    sombra.prepare(QStringLiteral("insert into zrt_doctos_pv (docto_pv_id, folio, fecha, cliente_id, cond_pago_id,\n"
                                  "  doctos_pv_id_dest)\n"
                                  "values (:id, :folio, :fecha, :cliente, :condicion, :venta)"));
    db::Query liga(sesion.fbDatabase, transaccion);
    liga.prepare(QStringLiteral("insert into doctos_pv_ligas (docto_pv_liga_id, docto_pv_fte_id, docto_pv_dest_id)\n"
                                "values (:id, :orden, :venta)"));

    // The year's days counted inclusively, 366 for 2020, which is the range for the day offset
    // below.
    const int dias = int(inicio().daysTo(fin())) + 1;
    const auto inserta = [&](int id, const Caja& caja, const QString& tipo, const QString& elFolio, const QDateTime& momento,
                             const Cliente& cliente, const QString& estatus, const Money& neto, const QString& persona) {
        // Taxes are 16% of the net amount. An empty customer key or person is stored as null.
        documento.setParams({{QStringLiteral("id"), id},
                             {QStringLiteral("caja"), caja.id},
                             {QStringLiteral("tipo"), tipo},
                             {QStringLiteral("folio"), elFolio},
                             {QStringLiteral("fecha"), momento.date()},
                             {QStringLiteral("hora"), momento.time()},
                             {QStringLiteral("cajero"), caja.cajero},
                             {QStringLiteral("clave"), cliente.clave.isEmpty() ? QVariant() : QVariant(cliente.clave)},
                             {QStringLiteral("cliente"), cliente.id},
                             {QStringLiteral("almacen"), caja.almacen},
                             {QStringLiteral("estatus"), estatus},
                             {QStringLiteral("neto"), QVariant::fromValue(neto)},
                             {QStringLiteral("impuestos"), QVariant::fromValue(Money::fromDouble(neto.toDouble() * 0.16))},
                             {QStringLiteral("persona"), persona.isEmpty() ? QVariant() : QVariant(persona)},
                             {QStringLiteral("sucursal"), caja.sucursal},
                             {QStringLiteral("momento"), momento}});
        documento.execute();
    };

    for (int numero = primero; numero <= ultimo; ++numero) {
        // The product is computed in 64 bits, so a large number times the stride cannot overflow.
        const qint64 mezcla = qint64(numero) * kSalto;
        // Cash registers rotate on the plain number. Customer, day, time, amount and reference
        // follow mezcla.
        const Caja& caja = listaCajas[size_t(numero) % listaCajas.size()];
        const Cliente& cliente = clientes[size_t(mezcla % qint64(clientes.size()))];
        // For number 301, mezcla = 2383619. The day offset is 2383619 % 366 = 227 (15 August), the
        // hour is 9 + 9 = 18, the minute is 59 and the second is 1. Hours run from 9 to 18.
        const QDateTime momento(inicio().addDays(mezcla % dias),
                                QTime(9 + int(mezcla % 10), int(mezcla % 60), int(numero % 60)));
        // Amounts run from 0.50 to 19950.49. For number 301 it is (50 + 388619) / 100 = 3886.69.
        const Money neto = Money::fromDouble(double(50 + mezcla % 1995000) / 100.0);
        const QString persona = referencias()[int(mezcla % referencias().size())];
        // A sold order is stored with status "N", and one not sold stays "P".
        const bool vendida = numero % 2 == 0;
        // Ids come from the reserved block in insertion order: the order, then its sale, then the
        // link.
        const int orden = siguienteId++;
        const QString folioOrden = folio(kSerieOrden, numero);
        inserta(orden, caja, QStringLiteral("O"), folioOrden, momento, cliente,
                vendida ? QStringLiteral("N") : QStringLiteral("P"), neto, persona);
        QVariant venta;
        if (vendida) {
            // The sale is dated 0 to 3 days after the order. Numbers divisible by 16, one sale in
            // eight, get status "C".
            venta = siguienteId++;
            // Paid within three days; now and then the sale was cancelled.
            inserta(venta.toInt(), caja, QStringLiteral("V"), folio(kSerieVenta, numero), momento.addDays(numero % 4),
                    cliente, numero % 16 == 0 ? QStringLiteral("C") : QStringLiteral("N"), neto, persona);
            // The link points from the order as source to the sale as destination.
            liga.setParams({{QStringLiteral("id"), siguienteId++}, {QStringLiteral("orden"), orden},
                            {QStringLiteral("venta"), venta}});
            liga.execute();
        }
        // venta stays null for an order that was not sold.
        sombra.setParams({{QStringLiteral("id"), orden},
                          {QStringLiteral("folio"), folioOrden},
                          {QStringLiteral("fecha"), momento.date()},
                          {QStringLiteral("cliente"), cliente.id},
                          {QStringLiteral("condicion"), cliente.condicion},
                          {QStringLiteral("venta"), venta}});
        sombra.execute();
    }
    // All inserted rows become visible together at this commit.
    transaccion.commit();
    return faltan;
}
