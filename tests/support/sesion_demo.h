#pragma once

#include "shell/sesion.h"
#include "support/test_databases.h"

#include <memory>

// A session on a fresh copy of the demo ERP, connected as SYSDBA to the
// three databases, optionally with the system's schema installed.
class SesionDemo {
public:
    enum class Esquema { SinInstalar, Instalado };

    explicit SesionDemo(Esquema esquema = Esquema::Instalado, bool servidor = false);
    ~SesionDemo();

    Sesion& sesion() { return *m_sesion; }
    testsupport::DatabaseFolder& carpeta() { return m_carpeta; }
    // Connection parameters for one of the three files ("DEMO.fdb", "System/Config.fdb", ...).
    db::ConnectionParams params(const QString& archivo) const { return m_carpeta.params(archivo); }

    // A second session on the same files, as another workstation would be.
    std::unique_ptr<Sesion> otraSesion() const;

    // How many settings rows named so hang from the parent (committed ones).
    int filasRegistro(const QString& nombre, int padre);

    // Installs the schema as the update window does; returns the log.
    static QStringList instala(Sesion& sesion);

private:
    void conecta(Sesion& s) const;

    testsupport::DatabaseFolder m_carpeta;
    std::unique_ptr<Sesion> m_sesion;
};
