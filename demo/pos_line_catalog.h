#pragma once

#include "pos_line.h"

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Attachment;
class Transaction;
} // namespace db

class DemoRandom;

// Lines beyond plain articles that demo orders are made of: kits with their
// components, the lines an offer in force marks as the capture's offer
// engine would, and the notes a counter clerk types on a line.
class PosLineCatalog {
public:
    // Offer lines use only the given articles (they carry key, price and tax).
    PosLineCatalog(db::Attachment& attachment, db::Transaction& transaction,
                   const std::vector<SampleArticle>& articles);

    bool hasKits() const { return !m_kits.empty(); }
    PosLine kitLine(DemoRandom& random) const;
    // The lines of one offer in force on that date; empty when none is.
    std::vector<PosLine> offerLines(const QDate& date, DemoRandom& random) const;
    static QString note(DemoRandom& random);

private:
    struct OfferDetail {
        std::vector<SampleArticle> articles;
        bool required;
        double minimumUnits;
        QString discountType;
        double specialPrice;
        double discount;
    };
    struct Offer {
        QString name;
        int type;
        QDate from; // null on a permanent offer
        QDate to;
        QString weekdays; // Sunday 1 ... Saturday 7; empty on every day
        double buyUnits;
        double discount;
        std::vector<OfferDetail> details;
    };

    void loadKits(db::Attachment& attachment, db::Transaction& transaction);
    void loadOffers(db::Attachment& attachment, db::Transaction& transaction,
                    const std::vector<SampleArticle>& articles);
    static bool inForce(const Offer& offer, const QDate& date);
    static PosLine markedLine(const Offer& offer, const OfferDetail& detail, const SampleArticle& article,
                              double units);

    std::vector<PosLine> m_kits;
    std::vector<Offer> m_offers;
};
