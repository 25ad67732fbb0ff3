#pragma once

#include "db/attachment.h"

#include <QString>

// Where the tests put their databases.
//
// Embedded tests use a temporary folder; server tests use a folder that the
// Firebird server can read (QUILVAS_TEST_SERVER_DIR, made by ./test) and reach
// it through localhost with the SYSDBA password of the server
// (QUILVAS_TEST_SYSDBA_PASSWORD, or the Debian package's password file).
namespace testsupport {

class DatabaseFolder {
public:
    explicit DatabaseFolder(bool server);
    ~DatabaseFolder();
    DatabaseFolder(const DatabaseFolder&) = delete;
    DatabaseFolder& operator=(const DatabaseFolder&) = delete;

    bool server() const { return m_server; }
    // Folder on disk that holds the files.
    const QString& path() const { return m_path; }
    // The same folder as a connection prefix: "localhost:/dir/" or "/dir/".
    QString prefix() const;
    // Connection parameters for a file of the folder, as SYSDBA.
    db::ConnectionParams params(const QString& fileName) const;
    // Makes every file of the folder readable and writable by the server.
    void grantServerAccess() const;

    // Copies the demo ERP built once for the test run (System/Config.fdb,
    // System/Metadatos.fdb, DEMO.fdb) into this folder.
    void copyDemoErp() const;

private:
    bool m_server;
    QString m_path;
};

// An empty embedded database in a folder of its own, for tests that make
// their own tables.
class EmptyDatabase {
public:
    explicit EmptyDatabase(const QString& fileName);

    db::Attachment& attachment() { return m_attachment; }
    // Runs one statement (DDL or a write) in a transaction of its own, committed.
    void execute(const QString& sql);

private:
    DatabaseFolder m_folder{false};
    db::Attachment m_attachment;
};

QString serverPassword();

} // namespace testsupport
