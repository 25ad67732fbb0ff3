#pragma once

namespace db {
class Attachment;
class Transaction;
} // namespace db

class DemoRandom;

// The customers of the demo: the walk-in customer first, then people and
// businesses of every status, with their main key, main address, RFC,
// payment condition, credit limit, salesperson, type and zone. Some keep a
// former key, one address is only the composed text and one tax row was
// never verified.
class CustomerGenerator {
public:
    CustomerGenerator(db::Attachment& attachment, db::Transaction& transaction, DemoRandom& random)
        : m_attachment(attachment), m_transaction(transaction), m_random(random) {}

    void generate(int count);

private:
    db::Attachment& m_attachment;
    db::Transaction& m_transaction;
    DemoRandom& m_random;
};
