/*
 * Creates a demo ERP in one folder, one timed stage after another, and reports each stage through
 * the log callback. build() first runs the checks that can refuse the work: the server login, the
 * connection settings and, when ready is asked for, the working folder. It then prepares the
 * folder, creates the three databases from their scripts, fills the company database, optionally
 * adds the branch tables, registers the company and its users, and optionally makes the system
 * ready. Only after that does it write the connection settings and the SAT catalogues. Any stage
 * that throws stops every later one, and every path and connection parameter is derived from the
 * options the builder holds.
 */
#include "demo_builder.h"

#include "catalogos_sat_demo.h"
#include "demo_data.h"
#include "demo_scripts.h"
#include "demo_users.h"
#include "ready_demo.h"

#include "server_folder_access.h"

#include "db/server_login.h"
#include "db/transaction.h"
#include "printing/catalogo_sat.h"
#include "shell/conexion_login.h"
#include "shell/tiempo_espera_conexion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

// The options are held by value, so later changes to the caller's copy do not reach the build.
DemoBuilder::DemoBuilder(const DemoOptions& options, Log log)
    : m_options(options)
    , m_log(std::move(log))
{
}

QString DemoBuilder::configFile() const
{
    // The folder is absolute with no trailing slash, so "/data/demo" gives
    // "/data/demo/System/Config.fdb".
    return m_options.folder + QStringLiteral("/System/Config.fdb");
}

QString DemoBuilder::metadataFile() const
{
    return m_options.folder + QStringLiteral("/System/Metadatos.fdb");
}

QString DemoBuilder::companyFile() const
{
    // The company database sits beside System rather than inside it: company "DEMO" in
    // "/data/demo" gives "/data/demo/DEMO.fdb".
    return m_options.folder + QLatin1Char('/') + m_options.company + QStringLiteral(".fdb");
}

QStringList DemoBuilder::existingFiles() const
{
    QStringList found;
    // The same three paths, in the same order, that prepareFolder reports and deletes.
    for (const QString& f : {configFile(), metadataFile(), companyFile()}) {
        if (QFileInfo::exists(f))
            found << f;
    }
    return found;
}

db::ConnectionParams DemoBuilder::params(const QString& file) const
{
    db::ConnectionParams p;
    // With no server the bare path goes to the embedded engine; with server "host" the database
    // becomes "host:/data/demo/DEMO.fdb".
    p.database = m_options.server.isEmpty() ? file : m_options.server + QLatin1Char(':') + file;
    p.user = m_options.user;
    p.password = m_options.password;
    p.connectTimeout = TiempoEsperaConexion();
    return p;
}

