/*
 * Inserts one set of sample documents dated today straight into the company tables, each table
 * through an InsertStatement bound to its column list. generate() samples the articles and the
 * customer once, then runs the insert methods in a fixed order, all on the same attachment and
 * transaction. Every header and line id comes from newId(). Each method starts its counter n at
 * its own value (0, 10, 20, 30, 40) and takes articles at n * 3 + i, so the sections draw on
 * separate runs of the sample, wrapping round it when the sample is shorter.
 */
#include "week_document_generator.h"

#include "erp_document_columns.h"
#include "insert_statement.h"

#include <QDateTime>

#include <cmath>

namespace {

// Lines per document in every section except purchases, and also the stride between the article
// runs of consecutive documents.
constexpr int kLines = 3;

// Rounds to two decimals with halves going away from zero, so 0.125 becomes 0.13.
double cents(double value)
{
    return std::round(value * 100) / 100;
}

} // namespace

// Each call reserves a single value from the ID_DOCTOS generator through reserveIds, and headers
// and lines draw from that same sequence.
int WeekDocumentGenerator::newId()
{
    return reserveIds(m_attachment, m_transaction, QStringLiteral("ID_DOCTOS"), 1);
}

void WeekDocumentGenerator::generate()
{
    // The 200 and the true flag are passed to sampleArticles as they stand; one customer is enough
    // because the counter and sales documents use only the first.
    m_articles = sampleArticles(m_attachment, m_transaction, 200, true);
    m_customers = sampleCustomers(m_attachment, m_transaction, 1);
    // Without articles or a customer nothing is written at all, not even the purchase, inventory
    // and transfer documents, which need no customer.
    if (m_articles.empty() || m_customers.empty())
        return;
    insertCounterDocuments();
    insertSalesDocuments();
    insertPurchaseDocuments();
    insertInventoryDocuments();
    insertTransfers();
}

// Types the counter's own orders and sales lists do not show, so that those
// lists stay as the rest of the demo made them.
void WeekDocumentGenerator::insertCounterDocuments()
{
    InsertStatement header(m_attachment, m_transaction, QStringLiteral("doctos_pv"),
                           {QStringLiteral("docto_pv_id"), QStringLiteral("caja_id"), QStringLiteral("tipo_docto"),
                            QStringLiteral("folio"), QStringLiteral("fecha"), QStringLiteral("hora"),
                            QStringLiteral("cajero_id"), QStringLiteral("clave_cliente"), QStringLiteral("cliente_id"),
                            QStringLiteral("almacen_id"), QStringLiteral("estatus"), QStringLiteral("aplicado"),
                            QStringLiteral("importe_neto"), QStringLiteral("total_impuestos"),
                            QStringLiteral("descripcion"), QStringLiteral("sucursal_id"),
                            QStringLiteral("usuario_ult_modif"), QStringLiteral("fecha_hora_ult_modif")});
    InsertStatement line(m_attachment, m_transaction, QStringLiteral("doctos_pv_det"),
                         {QStringLiteral("docto_pv_det_id"), QStringLiteral("docto_pv_id"),
                          QStringLiteral("clave_articulo"), QStringLiteral("articulo_id"), QStringLiteral("unidades"),
                          QStringLiteral("precio_unitario"), QStringLiteral("precio_unitario_impto"),
                          QStringLiteral("pctje_dscto"), QStringLiteral("precio_total_neto"), QStringLiteral("posicion")});
    // Each kind gets one header with three lines; the invoice takes sharedInvoiceFolio() so the
    // same folio also appears among the sales module's documents.
    const struct {
        QString type;
        QString folio;
        QString text;
    } kinds[] = {{QStringLiteral("F"), sharedInvoiceFolio(), QStringLiteral("Factura de mostrador")},
                 {QStringLiteral("D"), QStringLiteral("DV0000100"), QStringLiteral("Devolución en mostrador")},
                 {QStringLiteral("R"), QStringLiteral("RM0000100"), QStringLiteral("Remisión de mostrador")},
                 {QStringLiteral("P"), QStringLiteral("PE0000100"), QStringLiteral("Pedido de mostrador")}};
    int n = 0;
    for (const auto& kind : kinds) {
        const int id = newId();
        const SampleCustomer& c = m_customers.front();
        double net = 0;
        double tax = 0;
        // Lines are gathered first so that the header can carry their net and tax totals, and they
        // are inserted only after the header.
        std::vector<QVariantList> lines;
        for (int i = 0; i < kLines; ++i) {
            // Here n runs from 0 to 3, so the four documents use articles 0 to 11.
            const SampleArticle& a = article(n * kLines + i);
            const int units = i + 1;
            // Units are 1, 2 and 3. For example, 2 units at 10.00 with a rate of 16 give an amount
            // of 20.00 and tax of 3.20.
            const double amount = cents(units * a.price);
            net += amount;
            tax += amount * a.taxRate / 100;
            lines.push_back({newId(), id, a.key, a.id, units, a.price, a.price * (1 + a.taxRate / 100), 0, amount, i + 1});
        }
        // Values follow the header's column list: caja_id, cajero_id, almacen_id and sucursal_id
        // are 1, estatus is N, aplicado is S, and the time is 10:30 today.
        header.insert({id, 1, kind.type, kind.folio, m_today, QTime(10, 30), 1, c.key, c.id, 1, QStringLiteral("N"),
                       QStringLiteral("S"), cents(net), cents(tax), kind.text, 1, QStringLiteral("CAJERO1"),
                       QDateTime(m_today, QTime(10, 30))});
        for (const QVariantList& values : lines)
            line.insert(values);
        ++n;
    }
}

