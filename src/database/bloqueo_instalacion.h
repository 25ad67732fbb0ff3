#pragma once

#include "db/transaction.h"

#include <chrono>
#include <functional>

namespace db {
class Attachment;
}

// One installation at a time per company database. The lock is a domain
// created, and never committed, in a transaction of its own: creating the
// same name from another transaction fails while this one lives, and the
// server rolls it back when the installer's connection dies. It needs none
// of the system's tables (it works before they exist), and holding it does
// not hinder the DDL of the scripts, as a row of RDB$DATABASE would (creating
// a table updates that row). Released when the object goes.
class BloqueoInstalacion {
public:
    explicit BloqueoInstalacion(db::Attachment& base);

    // Tries until it is taken or the limit runs out (then false). alEsperar
    // is called once, when the first try finds another installation at work.
    // Throws db::Error, with the server's message, when the creation fails
    // for another reason than a conflict (a read-only database, a lost connection).
    bool adquiere(std::chrono::milliseconds limite, const std::function<void()>& alEsperar);

private:
    bool intenta();

    db::Attachment& m_base;
    db::Transaction m_transaccion;
};
