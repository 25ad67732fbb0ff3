/*
 * Fills a demo ERP database with sample documents inside one transaction supplied by the caller:
 * sales, purchases, inventory entries and exits with physical counts, branch transfers and
 * requests, and receivables. generate reads sampled articles and customers first and stops if
 * either set is empty. The insert methods other than insertReceivables then draw articles through
 * anyArticle. Every method takes ids one at a time from the ID_DOCTOS sequence through newId. Each
 * method prepares its InsertStatements once, reuses them for every row, and writes each header row
 * before its lines.
 */
#include "erp_document_generator.h"

#include "demo_random.h"
#include "erp_document_columns.h"
#include "insert_statement.h"

#include "db/query.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace {

// Number of documents of each kind in every section, so folios run 1 to 3. In
// insertInventoryDocuments the third one is the one left unapplied.
constexpr int kDocumentsPerKind = 3;

// Pads the number with zeros so that the series plus the digits make nine characters: folio("FA",
// 7) gives "FA0000007". A series of nine or more characters leaves the number unpadded.
QString folio(const QString& series, int number)
{
    return series + QString::number(number).rightJustified(9 - int(series.size()), QLatin1Char('0'));
}

} // namespace

// Picks a random sampled article by index. generate returns before any caller runs when m_articles
// is empty, so the range 0..size-1 always holds an element here.
const SampleArticle& ErpDocumentGenerator::anyArticle()
{
    return m_articles[size_t(m_random.between(0, int(m_articles.size()) - 1))];
}

// Reserves a single value of ID_DOCTOS per call, which costs one query each time. Headers, lines,
// counts and receivable rows all share this sequence.
int ErpDocumentGenerator::newId()
{
    return reserveIds(m_attachment, m_transaction, QStringLiteral("ID_DOCTOS"), 1);
}

// Today minus 0 to 45 days, so every generated document falls within the last six or seven weeks.
QDate ErpDocumentGenerator::recentDate()
{
    return QDate::currentDate().addDays(-m_random.between(0, 45));
}

void ErpDocumentGenerator::generate()
{
    // Requests 2000 articles, with the flag set to true for articles that move stock, and 3000
    // customers. Both are read in the same transaction the inserts later use.
    m_articles = sampleArticles(m_attachment, m_transaction, 2000, true); // they move stock
    m_customers = sampleCustomers(m_attachment, m_transaction, 3000);
    // Without articles or customers no document could have lines or a buyer, so nothing at all is
    // written.
    if (m_articles.empty() || m_customers.empty())
        return;
    insertSalesDocuments();
    insertPurchaseDocuments();
    insertInventoryDocuments();
    insertTransfers();
    insertReceivables();
}

void ErpDocumentGenerator::insertSalesDocuments()
{
    InsertStatement header(m_attachment, m_transaction, QStringLiteral("doctos_ve"),
                           {QStringLiteral("docto_ve_id"), QStringLiteral("tipo_docto"), QStringLiteral("folio"),
                            QStringLiteral("fecha"), QStringLiteral("cliente_id"), QStringLiteral("almacen_id"),
                            QStringLiteral("vendedor_id"), QStringLiteral("estatus"), QStringLiteral("importe_neto"),
                            QStringLiteral("total_impuestos"), QStringLiteral("descripcion"),
                            QStringLiteral("usuario_ult_modif"), QStringLiteral("fecha_hora_ult_modif")});
    InsertStatement line(m_attachment, m_transaction, QStringLiteral("doctos_ve_det"), salesLineColumns());
    // Four sales kinds, each with its tipo_docto, folio series and description. Every kind gets
    // kDocumentsPerKind documents numbered from 1.
    const struct {
        QString type;
        QString series;
        QString text;
    } kinds[] = {{QStringLiteral("F"), QStringLiteral("FA"), QStringLiteral("Factura de venta")},
                 {QStringLiteral("D"), QStringLiteral("DV"), QStringLiteral("Devolución de mercancía")},
                 {QStringLiteral("R"), QStringLiteral("RM"), QStringLiteral("Remisión a obra")},
                 {QStringLiteral("P"), QStringLiteral("PE"), QStringLiteral("Pedido de cliente")}};
    for (const auto& kind : kinds) {
        for (int n = 1; n <= kDocumentsPerKind; ++n) {
            const int id = newId();
            // Each sales document goes to a random sampled customer. That customer's vendor
            // becomes vendedor_id only when it is positive; otherwise the column gets NULL.
            const SampleCustomer& c = m_customers[size_t(m_random.between(0, int(m_customers.size()) - 1))];
            std::vector<QVariantList> lines;
            double net = 0;
            const int count = m_random.between(2, 5);
            for (int i = 0; i < count; ++i) {
                const SampleArticle& a = anyArticle();
                const int units = m_random.between(1, 10);
                // The line amount is units times price, rounded to cents: 7 units at 9.99 give
                // 69.93. The line's discount percentage is always 0.
                const double amount = std::round(units * a.price * 100) / 100;
                net += amount;
                // Lines are held back because the header needs their summed net. Each line's id is
                // still taken now, after the header's id. Positions run from 1.
                lines.push_back({newId(), id, a.key, a.id, units, a.price, 0, amount, i + 1});
            }
            // Tax is 16 percent of net, rounded to cents: a net of 250.00 gives round(4000)/100 =
            // 40.00. Every sale uses warehouse 1 and status N, and is signed by VENDEDOR1.
            header.insert({id, kind.type, folio(kind.series, n), recentDate(), c.id, 1,
                           c.vendor > 0 ? QVariant(c.vendor) : QVariant(), QStringLiteral("N"), net,
                           std::round(net * 16) / 100, kind.text, QStringLiteral("VENDEDOR1"),
                           QDateTime::currentDateTime()});
            // Lines are written only after their header row, so the header exists before any line
            // that names it.
            for (const QVariantList& values : lines)
                line.insert(values);
        }
    }
}

