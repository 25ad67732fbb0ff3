#include "pos_document_generator.h"

#include "demo_random.h"
#include "insert_statement.h"

#include "db/query.h"

#include <QTime>

#include <cmath>

namespace {

// Cash registers of the seed catalog: series, warehouse, branch, cashiers.
struct CashRegister {
    int id;
    QString series;
    int warehouse;
    int branch;
    std::vector<int> cashiers;
};

const std::vector<CashRegister>& cashRegisters()
{
    static const std::vector<CashRegister> list = {
        {1, QStringLiteral("A"), 1, 1, {1, 2, 4}},
        {2, QStringLiteral("B"), 1, 1, {1, 2}},
        {3, QStringLiteral("ZA"), 3, 2, {1, 3}},
    };
    return list;
}

const QStringList& references()
{
    static const QStringList list = {
        QString(), QString(), QStringLiteral("Obra Av. Patria"), QStringLiteral("Recoge el Sr. Pérez"),
        QStringLiteral("Entregar por la mañana"), QStringLiteral("Pedido por teléfono"),
        QStringLiteral("Cotizó la semana pasada"), QStringLiteral("Remodelación baño"),
    };
    return list;
}

} // namespace

PosDocumentGenerator::PosDocumentGenerator(db::Attachment& attachment, db::Transaction& transaction,
                                           DemoRandom& random)
    : m_attachment(attachment)
    , m_transaction(transaction)
    , m_random(random)
{
}

PosDocumentGenerator::~PosDocumentGenerator() = default;

void PosDocumentGenerator::generate(int orders)
{
    m_articles = sampleArticles(m_attachment, m_transaction, 5000, false);
    m_customers = sampleCustomers(m_attachment, m_transaction, 3000);
    if (m_articles.empty() || m_customers.empty())
        return;
    m_header = std::make_unique<InsertStatement>(
        m_attachment, m_transaction, QStringLiteral("doctos_pv"),
        QStringList{QStringLiteral("docto_pv_id"), QStringLiteral("caja_id"), QStringLiteral("tipo_docto"),
                    QStringLiteral("folio"), QStringLiteral("fecha"), QStringLiteral("hora"),
                    QStringLiteral("cajero_id"), QStringLiteral("clave_cliente"), QStringLiteral("cliente_id"),
                    QStringLiteral("almacen_id"), QStringLiteral("estatus"), QStringLiteral("aplicado"),
                    QStringLiteral("persona"), QStringLiteral("descripcion"), QStringLiteral("unid_comprom"),
                    QStringLiteral("vendedor_id"), QStringLiteral("sucursal_id"), QStringLiteral("usuario_creador"),
                    QStringLiteral("fecha_hora_creacion"), QStringLiteral("usuario_ult_modif"),
                    QStringLiteral("fecha_hora_ult_modif")});
    m_line = std::make_unique<InsertStatement>(
        m_attachment, m_transaction, QStringLiteral("doctos_pv_det"),
        QStringList{QStringLiteral("docto_pv_det_id"), QStringLiteral("docto_pv_id"),
                    QStringLiteral("clave_articulo"), QStringLiteral("articulo_id"), QStringLiteral("unidades"),
                    QStringLiteral("precio_unitario"), QStringLiteral("precio_unitario_impto"),
                    QStringLiteral("pctje_dscto"), QStringLiteral("precio_modificado"), QStringLiteral("rol"),
                    QStringLiteral("posicion")});
    m_link = std::make_unique<InsertStatement>(
        m_attachment, m_transaction, QStringLiteral("doctos_pv_ligas"),
        QStringList{QStringLiteral("docto_pv_liga_id"), QStringLiteral("docto_pv_fte_id"),
                    QStringLiteral("docto_pv_dest_id")});

    // Documents are made in date order, so folios grow with the dates.
    const QDate today = QDate::currentDate();
    std::vector<QDate> dates;
    for (int i = 0; i < orders; ++i)
        dates.push_back(today.addDays(-m_random.between(0, 90)));
    std::sort(dates.begin(), dates.end());
    for (const QDate& date : dates) {
        const int r = m_random.between(0, int(cashRegisters().size()) - 1);
        const SampleCustomer& customer = m_customers[size_t(m_random.between(0, int(m_customers.size()) - 1))];
        const std::vector<Line> lines = randomLines();
        // Older orders have mostly been served; recent ones are still pending.
        const bool served = date.daysTo(today) > 10 ? m_random.chance(0.6) : m_random.chance(0.1);
        const Header order{cashRegisters()[size_t(r)].id, QStringLiteral("O"), date,
                           served ? QStringLiteral("N") : QStringLiteral("P"), customer, m_random.chance(0.5)};
        const int orderId = insertDocument(order, lines);
        if (served) {
            const QDate saleDate = std::min(today, date.addDays(m_random.between(0, 3)));
            const Header sale{order.cashRegister, QStringLiteral("V"), saleDate,
                              m_random.chance(0.06) ? QStringLiteral("C") : QStringLiteral("N"), customer, false};
            const int saleId = insertDocument(sale, lines);
            m_link->insert({reserveIds(m_attachment, m_transaction, QStringLiteral("ID_DOCTOS"), 1), orderId, saleId});
        }
        // Now and then a counter sale without an order.
        if (m_random.chance(0.2)) {
            const Header sale{order.cashRegister, QStringLiteral("V"), date, QStringLiteral("N"), m_customers.front(),
                              false};
            insertDocument(sale, randomLines());
        }
    }
    db::Query q(m_attachment, m_transaction);
    q.exec(QStringLiteral("insert into COMPROM_ARTICULOS (articulo_id, almacen_id, unidades_comprom)"
                          " select d.articulo_id, m.almacen_id, sum(d.unidades)"
                          " from doctos_pv m join doctos_pv_det d on d.docto_pv_id = m.docto_pv_id"
                          "   join articulos a on a.articulo_id = d.articulo_id and a.es_almacenable = 'S'"
                          " where m.tipo_docto = 'O' and m.estatus = 'P' and m.unid_comprom = 'S'"
                          " group by d.articulo_id, m.almacen_id"));
    updateFolios();
}

