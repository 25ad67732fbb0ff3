/*
 * Defines the three demo accounts and writes them in three places: rows in the config database, a
 * role grant in each database and, on a server, the server's own user list. Each method works in
 * its own transaction and commits at its end. password() gives the shared demo password when one
 * was set, and otherwise each account's default.
 */
#include "demo_users.h"

#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"

const QList<DemoUsers::Account>& DemoUsers::accounts()
{
    // Each entry holds the id, the login name, the full name, the company access, whether the
    // account is linked to the demo company, and the default password; only VENDEDOR1 is linked.
    static const QList<Account> list = {
        {1, QStringLiteral("CAJERO1"), QStringLiteral("María Guadalupe Ramírez Orozco"), QStringLiteral("T"), false,
         QStringLiteral("cajero1")},
        {2, QStringLiteral("VENDEDOR1"), QStringLiteral("Héctor Manuel Ibarra Solís"), QStringLiteral("L"), true,
         QStringLiteral("vendedor1")},
        {3, QStringLiteral("CONTADOR1"), QStringLiteral("Rosa Elena Quintero Vega"), QStringLiteral("L"), false,
         QStringLiteral("contador1")},
    };
    return list;
}

QString DemoUsers::password(const Account& account) const
{
    return m_options.demoPassword.isEmpty() ? account.defaultPassword : m_options.demoPassword;
}

void DemoUsers::registerInConfig(db::Attachment& config) const
{
    db::Transaction tr(config, db::TransactionKind::Default);
    db::UpdateScope scope(tr);
    db::Query q(config, tr);
    // The new company id comes from the ID_CATALOGOS generator; it is used again below for the
    // user links.
    const int companyId = q.scalar(QStringLiteral("select gen_id(ID_CATALOGOS, 1) from rdb$database")).toInt();
    q.exec(QStringLiteral("insert into empresas (empresa_id, nombre_corto, nombre) values (:id, :corto, :nombre)"),
           {{QStringLiteral("id"), companyId},
            {QStringLiteral("corto"), m_options.company},
            {QStringLiteral("nombre"), QStringLiteral("Ferretería y Materiales El Surtidor, S.A. de C.V.")}});
    for (const Account& a : accounts()) {
        q.exec(QStringLiteral("insert into usuarios (usuario_id, nombre, nombre_completo, tipo, acceso_empresas)"
                              " values (:id, :nombre, :completo, 'U', :acceso)"),
               {{QStringLiteral("id"), a.id},
                {QStringLiteral("nombre"), a.name},
                {QStringLiteral("completo"), a.fullName},
                {QStringLiteral("acceso"), a.companyAccess}});
        if (a.inDemoCompany)
            q.exec(QStringLiteral("insert into empresas_usuarios (empresa_id, usuario_id) values (:e, :u)"),
                   {{QStringLiteral("e"), companyId}, {QStringLiteral("u"), a.id}});
    }
    // Entries of other types share the table with the users; nobody logs in with them.
    const struct {
        int id;
        const char* name;
        const char* type;
    } others[] = {{101, "SUPERVISORES", "G"}, {102, "CAJAS MOSTRADOR", "G"}};
    for (const auto& o : others)
        q.exec(QStringLiteral("insert into usuarios (usuario_id, nombre, nombre_completo, tipo, acceso_empresas)"
                              " values (:id, :nombre, :nombre, :tipo, 'L')"),
               {{QStringLiteral("id"), o.id},
                {QStringLiteral("nombre"), QString::fromLatin1(o.name)},
                {QStringLiteral("tipo"), QString::fromLatin1(o.type)}});
    scope.commit();
}

void DemoUsers::grantRole(db::Attachment& database) const
{
    db::Transaction tr(database, db::TransactionKind::Default);
    db::UpdateScope scope(tr);
    for (const Account& a : accounts())
        database.executeImmediate(tr, QStringLiteral("grant USUARIO_MICROSIP to %1").arg(a.name));
    scope.commit();
}

QStringList DemoUsers::createServerUsers(db::Attachment& anyDatabase) const
{
    db::Transaction tr(anyDatabase, db::TransactionKind::Default);
    db::UpdateScope scope(tr);
    db::Query q(anyDatabase, tr);
    QStringList leftAlone;
    for (const Account& a : accounts()) {
        // An account counts as existing when any server user has the same name.
        const bool exists = q.scalar(QStringLiteral("select count(*) from sec$users where sec$user_name = :name"),
                                     {{QStringLiteral("name"), a.name}})
                                .toInt()
            > 0;
        // An existing account keeps its password unless resetPasswords is set, and its name is
        // returned so the caller can report it.
        if (exists && !m_options.resetPasswords) {
            leftAlone << a.name;
            continue;
        }
        // User management takes no parameters: the password goes in as a quoted literal.
        QString quoted = password(a);
        // Doubling each single quote keeps the password inside the literal: a'b becomes 'a''b'.
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        // An existing account is altered only when resetPasswords is set; otherwise it was skipped
        // above, so every other account is created.
        anyDatabase.executeImmediate(tr, QStringLiteral("%1 user %2 password '%3'")
                                             .arg(exists ? QStringLiteral("alter") : QStringLiteral("create"), a.name, quoted));
    }
    scope.commit();
    return leftAlone;
}
