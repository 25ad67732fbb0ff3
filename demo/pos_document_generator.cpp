/*
 * Generates point-of-sale orders and sales straight into the database for a demo, each document
 * row written through a prepared InsertStatement. generate samples articles and customers, then
 * for each random date builds lines (plain, kit or offer) and passes them to insertDocument, which
 * reserves one contiguous id block and spends it on the header, lines, kit components and offer
 * records. Folios are counted in m_counters per register and type, and are written back to
 * folios_cajas at the end. Every write goes through the one transaction given to the constructor.
 */
#include "pos_document_generator.h"

#include "demo_random.h"
#include "insert_statement.h"
#include "pos_line_catalog.h"

#include "db/query.h"

#include <QSet>
#include <QTime>

#include <cmath>

namespace {

// Cash registers of the seed catalog: series, warehouse, branch, cashiers.
struct CashRegister {
    // Matched against Header::cashRegister and the caja_id of folios_cajas.
    int id;
    // Prefix of every folio of this register; its length decides how many digits follow.
    QString series;
    int warehouse;
    int branch;
    // A document's cashier is picked at random from this list.
    std::vector<int> cashiers;
};

// Built once on first call; the order matters, since insertDocument falls back to the first entry
// for an unknown register.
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
    // The two empty entries leave a header's persona empty when they are picked.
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
    // Up to 5000 articles and 3000 customers; with either list empty nothing at all is written,
    // not even folios.
    m_articles = sampleArticles(m_attachment, m_transaction, 5000, false);
    m_customers = sampleCustomers(m_attachment, m_transaction, 3000);
    if (m_articles.empty() || m_customers.empty())
        return;
    m_catalog = std::make_unique<PosLineCatalog>(m_attachment, m_transaction, m_articles);
    // Must run before the loop, which reads m_formerCustomers.
    loadFormerCustomers();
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
                    QStringLiteral("posicion"), QStringLiteral("notas")});
    m_link = std::make_unique<InsertStatement>(
        m_attachment, m_transaction, QStringLiteral("doctos_pv_ligas"),
        QStringList{QStringLiteral("docto_pv_liga_id"), QStringLiteral("docto_pv_fte_id"),
                    QStringLiteral("docto_pv_dest_id")});
    m_kitLink = std::make_unique<InsertStatement>(
        m_attachment, m_transaction, QStringLiteral("Sub_Movtos_pv"),
        QStringList{QStringLiteral("docto_pv_det_id"), QStringLiteral("sub_movto_pv_id")});
    m_offerName = std::make_unique<InsertStatement>(
        m_attachment, m_transaction, QStringLiteral("DOCTOS_PV_NOMBRES_OFERTAS_MM"),
        QStringList{QStringLiteral("nombre_oferta_id"), QStringLiteral("nombre_oferta")});
    m_offer = std::make_unique<InsertStatement>(
        m_attachment, m_transaction, QStringLiteral("doctos_pv_ofertas_mm"),
        QStringList{QStringLiteral("docto_pv_oferta_mm_id"), QStringLiteral("docto_pv_id"),
                    QStringLiteral("nombre_oferta_id")});
    m_offerLine = std::make_unique<InsertStatement>(
        m_attachment, m_transaction, QStringLiteral("DOCTOS_PV_OFERTAS_MM_DET"),
        QStringList{QStringLiteral("docto_pv_oferta_mm_det_id"), QStringLiteral("docto_pv_oferta_mm_id"),
                    QStringLiteral("docto_pv_det_id"), QStringLiteral("docto_pv_det_orig_id"),
                    QStringLiteral("tipo_dscto"), QStringLiteral("pctje_dscto"), QStringLiteral("precio_especial"),
                    QStringLiteral("unidades"), QStringLiteral("pctje_dscto_orig"),
                    QStringLiteral("precio_unitario_orig"), QStringLiteral("precio_unitario_impto_orig")});

    // Documents are made in date order, so folios grow with the dates.
    const QDate today = QDate::currentDate();
    // With orders <= 0 the loop is skipped, but the commitment query and folio update still run.
    std::vector<QDate> dates;
    for (int i = 0; i < orders; ++i)
        dates.push_back(today.addDays(-m_random.between(0, 90)));
    std::sort(dates.begin(), dates.end());
    for (size_t i = 0; i < dates.size(); ++i) {
        const QDate& date = dates[i];
        // Picks a register index, not an id; the id is read from the list below.
        const int r = m_random.between(0, int(cashRegisters().size()) - 1);
        // Every tenth order is still pending for a customer who was active
        // then and has been taken off or suspended since.
        const bool formerCustomer = i % 10 == 3 && !m_formerCustomers.empty();
        // For i = 3, 13, 23 the former customers are used in turn, indexes 0, 1, 2, wrapping round
        // when the list runs out.
        const SampleCustomer& customer =
            formerCustomer ? m_formerCustomers[(i / 10) % m_formerCustomers.size()]
                           : m_customers[size_t(m_random.between(0, int(m_customers.size()) - 1))];
        // The kit and offer choice in orderLines goes by the position i in date order.
        const std::vector<PosLine> lines = orderLines(int(i), date);
        // Older orders have mostly been served; recent ones are still pending.
        const bool served =
            !formerCustomer && (date.daysTo(today) > 10 ? m_random.chance(0.6) : m_random.chance(0.1));
        // A served order is stored as 'N' and a pending one as 'P'; about half commit their units.
        const Header order{cashRegisters()[size_t(r)].id, QStringLiteral("O"), date,
                           served ? QStringLiteral("N") : QStringLiteral("P"), customer, m_random.chance(0.5)};
        const int orderId = insertDocument(order, lines);
        if (served) {
            // Capped at today, so an order from yesterday plus 3 days still gets today's date.
            const QDate saleDate = std::min(today, date.addDays(m_random.between(0, 3)));
            const Header sale{order.cashRegister, QStringLiteral("V"), saleDate,
                              m_random.chance(0.06) ? QStringLiteral("C") : QStringLiteral("N"), customer, false};
            const int saleId = insertDocument(sale, lines);
            // The link row takes its own id from ID_DOCTOS, outside the blocks reserved for the
            // two documents.
            m_link->insert({reserveIds(m_attachment, m_transaction, QStringLiteral("ID_DOCTOS"), 1), orderId, saleId});
        }
        // Now and then a counter sale without an order.
        if (m_random.chance(0.2)) {
            // Goes to the first sampled customer with fresh random lines, and is never linked to
            // an order.
            const Header sale{order.cashRegister, QStringLiteral("V"), date, QStringLiteral("N"), m_customers.front(),
                              false};
            insertDocument(sale, randomLines());
        }
    }
    db::Query q(m_attachment, m_transaction);
    // Sums the units of pending orders that commit units, by article and warehouse, counting only
    // storable articles; this relies on the documents above being written in the same transaction.
    q.exec(QStringLiteral("insert into COMPROM_ARTICULOS (articulo_id, almacen_id, unidades_comprom)"
                          " select d.articulo_id, m.almacen_id, sum(d.unidades)"
                          " from doctos_pv m join doctos_pv_det d on d.docto_pv_id = m.docto_pv_id"
                          "   join articulos a on a.articulo_id = d.articulo_id and a.es_almacenable = 'S'"
                          " where m.tipo_docto = 'O' and m.estatus = 'P' and m.unid_comprom = 'S'"
                          " group by d.articulo_id, m.almacen_id"));
    // Runs last, so folios_cajas holds the next number after every folio used above.
    updateFolios();
}