void WeekDocumentGenerator::insertSalesDocuments()
{
    InsertStatement header(m_attachment, m_transaction, QStringLiteral("doctos_ve"),
                           {QStringLiteral("docto_ve_id"), QStringLiteral("tipo_docto"), QStringLiteral("folio"),
                            QStringLiteral("fecha"), QStringLiteral("cliente_id"), QStringLiteral("almacen_id"),
                            QStringLiteral("vendedor_id"), QStringLiteral("estatus"), QStringLiteral("importe_neto"),
                            QStringLiteral("descripcion"), QStringLiteral("usuario_ult_modif"),
                            QStringLiteral("fecha_hora_ult_modif")});
    InsertStatement line(m_attachment, m_transaction, QStringLiteral("doctos_ve_det"), salesLineColumns());
    const struct {
        QString type;
        QString folio;
        QString text;
    } kinds[] = {{QStringLiteral("F"), sharedInvoiceFolio(), QStringLiteral("Factura de venta")},
                 {QStringLiteral("V"), QStringLiteral("VM0000100"), QStringLiteral("Venta de mostrador")},
                 {QStringLiteral("O"), QStringLiteral("OV0000100"), QStringLiteral("Orden de venta")}};
    // With n starting at 10, these three documents take articles 30 to 38.
    int n = 10;
    for (const auto& kind : kinds) {
        const int id = newId();
        double net = 0;
        std::vector<QVariantList> lines;
        for (int i = 0; i < kLines; ++i) {
            const SampleArticle& a = article(n * kLines + i);
            // Units are 1, 3 and 5, and each amount is 95% of units times price, so 3 units at
            // 20.00 give 57.00.
            const int units = 2 * i + 1;
            const double amount = cents(units * a.price * 0.95);
            net += amount;
            lines.push_back({newId(), id, a.key, a.id, units, a.price, 5, amount, i + 1});
        }
        header.insert({id, kind.type, kind.folio, m_today, m_customers.front().id, 1, 1,
                       QStringLiteral("N"), cents(net), kind.text, QStringLiteral("VENDEDOR1"),
                       QDateTime(m_today, QTime(12, 0))});
        for (const QVariantList& values : lines)
            line.insert(values);
        ++n;
    }
}

void WeekDocumentGenerator::insertPurchaseDocuments()
{
    InsertStatement header(m_attachment, m_transaction, QStringLiteral("doctos_cm"),
                           {QStringLiteral("docto_cm_id"), QStringLiteral("tipo_docto"), QStringLiteral("folio"),
                            QStringLiteral("fecha"), QStringLiteral("proveedor_id"), QStringLiteral("almacen_id"),
                            QStringLiteral("estatus"), QStringLiteral("importe_neto"), QStringLiteral("descripcion"),
                            QStringLiteral("usuario_ult_modif"), QStringLiteral("fecha_hora_ult_modif")});
    InsertStatement line(m_attachment, m_transaction, QStringLiteral("doctos_cm_det"), purchaseLineColumns());
    // One folio for the four kinds, as the ERP numbers each kind apart.
    const QString types[] = {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("O")};
    // n goes from 20 to 23. Lines per document are 1 + n % 3 (3, 1, 2, 3), proveedor_id is 1 + n %
    // 5 (1 to 4) and almacen_id is 1 + n % 2 (1, 2, 1, 2).
    int n = 20;
    for (const QString& type : types) {
        const int id = newId();
        double net = 0;
        std::vector<QVariantList> lines;
        for (int i = 0; i <= n % 3; ++i) {
            const SampleArticle& a = article(n * kLines + i);
            // Cost is the price divided by 1.45 and then rounded, so 14.50 gives 10.00. Every line
            // is 10 units, so the header net is ten times the sum of the costs.
            const double cost = cents(a.price / 1.45);
            net += 10 * cost;
            lines.push_back({newId(), id, a.key, a.id, QStringLiteral("PIEZA"), 10, cost, i + 1});
        }
        header.insert({id, type, QStringLiteral("CM0000100"), m_today, 1 + n % 5, 1 + n % 2, QStringLiteral("N"),
                       cents(net), QStringLiteral("Compra de la semana"), QStringLiteral("SYSDBA"),
                       QDateTime(m_today, QTime(9, 0))});
        for (const QVariantList& values : lines)
            line.insert(values);
        ++n;
    }
}