void ErpDocumentGenerator::insertPurchaseDocuments()
{
    InsertStatement header(m_attachment, m_transaction, QStringLiteral("doctos_cm"),
                           {QStringLiteral("docto_cm_id"), QStringLiteral("tipo_docto"), QStringLiteral("folio"),
                            QStringLiteral("fecha"), QStringLiteral("proveedor_id"), QStringLiteral("almacen_id"),
                            QStringLiteral("estatus"), QStringLiteral("importe_neto"),
                            QStringLiteral("total_impuestos"), QStringLiteral("descripcion"),
                            QStringLiteral("usuario_ult_modif"), QStringLiteral("fecha_hora_ult_modif")});
    InsertStatement line(m_attachment, m_transaction, QStringLiteral("doctos_cm_det"), purchaseLineColumns());
    const struct {
        QString type;
        QString text;
    } kinds[] = {{QStringLiteral("O"), QStringLiteral("Orden de compra")},
                 {QStringLiteral("R"), QStringLiteral("Recepción de mercancía")},
                 {QStringLiteral("C"), QStringLiteral("Compra")},
                 {QStringLiteral("D"), QStringLiteral("Devolución al proveedor")}};
    // The same folio for the four kinds, as the ERP numbers them separately.
    for (const auto& kind : kinds) {
        for (int n = 1; n <= kDocumentsPerKind; ++n) {
            const int id = newId();
            std::vector<QVariantList> lines;
            double net = 0;
            // Purchases have 2 to 6 lines of 5 to 50 units, which is larger than sales.
            const int count = m_random.between(2, 6);
            for (int i = 0; i < count; ++i) {
                const SampleArticle& a = anyArticle();
                const int units = m_random.between(5, 50);
                // Cost is the article price divided by 1.45 and rounded to cents: a price of 14.50
                // gives 10.00.
                const double cost = std::round(a.price / 1.45 * 100) / 100;
                // The net sums units times cost and is rounded only once, for the header: 12 units
                // at 10.00 add 120.00.
                net += units * cost;
                lines.push_back({newId(), id, a.key, a.id, QStringLiteral("PIEZA"), units, cost, i + 1});
            }
            // The supplier is a random proveedor_id from 1 to 5 and the warehouse is 1. Tax is
            // again 16 percent of net rounded to cents, and SYSDBA signs these documents.
            header.insert({id, kind.type, folio(QStringLiteral("CM"), n), recentDate(), m_random.between(1, 5), 1,
                           QStringLiteral("N"), std::round(net * 100) / 100, std::round(net * 16) / 100, kind.text,
                           QStringLiteral("SYSDBA"), QDateTime::currentDateTime()});
            for (const QVariantList& values : lines)
                line.insert(values);
        }
    }
}