void PosDocumentGenerator::loadFormerCustomers()
{
    db::Query q(m_attachment, m_transaction);
    q.setTrimText(true);
    // At most 200 customers with status 'B' or 'V', taking only their key of role 1.
    q.exec(QStringLiteral("select first 200 c.cliente_id, k.clave_cliente, c.cond_pago_id, coalesce(c.vendedor_id, 0),"
                          "   c.estatus"
                          " from clientes c"
                          "   join claves_clientes k on k.cliente_id = c.cliente_id and k.rol_clave_cli_id = 1"
                          " where c.estatus in ('B', 'V')"
                          " order by c.cliente_id"));
    std::vector<SampleCustomer> takenOff;
    std::vector<SampleCustomer> suspended;
    while (q.next())
        (q.string(4) == QLatin1String("B") ? takenOff : suspended).push_back({q.toInt(0), q.string(1), q.toInt(2),
                                                                               q.toInt(3)});
    // Interleaves the two lists: takenOff [a, b] and suspended [x] give a, x, b, so both kinds
    // come up among the first former-customer orders.
    for (size_t i = 0; i < std::max(takenOff.size(), suspended.size()); ++i) {
        if (i < takenOff.size())
            m_formerCustomers.push_back(takenOff[i]);
        if (i < suspended.size())
            m_formerCustomers.push_back(suspended[i]);
    }
}

