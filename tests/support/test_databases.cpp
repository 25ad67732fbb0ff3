/*
 * Places test databases in folders of their own and builds connection parameters for them. A
 * DatabaseFolder gets a unique name under the temporary folder or the server root, gets its
 * permissions opened so the Firebird server process can use the files, and is removed when
 * destroyed unless QUILVAS_KEEP_TEST_DATABASES is set. Server folders are reached through a
 * "localhost:" prefix with the server's password, embedded ones by plain path. EmptyDatabase
 * creates and connects a new database in an embedded folder.
 */
#include "support/test_databases.h"

#include "db/transaction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <QtTest>

namespace testsupport {

namespace {

QString serverRoot()
{
    QString root = qEnvironmentVariable("QUILVAS_TEST_SERVER_DIR");
    if (root.isEmpty())
        root = QStringLiteral("/tmp/quilvas-server-tests");
    QDir().mkpath(root);
    // Permissions are set on every call, so a root left by an earlier run is opened as well.
    QFile::setPermissions(root, QFileDevice::Permissions(0x7777));
    return root;
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path relative to the source keeps subfolders, so System/Config.fdb lands in
        // to/System/Config.fdb.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy fails if the target exists, so any old copy is removed first.
        QFile::remove(target);
        if (!QFile::copy(file, target))
            qFatal("cannot copy %s", qPrintable(file));
        QFile::setPermissions(target, QFileDevice::Permissions(0x6666));
    }
}

} // namespace

DatabaseFolder::DatabaseFolder(bool server)
    : m_server(server)
{
    const QString base = server ? serverRoot() : QDir::tempPath();
    // Id128 gives the UUID as hex digits without braces or dashes; the first 12 are kept, so the
    // folder is quilvas-test- followed by 12 hex digits.
    m_path = base + QStringLiteral("/quilvas-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QDir().mkpath(m_path);
    QFile::setPermissions(m_path, QFileDevice::Permissions(0x7777));
}

DatabaseFolder::~DatabaseFolder()
{
    if (qEnvironmentVariableIsEmpty("QUILVAS_KEEP_TEST_DATABASES"))
        QDir(m_path).removeRecursively();
}

QString DatabaseFolder::prefix() const
{
    // A server folder /tmp/x gives "localhost:/tmp/x/"; an embedded one gives "/tmp/x/", to which
    // params appends the file name.
    return (m_server ? QStringLiteral("localhost:") : QString()) + m_path + QLatin1Char('/');
}

db::ConnectionParams DatabaseFolder::params(const QString& fileName) const
{
    db::ConnectionParams p;
    p.database = prefix() + fileName;
    p.user = QStringLiteral("SYSDBA");
    p.password = m_server ? serverPassword() : QStringLiteral("masterkey");
    return p;
}

void DatabaseFolder::grantServerAccess() const
{
    QDirIterator it(m_path, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        QFile::setPermissions(entry, QFileInfo(entry).isDir() ? QFileDevice::Permissions(0x7777)
                                                              : QFileDevice::Permissions(0x6666));
    }
}

void DatabaseFolder::copyDemoErp() const
{
    const QString source = qEnvironmentVariable("QUILVAS_DEMO_TEMPLATE");
    // DEMO.fdb serves as the sign that the template folder holds a built demo ERP.
    if (source.isEmpty() || !QFile::exists(source + QStringLiteral("/DEMO.fdb")))
        qFatal("QUILVAS_DEMO_TEMPLATE does not name a built demo ERP (run the tests through ctest)");
    copyTree(source, m_path);
    // Runs after the copy so that the subfolders copyTree created also get the server's
    // permissions.
    grantServerAccess();
}

EmptyDatabase::EmptyDatabase(const QString& fileName)
{
    const db::ConnectionParams params = m_folder.params(fileName);
    // The file is created first; the attachment then connects to it with the same parameters.
    db::Attachment::createDatabase(params);
    m_attachment.setParams(params);
    m_attachment.connect();
}

void EmptyDatabase::execute(const QString& sql)
{
    db::Transaction tr(m_attachment, db::TransactionKind::Default);
    m_attachment.executeImmediate(tr, sql);
    tr.commit();
}

QString serverPassword()
{
    // The environment variable wins, then the server's password file, then the built-in default.
    QString password = qEnvironmentVariable("QUILVAS_TEST_SYSDBA_PASSWORD");
    if (!password.isEmpty())
        return password;
    QFile file(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
    if (file.open(QIODevice::ReadOnly)) {
        // Captures the value after ISC_PASSWORD, with or without quotes: the line ISC_PASSWORD =
        // "abc" yields abc.
        static const QRegularExpression re(QStringLiteral(R"re(ISC_PASSWORD\s*=\s*"?([^"\n]*)"?)re"));
        const auto m = re.match(QString::fromLocal8Bit(file.readAll()));
        if (m.hasMatch())
            return m.captured(1);
    }
    return QStringLiteral("masterkey");
}

} // namespace testsupport
