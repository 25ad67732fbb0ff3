#pragma once

#include "db/attachment.h"

#include <QString>
#include <QStringList>

#include <functional>

class Sesion;

// The work of the login window without the window: opening the ERP
// configuration database with the user's credentials, choosing the company,
// opening the company and metadata databases, and remembering the choice.
class ConexionLogin {
public:
    // Picks a company among several; returns the chosen name or empty when
    // the user cancels. preseleccion is the user's last company, or empty.
    using EligeEmpresa = std::function<QString(const QStringList& empresas, const QString& preseleccion)>;

    ConexionLogin(Sesion& sesion, EligeEmpresa eligeEmpresa);

    // The connection parameters of the ERP: lc_ctype NONE, the user name
    // without blanks (case kept), the password, the role USUARIO_MICROSIP.
    static db::ConnectionParams parametros(const QString& usuario, const QString& clave);

    // Connects the configuration database under the prefix DB, lists the
    // companies the user may open, chooses one and connects it. Errors are
    // shown by Conectar; false when anything failed or nothing was chosen.
    bool conectaConfiguracion(const QString& usuario, const QString& clave, const QString& DB);
    // Connects the metadata database with the same credentials.
    bool conectaMetadatos(const QString& usuario, const QString& clave, const QString& DB);
    // Stores the chosen company as the user's last one in the ERP registry.
    void guardaUltimaEmpresa();

    const QString& userid() const { return m_userid; }
    const QString& empresa() const { return m_empresa; }
    int empresaId() const { return m_empresaId; }
    const QStringList& empresas() const { return m_empresas; }

private:
    void leeEmpresas();
    QString ultimaEmpresa();

    Sesion& m_sesion;
    EligeEmpresa m_eligeEmpresa;
    QString m_userid;
    QString m_empresa;
    int m_empresaId = 0;
    QStringList m_empresas;
};
