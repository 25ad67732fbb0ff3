// quilvas-demo against the Firebird server on loopback: the rights of the
// folders it works in and the server's accounts it finds.
#include "demo_tool.h"

#include "db/attachment.h"
#include "db/transaction.h"
#include "support/test_databases.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/stat.h>

namespace {

// Builds an environment with just ISC_PASSWORD set, so the tool gets the server password from the
// environment instead of having it typed at the prompt.
QProcessEnvironment serverPassword(const QString& password)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ISC_PASSWORD"), password);
    return env;
}

// Returns the permission bits of the path, including the setuid, setgid and sticky bits that the
// 07777 mask keeps; a failed stat aborts the run with qFatal rather than letting a comparison pass
// on zeroed data.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return info.st_mode & 07777;
}

} // namespace

class TestDemoServidor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Clears any ISC_PASSWORD inherited from the shell, so that it cannot replace the password
    // each row passes or types.
    void initTestCase() { qunsetenv("ISC_PASSWORD"); }

    // The tool used to open the folder and System/ to everyone (0777) before
    // it even checked the password.
    void aPrivateFolderKeepsItsRights_data()
    {
        // The password to use, and whether it is written to the tool's standard input (true) or
        // passed in ISC_PASSWORD (false).
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("typed");
        QTest::newRow("wrong password in the environment") << QStringLiteral("no-es-la-clave") << false;
        QTest::newRow("wrong password typed at the prompt") << QStringLiteral("no-es-la-clave") << true;
        QTest::newRow("right password") << testsupport::serverPassword() << false;
    }
    void aPrivateFolderKeepsItsRights()
    {
        QFETCH(QString, password);
        QFETCH(bool, typed);
        testsupport::DatabaseFolder parent(true);
        const QString folder = parent.path() + QStringLiteral("/privada");
        QVERIFY(QDir().mkdir(folder));
        // Mode 0700 leaves the folder to its owner alone; the rows then check that the tool leaves
        // that mode as it was, whether or not the password is right.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        QTemporaryDir appData;
        // A typed row passes an empty environment and feeds the password plus a newline on
        // standard input; the other rows feed nothing and set ISC_PASSWORD instead.
        const DemoToolRun run = runDemoTool({folder, QStringLiteral("--servidor"), QStringLiteral("localhost")},
                                            appData.path(), typed ? QProcessEnvironment() : serverPassword(password),
                                            typed ? (password + QLatin1Char('\n')).toUtf8() : QByteArray());
        QVERIFY2(run.exitCode != 0, qPrintable(run.output)); // the server cannot write in there
        QCOMPARE(modeOf(folder), mode_t(0700));
        // Only the wrong-password rows expect the error code 335544472 and an untouched, empty
        // folder; with the right password the run may get further before failing, so only the exit
        // code and the mode are checked.
        if (password != testsupport::serverPassword()) {
            QVERIFY2(run.errors.contains(QStringLiteral("335544472")), qPrintable(run.errors));
            QVERIFY(QDir(folder).isEmpty());
        }
    }

    // A folder the tool makes is open to the server's group and to nobody
    // else who was not already let in by the umask; an account that exists on
    // the server keeps its password.
    void newFoldersAndExistingAccounts()
    {
        testsupport::DatabaseFolder parent(true);
        parent.copyDemoErp();
        // The timestamp suffix makes this password differ from one left by an earlier run, so the
        // later connection proves it was kept.
        const QString ownPassword = QStringLiteral("propia-") + QString::number(QDateTime::currentMSecsSinceEpoch());
        {
            // The account is created and committed through the copied System/Config.fdb before the
            // tool runs, and the block closes transaction and attachment first, so the tool finds
            // CONTADOR1 already on the server.
            db::Attachment config(parent.params(QStringLiteral("System/Config.fdb")));
            config.connect();
            db::Transaction tr(config, db::TransactionKind::Default);
            config.executeImmediate(tr, QStringLiteral("create or alter user CONTADOR1 password '%1'").arg(ownPassword));
            tr.commit();
        }
        // The folder does not exist yet, so the tool has to create it and its System subfolder.
        const QString folder = parent.path() + QStringLiteral("/nueva");
        QTemporaryDir appData;
        const DemoToolRun run = runDemoTool({folder, QStringLiteral("--servidor"), QStringLiteral("localhost"),
                                             QStringLiteral("--articulos"), QStringLiteral("20"),
                                             QStringLiteral("--clientes"), QStringLiteral("10"),
                                             QStringLiteral("--ordenes"), QStringLiteral("0")},
                                            appData.path(), serverPassword(testsupport::serverPassword()));
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY2(run.output.contains(QStringLiteral("CONTADOR1 ya existe")), qPrintable(run.output));

        // The test needs a group named firebird on the host and fails if there is none.
        const group* server = getgrnam("firebird");
        QVERIFY(server);
        // Both the new folder and its System subfolder must belong to that group, grant it read,
        // write and search, and deny writing to others; the remaining bits for others are not
        // checked.
        for (const QString& d : {folder, folder + QStringLiteral("/System")}) {
            QCOMPARE(QFileInfo(d).groupId(), uint(server->gr_gid));
            QCOMPARE(modeOf(d) & S_IRWXG, mode_t(S_IRWXG));
            QCOMPARE(modeOf(d) & S_IWOTH, mode_t(0));
        }

        // Connecting as CONTADOR1 with ownPassword succeeds only if the tool left that account's
        // password as it was.
        db::ConnectionParams own = parent.params(QStringLiteral("nueva/System/Config.fdb"));
        own.user = QStringLiteral("CONTADOR1");
        own.password = ownPassword;
        db::Attachment asContador(own);
        asContador.connect();
        asContador.disconnect();
        // The account was committed on the server, so it is dropped here through the new
        // Config.fdb.
        db::Attachment config(parent.params(QStringLiteral("nueva/System/Config.fdb")));
        config.connect();
        db::Transaction tr(config, db::TransactionKind::Default);
        config.executeImmediate(tr, QStringLiteral("drop user CONTADOR1"));
        tr.commit();
    }
};

QTEST_GUILESS_MAIN(TestDemoServidor)
#include "test_demo_servidor.moc"