std::vector<PosDocumentGenerator::Line> PosDocumentGenerator::randomLines()
{
    std::vector<Line> lines;
    const int count = m_random.between(1, 6);
    for (int i = 0; i < count; ++i) {
        const SampleArticle& a = m_articles[size_t(m_random.between(0, int(m_articles.size()) - 1))];
        const double units = a.price < 20 ? m_random.between(5, 100) : m_random.between(1, 8);
        const double discount = m_random.chance(0.2) ? m_random.between(1, 3) * 5.0 : 0.0;
        lines.push_back({a, units, discount});
    }
    return lines;
}

QString PosDocumentGenerator::nextFolio(int cashRegister, const QString& type)
{
    QString series;
    for (const CashRegister& c : cashRegisters()) {
        if (c.id == cashRegister)
            series = c.series;
    }
    const int number = ++m_counters[QStringLiteral("%1/%2").arg(cashRegister).arg(type)];
    return series + QString::number(number).rightJustified(9 - int(series.size()), QLatin1Char('0'));
}

int PosDocumentGenerator::insertDocument(const Header& h, const std::vector<Line>& lines)
{
    const CashRegister* cash = &cashRegisters().front();
    for (const CashRegister& c : cashRegisters()) {
        if (c.id == h.cashRegister)
            cash = &c;
    }
    const int id = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_DOCTOS"), int(lines.size()) + 1);
    const QTime time(m_random.between(9, 18), m_random.between(0, 59), m_random.between(0, 59));
    const QDateTime stamp(h.date, time);
    const int cashier = cash->cashiers[size_t(m_random.between(0, int(cash->cashiers.size()) - 1))];
    m_header->insert({id, h.cashRegister, h.type, nextFolio(h.cashRegister, h.type), h.date, time, cashier,
                      h.customer.key, h.customer.id, cash->warehouse, h.status, QStringLiteral("S"),
                      m_random.pick(references()), QVariant(), h.commits ? QStringLiteral("S") : QStringLiteral("N"),
                      h.customer.vendor > 0 ? QVariant(h.customer.vendor) : QVariant(), cash->branch,
                      QStringLiteral("CAJERO1"), stamp, QStringLiteral("CAJERO1"), stamp});
    int position = 0;
    for (const Line& l : lines) {
        const double withTax = std::round(l.article.price * (1 + l.article.taxRate / 100) * 1e6) / 1e6;
        m_line->insert({id + 1 + position, id, l.article.key, l.article.id, l.units, l.article.price, withTax,
                        l.discount, l.discount > 0 ? QStringLiteral("D") : QStringLiteral("N"), QStringLiteral("N"),
                        position + 1});
        ++position;
    }
    db::Query totals(m_attachment, m_transaction);
    totals.exec(QStringLiteral("select * from CALC_TOTALES_DOCTO_PV(:id, 'N', 'N', 1)"), {{QStringLiteral("id"), id}});
    while (totals.next()) {
    }
    return id;
}

void PosDocumentGenerator::updateFolios()
{
    db::Query q(m_attachment, m_transaction);
    q.prepare(QStringLiteral("update folios_cajas set consecutivo = :siguiente"
                             " where caja_id = :caja and tipo_docto = :tipo"));
    for (auto it = m_counters.cbegin(); it != m_counters.cend(); ++it) {
        q.setParam(QStringLiteral("siguiente"), it.value() + 1);
        q.setParam(QStringLiteral("caja"), it.key().section(QLatin1Char('/'), 0, 0).toInt());
        q.setParam(QStringLiteral("tipo"), it.key().section(QLatin1Char('/'), 1, 1));
        q.execute();
    }
}
