#pragma once

#include "demo_options.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Attachment;
}

// The ordinary ERP users of the demo. SYSDBA is the administrator and is not
// one of them.
//   CAJERO1    every company (acceso_empresas 'T'); cashier of register 1
//   VENDEDOR1  only the companies of empresas_usuarios ('L'), the demo company among them
//   CONTADOR1  only the companies of empresas_usuarios ('L'), none of them
// Beside them the configuration database holds entries of a type other than
// 'U' (SUPERVISORES, CAJAS MOSTRADOR), which are not accounts.
class DemoUsers {
public:
    struct Account {
        int id;
        QString name;
        QString fullName;
        QString companyAccess;  // 'T' all, 'L' limited to empresas_usuarios
        bool inDemoCompany;     // has a row in empresas_usuarios
        QString defaultPassword;
    };

    explicit DemoUsers(const DemoOptions& options) : m_options(options) {}

    static const QList<Account>& accounts();
    QString password(const Account& account) const;

    // The users, the company and its users in the configuration database.
    void registerInConfig(db::Attachment& config) const;
    // The ERP role for every demo user in one database.
    void grantRole(db::Attachment& database) const;
    // The users in the server's security database, with their passwords.
    // Accounts that exist already are left as they are (the server's users
    // serve every database on it) unless the options reset their passwords;
    // returns the names left alone.
    QStringList createServerUsers(db::Attachment& anyDatabase) const;

private:
    DemoOptions m_options;
};
