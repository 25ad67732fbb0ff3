#pragma once

#include "demo_options.h"

#include "db/attachment.h"
#include "shell/edicion_conexiones_erp.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>

// Builds the demo ERP in a folder: the three databases with their schema,
// the demo data, the users, the company registration and the connection
// settings; asked to, the system installed and configured on it. Throws std::runtime_error (or db::Error) on failure.
class DemoBuilder {
public:
    using Log = std::function<void(const QString&)>;

    DemoBuilder(const DemoOptions& options, Log log);

    // Paths on disk of the three databases.
    QString configFile() const;
    QString metadataFile() const;
    QString companyFile() const;
    // The ones that exist already.
    QStringList existingFiles() const;

    void build();

private:
    db::ConnectionParams params(const QString& file) const;
    // The connection settings with this demo's connection, not yet written.
    EdicionConexionesErp connectionSettings() const;
    void prepareFolder();
    void createSchemas();
    void generateData();
    void addBranchCompanion();
    void registerCompany();
    void makeReady();
    void writeConnectionSettings();
    // The ERP's installation folder in the demo's, with the SAT catalogues.
    QString installationFolder() const;
    void writeSatCatalogues();
    void stage(const QString& text, const std::function<void()>& work);

    DemoOptions m_options;
    Log m_log;
};