void DemoBuilder::stage(const QString& text, const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    // The work runs before the log line, so a stage that throws logs nothing and its exception
    // passes out of build().
    work();
    // Milliseconds are shown as seconds with one decimal: 2345 ms prints as "2.3 s".
    m_log(QStringLiteral("%1 (%2 s)").arg(text).arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
}

void DemoBuilder::build()
{
    QElapsedTimer total;
    total.start();
    // Everything that can refuse the work does so before anything is created.
    if (!m_options.server.isEmpty())
        stage(QStringLiteral("Contraseña de %1 aceptada por el servidor %2").arg(m_options.user, m_options.server),
              [this] {
                  // This runs only with a server, because the embedded engine does not check the
                  // password.
                  db::checkServerLogin(m_options.server, m_options.user, m_options.password, TiempoEsperaConexion());
              });
    // The result is discarded: the call is made only so that a conflicting connection or an
    // unreadable settings file throws before any file is touched. writeConnectionSettings builds
    // the settings again at the end.
    connectionSettings();
    if (m_options.ready)
        ReadyDemo::checkWorkingFolder();
    stage(QStringLiteral("Carpeta preparada: %1").arg(m_options.folder), [this] { prepareFolder(); });
    stage(QStringLiteral("Bases de datos creadas con su esquema"), [this] { createSchemas(); });
    // There is no stage wrapper here, because DemoData times and logs each of its own stages.
    generateData();
    if (m_options.branchCompanion)
        stage(QStringLiteral("Tablas del sincronizador de sucursales con sus existencias"),
              [this] { addBranchCompanion(); });
    stage(QStringLiteral("Empresa %1 registrada, usuarios de demostración dados de alta").arg(m_options.company),
          [this] { registerCompany(); });
    if (m_options.ready)
        stage(QStringLiteral("Tablas del sistema instaladas; configuración, cajas, permisos y órdenes de venta guardados"),
              [this] { makeReady(); });
    // The connection is registered only after every database stage has succeeded; its name is the
    // last component of the folder path.
    stage(QStringLiteral("Conexión registrada: %1").arg(QFileInfo(m_options.folder).fileName()),
          [this] { writeConnectionSettings(); });
    stage(QStringLiteral("Catálogos del SAT en %1, la carpeta de instalación del ERP").arg(installationFolder()),
          [this] { writeSatCatalogues(); });
    // Total time of the whole build, in the same one-decimal format as the stages.
    m_log(QStringLiteral("Listo en %1 s").arg(double(total.elapsed()) / 1000.0, 0, 'f', 1));
}

void DemoBuilder::prepareFolder()
{
    const QStringList existing = existingFiles();
    // Any existing database stops the build unless replace was given; the message lists every file
    // found.
    if (!existing.isEmpty() && !m_options.replace)
        throw std::runtime_error(QStringLiteral("La carpeta ya tiene bases de datos del ERP (%1); use --reemplazar para "
                                                "sustituirlas")
                                     .arg(existing.join(QStringLiteral(", ")))
                                     .toStdString());
    // Files are deleted one at a time, so a failure on a later file leaves the earlier ones
    // already gone.
    for (const QString& f : existing) {
        if (!QFile::remove(f))
            throw std::runtime_error(QStringLiteral("No se pudo borrar %1").arg(f).toStdString());
    }
    // The server process writes the files: it gets into the folders made
    // here. A folder that was there already keeps the rights it has.
    for (const QString& d : {m_options.folder, m_options.folder + QStringLiteral("/System")}) {
        // A folder that already exists is skipped entirely, which includes skipping the grant.
        if (QFileInfo::exists(d))
            continue;
        // mkpath also creates missing parents, but access is granted only on the two folders in
        // this list.
        if (!QDir().mkpath(d))
            throw std::runtime_error(QStringLiteral("No se pudo crear la carpeta %1").arg(d).toStdString());
        if (!m_options.server.isEmpty())
            grantServerFolderAccess(d);
    }
}

EdicionConexionesErp DemoBuilder::connectionSettings() const
{
    // The connection name is the folder's last component and its path keeps a trailing "/". The
    // host and the kind number depend on whether a server was given.
    const bool server = !m_options.server.isEmpty();
    const ConexionErp connection{QFileInfo(m_options.folder).fileName(), server ? m_options.server : QString(),
                                 m_options.folder + QLatin1Char('/'), server ? 2 : 0};
    try {
        // replaceConnection decides whether a same-named connection or an unreadable settings file
        // may be overwritten.
        EdicionConexionesErp settings(m_options.replaceConnection);
        settings.recuerda(QStringLiteral("SYSDBA"), settings.agrega(connection));
        return settings;
    } catch (const std::exception& e) {
        // Nothing is saved until guarda() is called, so when building or adding fails the message
        // can truthfully say that nothing changed.
        throw std::runtime_error(QStringLiteral("%1; no se modificó nada. Use --reemplazar-conexion si debe sustituirse.")
                                     .arg(QString::fromStdString(e.what()))
                                     .toStdString());
    }
}

void DemoBuilder::createSchemas()
{
    const struct {
        QString file;
        QStringList scripts;
    } databases[] = {
        {configFile(), {QStringLiteral("config")}},
        {metadataFile(), {QStringLiteral("metadatos")}},
        {companyFile(),
         {QStringLiteral("empresa_catalogos"), QStringLiteral("empresa_documentos"), QStringLiteral("empresa_triggers"),
          QStringLiteral("empresa_proc_precios"), QStringLiteral("empresa_proc_documentos"),
          QStringLiteral("empresa_datos"), QStringLiteral("empresa_permisos")}},
    };
    // The databases are created in list order, and runDemoScript commits each script before the
    // next one runs. Later scripts can therefore use objects that earlier scripts created.
    for (const auto& d : databases) {
        // A demo is rebuilt rather than recovered: no synchronous writes.
        db::Attachment::createDatabase(params(d.file), QStringLiteral("ISO8859_1"), 8192, false);
        // A fresh attachment is made after createDatabase to run that database's scripts.
        db::Attachment attachment(params(d.file));
        attachment.connect();
        for (const QString& script : d.scripts)
            runDemoScript(attachment, script);
    }
}

void DemoBuilder::generateData()
{
    // The attachment lives until the function returns, which keeps the reference that DemoData
    // holds valid for the whole generation.
    db::Attachment company(params(companyFile()));
    company.connect();
    DemoData data(company, m_options);
    data.generate([this](const QString& text) { m_log(text); });
}

void DemoBuilder::addBranchCompanion()
{
    db::Attachment company(params(companyFile()));
    company.connect();
    // The tables are committed before their grants and rows.
    runDemoScript(company, QStringLiteral("empresa_sucursales"));
    runDemoScript(company, QStringLiteral("empresa_sucursales_datos"));
}

void DemoBuilder::registerCompany()
{
    DemoUsers users(m_options);
    for (const QString& file : {configFile(), metadataFile(), companyFile()}) {
        db::Attachment attachment(params(file));
        attachment.connect();
        // Company and user rows go only into the config database; the role grant below goes into
        // all three.
        if (file == configFile())
            users.registerInConfig(attachment);
        users.grantRole(attachment);
    }
    // Server accounts are created only on a server; with the embedded engine no accounts are made.
    if (!m_options.server.isEmpty()) {
        db::Attachment attachment(params(configFile()));
        attachment.connect();
        // The names returned are accounts that already existed and keep their password; each one
        // is logged.
        for (const QString& name : users.createServerUsers(attachment))
            m_log(QStringLiteral("El usuario %1 ya existe en el servidor: se deja con su contraseña").arg(name));
    }
}

void DemoBuilder::makeReady()
{
    // As the system itself logs in: the ERP's role and no character set.
    const auto login = [this](const QString& file) {
        // Credentials, role and character set come from the login helper, and only the database
        // string comes from params(). That keeps the "host:" prefix when a server is used.
        db::ConnectionParams p = ConexionLogin::parametros(m_options.user, m_options.password);
        p.database = params(file).database;
        return p;
    };
    // The order passed is config, metadata, company.
    ReadyDemo({login(configFile()), login(metadataFile()), login(companyFile())}).prepare();
}

void DemoBuilder::writeConnectionSettings()
{
    // The settings are built again here, which repeats the checks made at the start, and then
    // written.
    connectionSettings().guarda();
}

QString DemoBuilder::installationFolder() const
{
    // The installation folder lives inside the demo folder, so the catalogues are written there
    // and not to a real installation.
    return m_options.folder + QStringLiteral("/Microsip");
}

void DemoBuilder::writeSatCatalogues()
{
    // The catalogues are written first, then the folder that holds them is saved.
    EscribeCatalogosSat(installationFolder());
    GuardaCarpetaCatalogosSat(installationFolder());
}
