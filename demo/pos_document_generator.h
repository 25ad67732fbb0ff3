#pragma once

#include "pos_line.h"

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
class PosLineCatalog;

// Point-of-sale documents of the demo: pending orders ('O', status 'P'),
// orders served by a sale ('V') linked through doctos_pv_ligas, a few
// cancelled sales and counter sales; the ERP's totals for each, the units
// committed by pending orders and the next folio of every cash register.
// Some orders carry kits with their component rows, lines under an offer
// with the offer records, notes on lines, or a customer since taken off
// ('B') or suspended for sales ('V').
class PosDocumentGenerator {
public:
    PosDocumentGenerator(db::Attachment& attachment, db::Transaction& transaction, DemoRandom& random);
    ~PosDocumentGenerator();

    void generate(int orders);

private:
    struct Header {
        int cashRegister;
        QString type;
        QDate date;
        QString status;
        SampleCustomer customer;
        bool commits;
    };

    int insertDocument(const Header& header, const std::vector<PosLine>& lines);
    void insertKitComponents(int documentId, int kitRowId, const PosLine& kit, int& nextId);
    void insertOfferRecords(int documentId, const std::vector<PosLine>& lines, const std::vector<int>& rowIds,
                            int& nextId);
    int offerNameId(const QString& name);
    std::vector<PosLine> orderLines(int index, const QDate& date);
    std::vector<PosLine> randomLines();
    void loadFormerCustomers();
    QString nextFolio(int cashRegister, const QString& type);
    void updateFolios();

    db::Attachment& m_attachment;
    db::Transaction& m_transaction;
    DemoRandom& m_random;
    std::vector<SampleArticle> m_articles;
    std::vector<SampleCustomer> m_customers;
    std::vector<SampleCustomer> m_formerCustomers; // now 'B' or 'V', the two statuses in turn
    std::unique_ptr<PosLineCatalog> m_catalog;
    std::unique_ptr<InsertStatement> m_header;
    std::unique_ptr<InsertStatement> m_line;
    std::unique_ptr<InsertStatement> m_link;
    std::unique_ptr<InsertStatement> m_kitLink;
    std::unique_ptr<InsertStatement> m_offerName;
    std::unique_ptr<InsertStatement> m_offer;
    std::unique_ptr<InsertStatement> m_offerLine;
    QMap<QString, int> m_offerNames; // name -> DOCTOS_PV_NOMBRES_OFERTAS_MM id
    QMap<QString, int> m_counters; // "caja/tipo" -> last number used
};