void ErpDocumentGenerator::insertInventoryDocuments()
{
    InsertStatement header(m_attachment, m_transaction, QStringLiteral("doctos_in"), inventoryDocumentColumns());
    InsertStatement movement(m_attachment, m_transaction, QStringLiteral("doctos_in_det"), inventoryMovementColumns());
    InsertStatement count(m_attachment, m_transaction, QStringLiteral("doctos_invfis"), physicalCountColumns());
    InsertStatement counted(m_attachment, m_transaction, QStringLiteral("doctos_invfis_det"), countedArticleColumns());
    // Purchases received and shrinkage; the last of each kind is still unapplied.
    const struct {
        int conceptId;
        QString nature;
        QString series;
        QString text;
    } kinds[] = {{2, QStringLiteral("E"), QStringLiteral("EC"), QStringLiteral("Entrada por compra a proveedor")},
                 {4, QStringLiteral("S"), QStringLiteral("SM"), QStringLiteral("Salida por merma")}};
    for (const auto& kind : kinds) {
        for (int n = 1; n <= kDocumentsPerKind; ++n) {
            const int id = newId();
            const QDate date = recentDate();
            // For n = 1 and 2 the flag is S, for n = 3 it is N. The header and every one of its
            // movements carry the same flag and the same date.
            const QString applied = n < kDocumentsPerKind ? QStringLiteral("S") : QStringLiteral("N");
            header.insert({id, 1, kind.conceptId, folio(kind.series, n), date, kind.nature, kind.text, applied,
                           QStringLiteral("SYSDBA"), QDateTime::currentDateTime()});
            const int lines = m_random.between(2, 5);
            for (int i = 0; i < lines; ++i) {
                const SampleArticle& a = anyArticle();
                // Entries (nature E) move 10 to 60 units and exits move 1 to 3.
                const int units = kind.nature == QLatin1String("E") ? m_random.between(10, 60) : m_random.between(1, 3);
                const double cost = std::round(a.price / 1.45 * 100) / 100;
                // Movements repeat the header's warehouse 1, concept, date and applied flag, with
                // tipo_movto set to the nature. costo_total is units times cost rounded to cents:
                // 4 units at 10.00 give 40.00.
                movement.insert({newId(), id, 1, kind.conceptId, a.key, a.id, kind.nature, units, cost,
                                 std::round(units * cost * 100) / 100, date, applied});
            }
        }
    }
    // Two physical counts with folios IF0000001 and IF0000002. n also fills almacen_id, so they
    // fall in warehouses 1 and 2, and only the first is applied.
    for (int n = 1; n <= 2; ++n) {
        const int id = newId();
        count.insert({id, n, folio(QStringLiteral("IF"), n), recentDate(), QStringLiteral("Conteo cíclico"),
                      n == 1 ? QStringLiteral("S") : QStringLiteral("N"), QStringLiteral("SYSDBA"),
                      QDateTime::currentDateTime()});
        // Each count lists four random articles with 0 to 40 units counted.
        for (int i = 0; i < 4; ++i) {
            const SampleArticle& a = anyArticle();
            counted.insert({newId(), id, a.key, a.id, m_random.between(0, 40)});
        }
    }
}

void ErpDocumentGenerator::insertTransfers()
{
    // The same code writes TRASPASOS_IN when request is false and SOLICITUDES_TRASPASO_IN when it
    // is true. The table, the id columns, the folio series, the status and the text all change
    // with it.
    for (const bool request : {false, true}) {
        const QString table = request ? QStringLiteral("SOLICITUDES_TRASPASO_IN") : QStringLiteral("TRASPASOS_IN");
        const QString idColumn = request ? QStringLiteral("solicitud_traspaso_in_id") : QStringLiteral("traspaso_in_id");
        InsertStatement header(m_attachment, m_transaction, table,
                               {idColumn, QStringLiteral("folio"), QStringLiteral("fecha"),
                                QStringLiteral("sucursal_origen_id"), QStringLiteral("sucursal_destino_id"),
                                QStringLiteral("estatus"), QStringLiteral("descripcion"),
                                QStringLiteral("usuario_ult_modif"), QStringLiteral("fecha_hora_ult_modif")});
        QStringList lineColumns = {request ? QStringLiteral("solicitud_traspaso_in_det_id")
                                           : QStringLiteral("traspaso_in_det_id"),
                                   idColumn, QStringLiteral("clave_articulo"), QStringLiteral("articulo_id"),
                                   QStringLiteral("unidades")};
        // Only request lines have unidades_surtidas. For a plain transfer the sixth value passed
        // to insert has no column, and InsertStatement::insert binds only as many values as it has
        // columns.
        if (request)
            lineColumns << QStringLiteral("unidades_surtidas");
        InsertStatement line(m_attachment, m_transaction, table + QStringLiteral("_DET"), lineColumns);
        for (int n = 1; n <= kDocumentsPerKind; ++n) {
            const int id = newId();
            // The origin is always branch 1 and the destination alternates: odd n go to 2, even n
            // go to 3. Requests are saved with status P and transfers with status N.
            header.insert({id, folio(request ? QStringLiteral("ST") : QStringLiteral("TR"), n), recentDate(), 1,
                           n % 2 ? 2 : 3, request ? QStringLiteral("P") : QStringLiteral("N"),
                           request ? QStringLiteral("Solicitud de resurtido") : QStringLiteral("Traspaso de mercancía"),
                           QStringLiteral("SYSDBA"), QDateTime::currentDateTime()});
            for (int i = 0; i < 3; ++i) {
                const SampleArticle& a = anyArticle();
                const int units = m_random.between(2, 20);
                // The supplied units fall between 0 and the requested units.
                line.insert({newId(), id, a.key, a.id, units, m_random.between(0, units)});
            }
        }
    }
}

