#pragma once

#include "db/attachment.h"

#include <QString>

#include <optional>

class Sesion;

// Where a benchmark finds a demo ERP made by quilvas-demo: a folder opened
// by the embedded engine ("DIR"), or a folder of a Firebird server
// ("host:DIR"), reached as SYSDBA with the password of ISC_PASSWORD.
class UbicacionErp {
public:
    // Throws std::runtime_error when a server is named and ISC_PASSWORD is empty.
    explicit UbicacionErp(const QString& texto);

    bool servidor() const { return !m_host.isEmpty(); }
    const QString& host() const { return m_host; }
    const QString& carpeta() const { return m_carpeta; }
    const QString& clave() const { return m_clave; }
    QString texto() const;
    db::ConnectionParams params(const QString& archivo) const;

    // Connects the session to the three databases as SYSDBA with every right.
    void conecta(Sesion& sesion) const;
    // The same, installing or updating the system's schema when it is not
    // current. Throws std::runtime_error when the installation fails.
    void conectaEInstala(Sesion& sesion) const;

private:
    QString m_host;
    QString m_carpeta;
    QString m_clave;
};

// The embedded demo ERP that a benchmark of the embedded engine measures:
// nothing, after saying why, when DIR names a server. Throws
// std::runtime_error when quilvas-bench erp made no ERP there.
std::optional<UbicacionErp> ErpEmbebido(const QString& carpeta, const char* bench);
