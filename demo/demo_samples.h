#pragma once

#include <QString>

#include <vector>

namespace db {
class Attachment;
class Transaction;
} // namespace db

// Rows of the generated catalogs that documents pick from.
struct SampleArticle {
    int id;
    QString key;
    double price;   // retail list, without tax
    double taxRate; // percentage
};

struct SampleCustomer {
    int id;
    QString key;
    int condition;
    int vendor;     // 0 when none
};

// Active articles that are not kits; storableOnly leaves out services.
std::vector<SampleArticle> sampleArticles(db::Attachment& attachment, db::Transaction& transaction, int limit,
                                          bool storableOnly);
// Active customers, and those suspended for credit.
std::vector<SampleCustomer> sampleCustomers(db::Attachment& attachment, db::Transaction& transaction, int limit);
