#pragma once

#include "demo_samples.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

namespace db {
class Attachment;
class Transaction;
} // namespace db

class DemoRandom;
class InsertStatement;

// Point-of-sale documents of the demo: pending orders ('O', status 'P'),
// orders served by a sale ('V') linked through doctos_pv_ligas, a few
// cancelled sales and counter sales; the ERP's totals for each, the units
// committed by pending orders and the next folio of every cash register.
class PosDocumentGenerator {
public:
    PosDocumentGenerator(db::Attachment& attachment, db::Transaction& transaction, DemoRandom& random);
    ~PosDocumentGenerator();

    void generate(int orders);

private:
    struct Line {
        SampleArticle article;
        double units;
        double discount;
    };
    struct Header {
        int cashRegister;
        QString type;
        QDate date;
        QString status;
        SampleCustomer customer;
        bool commits;
    };

    int insertDocument(const Header& header, const std::vector<Line>& lines);
    std::vector<Line> randomLines();
    QString nextFolio(int cashRegister, const QString& type);
    void updateFolios();

    db::Attachment& m_attachment;
    db::Transaction& m_transaction;
    DemoRandom& m_random;
    std::vector<SampleArticle> m_articles;
    std::vector<SampleCustomer> m_customers;
    std::unique_ptr<InsertStatement> m_header;
    std::unique_ptr<InsertStatement> m_line;
    std::unique_ptr<InsertStatement> m_link;
    QMap<QString, int> m_counters; // "caja/tipo" -> last number used
};