std::vector<PosLine> PosDocumentGenerator::orderLines(int index, const QDate& date)
{
    std::vector<PosLine> lines = randomLines();
    // Every fourth order from index 1 gets a kit, at a random position from the front to just past
    // the last line.
    if (index % 4 == 1 && m_catalog->hasKits())
        lines.insert(lines.begin() + m_random.between(0, int(lines.size())), m_catalog->kitLine(m_random));
    // Orders with index 2, 5, 8 and so on get the catalog's offer lines for their date, appended
    // after the other lines.
    if (index % 3 == 2) {
        const std::vector<PosLine> offered = m_catalog->offerLines(date, m_random);
        lines.insert(lines.end(), offered.cbegin(), offered.cend());
    }
    return lines;
}

std::vector<PosLine> PosDocumentGenerator::randomLines()
{
    std::vector<PosLine> lines;
    // One to six lines, which may repeat an article.
    const int count = m_random.between(1, 6);
    for (int i = 0; i < count; ++i) {
        PosLine line;
        line.article = m_articles[size_t(m_random.between(0, int(m_articles.size()) - 1))];
        line.price = line.article.price;
        // Cheap articles, under 20, sell in bulk, 5 to 100 units; the rest sell 1 to 8.
        line.units = line.article.price < 20 ? m_random.between(5, 100) : m_random.between(1, 8);
        // One line in five gets a 5, 10 or 15 percent discount.
        line.discount = m_random.chance(0.2) ? m_random.between(1, 3) * 5.0 : 0.0;
        if (m_random.chance(0.15))
            line.note = PosLineCatalog::note(m_random);
        lines.push_back(line);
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
    // Counters are kept per register and type, so register 1 numbers its orders and its sales
    // apart; the first folio of a pair is 1.
    const int number = ++m_counters[QStringLiteral("%1/%2").arg(cashRegister).arg(type)];
    // Padded to nine characters in all: the 7th order of register 3 becomes "ZA0000007". An
    // unknown register has an empty series and nine digits.
    return series + QString::number(number).rightJustified(9 - int(series.size()), QLatin1Char('0'));
}

int PosDocumentGenerator::insertDocument(const Header& h, const std::vector<PosLine>& lines)
{
    // Falls back to the first register when h.cashRegister is not in the list.
    const CashRegister* cash = &cashRegisters().front();
    for (const CashRegister& c : cashRegisters()) {
        if (c.id == h.cashRegister)
            cash = &c;
    }
    // Ids of the header, each line with its component rows and, per offer,
    // its record and one detail row for each line it marked.
    int rows = 1;
    QSet<QString> offers;
    for (const PosLine& l : lines) {
        // For example, three lines, one a kit with 2 components and two marked by the same offer,
        // give 1 + (1+2) + (1+1) + (1+1) = 8 here, and the distinct offer below makes 9.
        rows += 1 + int(l.components.size()) + (l.offer.isEmpty() ? 0 : 1);
        if (!l.offer.isEmpty())
            offers.insert(l.offer);
    }
    rows += int(offers.size());
    // The header takes id itself; lines, components and offer rows consume id+1 onward through
    // nextId, which is why rows must count exactly what they use.
    const int id = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_DOCTOS"), rows);
    int nextId = id + 1;
    // Between 09:00:00 and 18:59:59; the same stamp goes into creation and last change.
    const QTime time(m_random.between(9, 18), m_random.between(0, 59), m_random.between(0, 59));
    const QDateTime stamp(h.date, time);
    const int cashier = cash->cashiers[size_t(m_random.between(0, int(cash->cashiers.size()) - 1))];
    // Values follow the column order given for m_header in generate; the vendor is left null when
    // the customer has none.
    m_header->insert({id, h.cashRegister, h.type, nextFolio(h.cashRegister, h.type), h.date, time, cashier,
                      h.customer.key, h.customer.id, cash->warehouse, h.status, QStringLiteral("S"),
                      m_random.pick(references()), QVariant(), h.commits ? QStringLiteral("S") : QStringLiteral("N"),
                      h.customer.vendor > 0 ? QVariant(h.customer.vendor) : QVariant(), cash->branch,
                      QStringLiteral("CAJERO1"), stamp, QStringLiteral("CAJERO1"), stamp});
    std::vector<int> rowIds;
    for (const PosLine& l : lines) {
        const int rowId = nextId++;
        // Price with tax kept to six decimals: 100 at a 16% rate gives 116.
        const double withTax = std::round(l.price * (1 + l.article.taxRate / 100) * 1e6) / 1e6;
        const bool kit = !l.components.empty();
        m_line->insert({rowId, id, l.article.key, l.article.id, l.units, l.price, withTax, l.discount,
                        l.discount > 0 ? QStringLiteral("D") : QStringLiteral("N"),
                        kit ? QStringLiteral("J") : QStringLiteral("N"), int(rowIds.size()) + 1,
                        l.note.isEmpty() ? QVariant() : QVariant(l.note)});
        rowIds.push_back(rowId);
        if (kit)
            insertKitComponents(id, rowId, l, nextId);
    }
    // Offer rows run after every line, because they need all the line ids in rowIds.
    insertOfferRecords(id, lines, rowIds, nextId);
    db::Query totals(m_attachment, m_transaction);
    // Has the database procedure compute the document's totals; the loop below only reads through
    // the rows it returns.
    totals.exec(QStringLiteral("select * from CALC_TOTALES_DOCTO_PV(:id, 'N', 'N', 1)"), {{QStringLiteral("id"), id}});
    while (totals.next()) {
    }
    return id;
}

// A component row holds the units of one kit, without price or position,
// linked to the kit row by Sub_Movtos_pv.
void PosDocumentGenerator::insertKitComponents(int documentId, int kitRowId, const PosLine& kit, int& nextId)
{
    for (const PosKitComponent& c : kit.components) {
        // nextId is shared with insertDocument, so components keep within the block it reserved.
        const int rowId = nextId++;
        m_line->insert({rowId, documentId, c.key, c.articleId, c.units, 0, 0, 0, QStringLiteral("N"),
                        QStringLiteral("C"), 0, QVariant()});
        m_kitLink->insert({kitRowId, rowId});
    }
}

// One record per offer of the document, and a detail row per line it
// marked with the line's values and its price before the offer.
void PosDocumentGenerator::insertOfferRecords(int documentId, const std::vector<PosLine>& lines,
                                              const std::vector<int>& rowIds, int& nextId)
{
    // Maps each offer name to the id of its record in this document, so the first line of an offer
    // creates the record and later lines reuse it.
    QMap<QString, int> records;
    for (size_t i = 0; i < lines.size(); ++i) {
        const PosLine& l = lines[i];
        if (l.offer.isEmpty())
            continue;
        if (!records.contains(l.offer)) {
            records.insert(l.offer, nextId);
            m_offer->insert({nextId++, documentId, offerNameId(l.offer)});
        }
        // The marked line is given as both the current and the original row; its price before the
        // offer comes from the article's list price.
        m_offerLine->insert({nextId++, records.value(l.offer), rowIds[i], rowIds[i], l.offerDiscountType, l.discount,
                             l.price, l.units, 0, l.price, l.article.price});
    }
}

int PosDocumentGenerator::offerNameId(const QString& name)
{
    // Each name is stored once per generator, with its own id reserved outside any document's
    // block.
    if (!m_offerNames.contains(name)) {
        const int id = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_DOCTOS"), 1);
        m_offerName->insert({id, name});
        m_offerNames.insert(name, id);
    }
    return m_offerNames.value(name);
}

void PosDocumentGenerator::updateFolios()
{
    db::Query q(m_attachment, m_transaction);
    q.prepare(QStringLiteral("update folios_cajas set consecutivo = :siguiente"
                             " where caja_id = :caja and tipo_docto = :tipo"));
    for (auto it = m_counters.cbegin(); it != m_counters.cend(); ++it) {
        // Sets the next number to the last one used plus one: a key "2/V" with counter 40 gives
        // caja 2, tipo V, consecutivo 41.
        q.setParam(QStringLiteral("siguiente"), it.value() + 1);
        // The key is split back on '/', as nextFolio built it; only register and type pairs that
        // were used get updated.
        q.setParam(QStringLiteral("caja"), it.key().section(QLatin1Char('/'), 0, 0).toInt());
        q.setParam(QStringLiteral("tipo"), it.key().section(QLatin1Char('/'), 1, 1));
        q.execute();
    }
}
