#pragma once

#include "demo_samples.h"

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Attachment;
class Transaction;
} // namespace db

// Documents of every kind dated today, so that the document search opens on
// some whatever the day: sales documents of the walk-in customer at the
// counter (with a description) and in the sales module, one invoice folio in
// both; the four
// purchase kinds under one folio; an applied and a pending inventory entry,
// an exit, a physical count, a branch transfer and a transfer request.
class WeekDocumentGenerator {
public:
    WeekDocumentGenerator(db::Attachment& attachment, db::Transaction& transaction)
        : m_attachment(attachment), m_transaction(transaction) {}

    void generate();

    // The invoice folio found both at the counter and in the sales module.
    static QString sharedInvoiceFolio() { return QStringLiteral("FA0000100"); }

private:
    const SampleArticle& article(int n) const { return m_articles[size_t(n) % m_articles.size()]; }
    int newId();
    void insertCounterDocuments();
    void insertSalesDocuments();
    void insertPurchaseDocuments();
    void insertInventoryDocuments();
    void insertTransfers();

    db::Attachment& m_attachment;
    db::Transaction& m_transaction;
    const QDate m_today = QDate::currentDate();
    std::vector<SampleArticle> m_articles;
    std::vector<SampleCustomer> m_customers;
};
