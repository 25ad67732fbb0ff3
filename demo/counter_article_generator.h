#pragma once

namespace db {
class Attachment;
class Transaction;
} // namespace db

// A few fixed articles of the counter that the generated lines lack:
// services that are not storable, snacks and drinks that pay IEPS besides
// IVA, and articles sold at the border IVA rate. Each gets its main key,
// its retail price and its own taxes; the other lists, locations and stock
// come later with the rest of the catalog.
class CounterArticleGenerator {
public:
    static int count();

    CounterArticleGenerator(db::Attachment& attachment, db::Transaction& transaction)
        : m_attachment(attachment), m_transaction(transaction) {}

    void generate();

private:
    db::Attachment& m_attachment;
    db::Transaction& m_transaction;
};
