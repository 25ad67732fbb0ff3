#pragma once

namespace db {
class Attachment;
class Transaction;
} // namespace db

// The demo's commercial rules: article classifications, offers of the three
// types, discount policies, customer special prices and the price lists of
// customer types. Needs the articles and customers.
class PromotionGenerator {
public:
    PromotionGenerator(db::Attachment& attachment, db::Transaction& transaction)
        : m_attachment(attachment), m_transaction(transaction) {}

    void generate();

private:
    int articleOfLine(int lineId, int nth);
    int customerOfType(int typeId, int nth);
    void insertClassifications();
    void insertOffers();
    void insertDiscountPolicies();
    void insertCustomerPrices();

    db::Attachment& m_attachment;
    db::Transaction& m_transaction;
};
