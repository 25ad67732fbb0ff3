#pragma once

namespace db {
class Attachment;
class Transaction;
} // namespace db

// The electronic invoices of the demo's documents, as the ERP stores them
// once stamped: CFDI 3.2 with the tax authority's stamp in
// USOS_FOLIOS_FISCALES for the sales invoices and returns, and in
// cfd_recibidos for the suppliers' invoices. Between them they carry what
// report formats must cope with: a blank optional attribute, a description
// with '|' and a line break, two tax regimes, customs data, withheld and
// transferred taxes, the donation complement and the attributes of an
// instalment; one return has its row without XML and one supplier sent an
// XML that is not a CFDI. The seals are made up: nothing checks them.
class ComprobantesDemo {
public:
    ComprobantesDemo(db::Attachment& attachment, db::Transaction& transaction)
        : m_attachment(attachment), m_transaction(transaction) {}

    void generate();

private:
    void sales();
    void purchases();

    db::Attachment& m_attachment;
    db::Transaction& m_transaction;
};
