#pragma once

#include <QString>
#include <QStringList>

// What quilvas-demo was asked to build.
struct DemoOptions {
    QString folder;                  // absolute, without a trailing "/"
    QString company = QStringLiteral("DEMO");
    int articles = 2000;
    int customers = 800;
    int orders = 200;
    bool replace = false;            // the databases already in the folder
    bool replaceConnection = false;  // a connection of the same name, an unreadable settings file
    QString server;                  // empty: embedded engine
    QString user = QStringLiteral("SYSDBA");
    QString password;                // on a server: --clave, else ISC_PASSWORD, else asked for
    QString demoPassword;            // --clave-demo: one password for every demo user
    bool resetPasswords = false;     // demo users that exist on the server get the demo password
    bool branchCompanion = false;    // --sucursales: the branch companion's tables and data
    bool ready = false;              // --listo: the system installed and configured, ready to capture

    // Parses the arguments (without the program name). On an error returns
    // false and sets *error to a message for the user. A server's password
    // left empty is asked for by the caller.
    static bool parse(const QStringList& arguments, DemoOptions* options, QString* error);
    static QString usage();
};
