#pragma once

namespace db {
class Attachment;
class Transaction;
} // namespace db

class DemoRandom;

// The article catalog of the demo: articles of every line with their main
// key, bar codes, package keys, kits, taxes, prices in every list, shelf
// locations and the initial inventory of each warehouse.
class ArticleGenerator {
public:
    ArticleGenerator(db::Attachment& attachment, db::Transaction& transaction, DemoRandom& random)
        : m_attachment(attachment), m_transaction(transaction), m_random(random) {}

    // Articles, keys, kits and retail prices.
    void generateCatalog(int count);
    // From the retail prices: the other lists, taxes, locations and the
    // initial inventory (after the index statistics know the catalog).
    void generateDerivedRows();

private:
    void insertArticles(int count);
    void insertKits(int count);
    void insertDerivedRows();
    void insertInitialInventory();

    db::Attachment& m_attachment;
    db::Transaction& m_transaction;
    DemoRandom& m_random;
};
