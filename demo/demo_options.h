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
    bool replace = false;
    QString server;                  // empty: embedded engine
    QString user = QStringLiteral("SYSDBA");
    QString password;                // on a server: --clave, else ISC_PASSWORD
    QString demoPassword;            // --clave-demo: one password for every demo user

    // Parses the arguments (without the program name). On an error returns
    // false and sets *error to a message for the user.
    static bool parse(const QStringList& arguments, DemoOptions* options, QString* error);
    static QString usage();
};
