#pragma once

#include "db/attachment.h"

#include <QString>

class Sesion;

// Makes a built demo ready to capture, as an administrator would on a real
// ERP before the first sale: SYSDBA logs in, installs the system's schema,
// stores the company settings and gives the demo users their register and
// rights, and adds a format that prints the stamped invoices; then a few
// months of sales orders are saved at its registers. Mail goes to a local test server.
// Everything is written through the system's own operations (the settings
// store, the user records, the permissions routine, the capture's save). Throws
// std::runtime_error (or db::Error) on failure.
class ReadyDemo {
public:
    struct Databases {
        db::ConnectionParams config;
        db::ConnectionParams metadata;
        db::ConnectionParams company;
    };

    explicit ReadyDemo(const Databases& databases) : m_databases(databases) {}

    // Refuses a working folder where the user records would not be used.
    static void checkWorkingFolder();
    void prepare();

private:
    void connect(Sesion& sesion) const;
    static void install(Sesion& sesion);
    static void storeCompanySettings(Sesion& sesion);
    static void storeMailSettings(Sesion& sesion);
    static void storePriceListDisplay(Sesion& sesion);
    static void storeUsers(Sesion& sesion);
    static void storeForeignRights(Sesion& sesion);
    static void storeInvoiceFormat(Sesion& sesion);

    Databases m_databases;
};