void WeekDocumentGenerator::insertInventoryDocuments()
{
    InsertStatement header(m_attachment, m_transaction, QStringLiteral("doctos_in"), inventoryDocumentColumns());
    InsertStatement movement(m_attachment, m_transaction, QStringLiteral("doctos_in_det"), inventoryMovementColumns());
    const struct {
        int conceptId;
        QString nature;
        QString folio;
        QString applied;
        QString text;
    } kinds[] = {{2, QStringLiteral("E"), QStringLiteral("EC0000100"), QStringLiteral("S"), QStringLiteral("Entrada por compra aplicada")},
                 {5, QStringLiteral("E"), QStringLiteral("EA0000100"), QStringLiteral("N"), QStringLiteral("Ajuste por aplicar")},
                 {4, QStringLiteral("S"), QStringLiteral("SM0000100"), QStringLiteral("N"), QStringLiteral("Merma por aplicar")}};
    // n runs from 30 to 32, giving articles 90 to 98. Each movement is 4 units at the reduced
    // cost, and its applied flag copies the header's, which is S only for the first kind.
    int n = 30;
    for (const auto& kind : kinds) {
        const int id = newId();
        header.insert({id, 1, kind.conceptId, kind.folio, m_today, kind.nature, kind.text, kind.applied,
                       QStringLiteral("SYSDBA"), QDateTime(m_today, QTime(8, 0))});
        for (int i = 0; i < kLines; ++i) {
            const SampleArticle& a = article(n * kLines + i);
            const double cost = cents(a.price / 1.45);
            movement.insert({newId(), id, 1, kind.conceptId, a.key, a.id, kind.nature, 4, cost, cents(4 * cost),
                             m_today, kind.applied});
        }
        ++n;
    }

    InsertStatement count(m_attachment, m_transaction, QStringLiteral("doctos_invfis"), physicalCountColumns());
    InsertStatement counted(m_attachment, m_transaction, QStringLiteral("doctos_invfis_det"), countedArticleColumns());
    // The count continues with n at 33, so its three articles are 99 to 101, counted as 12, 13 and
    // 14 units.
    const int id = newId();
    count.insert({id, 2, QStringLiteral("IF0000100"), m_today, QStringLiteral("Conteo de la bodega"), QStringLiteral("N"),
                  QStringLiteral("SYSDBA"), QDateTime(m_today, QTime(7, 30))});
    for (int i = 0; i < kLines; ++i) {
        const SampleArticle& a = article(n * kLines + i);
        counted.insert({newId(), id, a.key, a.id, 12 + i});
    }
}

void WeekDocumentGenerator::insertTransfers()
{
    // The first pass writes a transfer and the second a request. The id column names differ
    // between the two, each line table is the header table's name plus _DET, and only request
    // lines carry unidades_surtidas (0, 2, 4).
    int n = 40;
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
        if (request)
            lineColumns << QStringLiteral("unidades_surtidas");
        InsertStatement line(m_attachment, m_transaction, table + QStringLiteral("_DET"), lineColumns);
        const int id = newId();
        // The transfer goes from sucursal 1 to 2 with estatus N; the request goes from 3 to 1 with
        // estatus P. Every line is 6 units, and n values 40 and 41 give articles 120 to 125.
        header.insert({id, request ? QStringLiteral("ST0000100") : QStringLiteral("TR0000100"), m_today,
                       request ? 3 : 1, request ? 1 : 2, request ? QStringLiteral("P") : QStringLiteral("N"),
                       request ? QStringLiteral("Resurtido de Tlaquepaque") : QStringLiteral("Envío a Zapopan"),
                       QStringLiteral("SYSDBA"), QDateTime(m_today, QTime(11, 0))});
        for (int i = 0; i < kLines; ++i) {
            const SampleArticle& a = article(n * kLines + i);
            QVariantList values{newId(), id, a.key, a.id, 6};
            if (request)
                values << i * 2;
            line.insert(values);
        }
        ++n;
    }
}