void ErpDocumentGenerator::insertReceivables()
{
    db::Query q(m_attachment, m_transaction);
    // Only customers with status A, C or V whose payment terms include at least one term longer
    // than zero days are read. The third column is the longest term in days.
    q.prepare(QStringLiteral("select c.cliente_id, c.estatus,"
                             "   (select max(p.dias_plazo) from plazos_cond_pag p where p.cond_pago_id = c.cond_pago_id)"
                             " from clientes c"
                             " where c.estatus in ('A', 'C', 'V')"
                             "   and exists (select 1 from plazos_cond_pag p"
                             "               where p.cond_pago_id = c.cond_pago_id and p.dias_plazo > 0)"
                             " order by c.cliente_id"));
    q.execute();
    struct Debtor {
        int id;
        bool suspended;
        int days;
    };
    std::vector<Debtor> debtors;
    // Status C marks a customer as suspended.
    while (q.next())
        debtors.push_back({q.toInt(0), q.string(1) == QLatin1String("C"), q.toInt(2)});

    InsertStatement document(m_attachment, m_transaction, QStringLiteral("doctos_cc"),
                             {QStringLiteral("docto_cc_id"), QStringLiteral("concepto_cc_id"), QStringLiteral("folio"),
                              QStringLiteral("fecha"), QStringLiteral("cliente_id"),
                              QStringLiteral("naturaleza_concepto"), QStringLiteral("descripcion")});
    InsertStatement amount(m_attachment, m_transaction, QStringLiteral("importes_doctos_cc"),
                           {QStringLiteral("impte_docto_cc_id"), QStringLiteral("docto_cc_id"),
                            QStringLiteral("docto_cc_acr_id"), QStringLiteral("fecha"),
                            QStringLiteral("fecha_vencimiento"), QStringLiteral("tipo_impte"), QStringLiteral("importe"),
                            QStringLiteral("impuesto")});
    const QDate today = QDate::currentDate();
    int charges = 0;
    int payments = 0;
    for (const Debtor& d : debtors) {
        // Customers suspended for credit always owe something overdue.
        if (!d.suspended && !m_random.chance(0.3))
            continue;
        const int count = m_random.between(1, 3);
        for (int i = 0; i < count; ++i) {
            const int id = newId();
            // A suspended customer's charge is dated at least days + 10 back. With 30-day terms
            // the charge is 40 to 150 days old, so its due date is already past.
            const QDate date = today.addDays(-m_random.between(d.suspended ? d.days + 10 : 1, 150));
            // The net is a multiple of 10 between 500 and 40000.
            const double net = m_random.between(50, 4000) * 10.0;
            const double tax = std::round(net * 16) / 100;
            // Charge folios CC use one counter across all customers. The concept is 1 and the
            // nature is C.
            document.insert({id, 1, folio(QStringLiteral("CC"), ++charges), date, d.id, QStringLiteral("C"),
                             QStringLiteral("Venta a crédito")});
            // The charge's amount row names itself in docto_cc_acr_id and falls due days after its
            // date.
            amount.insert({newId(), id, id, date, date.addDays(d.days), QStringLiteral("C"), net, tax});
            // r decides the payment. Suspended customers never pay; for the others, r 1 to 4 pays
            // in full, 5 to 7 pays half, and 8 to 10 pays nothing.
            const int r = m_random.between(1, 10);
            if (d.suspended || r > 7)
                continue;
            // Paid in full or in part.
            const double share = r <= 4 ? 1.0 : 0.5;
            const int paymentId = newId();
            // The payment is dated 5 to 40 days after the charge, but never after today.
            const QDate paid = std::min(today, date.addDays(m_random.between(5, 40)));
            document.insert({paymentId, 2, folio(QStringLiteral("CB"), ++payments), paid, d.id, QStringLiteral("R"),
                             QStringLiteral("Cobro")});
            // The payment row credits the charge id, has no due date, and pays net and tax times
            // share rounded to cents: half of 1000.00 and 160.00 pays 500.00 and 80.00.
            amount.insert({newId(), paymentId, id, paid, QVariant(), QStringLiteral("R"),
                           std::round(net * share * 100) / 100, std::round(tax * share * 100) / 100});
        }
    }
}
