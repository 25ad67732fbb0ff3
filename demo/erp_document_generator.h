#pragma once

#include "demo_samples.h"

#include <QDate>

#include <vector>

namespace db {
class Attachment;
class Transaction;
} // namespace db

class DemoRandom;

// The other documents of the demo ERP, from which lines can be imported:
// sales documents (invoices, returns, delivery notes, orders), purchase
// documents, inventory entries and exits (which move the stock), physical
// counts, branch transfers and transfer requests; and the receivables of
// credit customers, some of them overdue.
class ErpDocumentGenerator {
public:
    ErpDocumentGenerator(db::Attachment& attachment, db::Transaction& transaction, DemoRandom& random)
        : m_attachment(attachment), m_transaction(transaction), m_random(random) {}

    void generate();

private:
    const SampleArticle& anyArticle();
    int newId();
    QDate recentDate();
    void insertSalesDocuments();
    void insertPurchaseDocuments();
    void insertInventoryDocuments();
    void insertTransfers();
    void insertReceivables();

    db::Attachment& m_attachment;
    db::Transaction& m_transaction;
    DemoRandom& m_random;
    std::vector<SampleArticle> m_articles;
    std::vector<SampleCustomer> m_customers;
};
