/*
 * Drives the login on the session's connections. parametros builds the shared credentials.
 * conectaConfiguracion opens the configuration database, lists the user's companies, picks one
 * through the callback and opens its database; conectaMetadatos opens the metadata database with
 * the same credentials. The chosen company's name and id stay in members for guardaUltimaEmpresa,
 * which stores the id in the configuration database's registry table. Database errors during the
 * company step undo the configuration transaction and are shown to the user.
 */
#include "shell/conexion_login.h"

#include "comun/mensaje.h"
#include "comun/texto.h"
#include "db/error.h"
#include "shell/conexiones_erp.h"
#include "shell/explicacion_error_conexion.h"
#include "shell/registry_erp.h"
#include "shell/sesion.h"
#include "shell/tiempo_espera_conexion.h"

ConexionLogin::ConexionLogin(Sesion& sesion, EligeEmpresa eligeEmpresa)
    : m_sesion(sesion)
    , m_eligeEmpresa(std::move(eligeEmpresa))
{
}

db::ConnectionParams ConexionLogin::parametros(const QString& usuario, const QString& clave)
{
    db::ConnectionParams p;
    p.charset = QStringLiteral("None");
    // Only the user name has its blanks removed; the password is passed exactly as typed.
    p.user = QuitaEspacios(usuario);
    p.password = clave;
    p.role = QStringLiteral("USUARIO_MICROSIP");
    p.connectTimeout = TiempoEsperaConexion();
    return p;
}

bool ConexionLogin::conectaConfiguracion(const QString& usuario, const QString& clave, const QString& DB)
{
    // The previous login's results are cleared first, so any failure below leaves empresa() empty
    // and empresaId() at 0.
    m_userid = QuitaEspacios(usuario);
    m_empresa.clear();
    m_empresaId = 0;
    m_sesion.liberaConsultas(); // prepared on the connections about to be replaced
    m_sesion.fbConfigTrans.abandon();
    m_sesion.fbConfig.disconnect();
    db::ConnectionParams p = parametros(usuario, clave);
    p.database = rutaConfig(DB);
    m_sesion.fbConfig.setParams(p);
    if (!m_sesion.Conectar(m_sesion.fbConfig))
        return false;
    try {
        m_sesion.IniciaConfig();
        leeEmpresas();
        // The preselection is read while the configuration transaction is still open.
        const QString preseleccion = ultimaEmpresa();
        // The previous company's transactions and connection are dropped before the choice, so a
        // cancelled choice leaves no company connected.
        m_sesion.fbViewTrans.abandon();
        m_sesion.fbUpdateTrans.abandon();
        m_sesion.fbDatabase.disconnect();
        QString elegida;
        // A single company is taken without asking; with none, or with several and no callback,
        // elegida stays empty and the login fails.
        if (m_empresas.size() == 1)
            elegida = m_empresas.first();
        else if (!m_empresas.isEmpty() && m_eligeEmpresa)
            elegida = m_eligeEmpresa(m_empresas, preseleccion);
        if (elegida.isEmpty())
            return false;
        // The company connection reuses the same credentials, changing only the database path.
        db::ConnectionParams pe = p;
        pe.database = rutaEmpresa(DB, elegida);
        m_sesion.fbDatabase.setParams(pe);
        if (!m_sesion.Conectar(m_sesion.fbDatabase))
            return false;
        m_empresa = elegida;
        // The id is looked up by short name; a null or non-numeric result converts to 0, and
        // guardaUltimaEmpresa then stores nothing.
        m_empresaId = m_sesion.qConfig()
                          .scalar(QStringLiteral("select empresa_id\n"
                                                 "from empresas\n"
                                                 "where nombre_corto=:n"),
                                  {{QStringLiteral("n"), m_empresa}})
                          .toInt();
        return true;
    } catch (const db::Error& e) {
        m_sesion.DeshaceConfig();
        MensajeErrorConexion(e, m_sesion.fbConfig.params().database); // an unknown user fails here in embedded mode
        return false;
    }
}

void ConexionLogin::leeEmpresas()
{
    db::Query& q = m_sesion.qConfig();
    // User names are matched upper-cased, and only rows of type 'U' count.
    q.exec(QStringLiteral("select usuario_id,acceso_empresas\n"
                          "from usuarios\n"
                          "where nombre=:usr\n"
                          "  and tipo='U'"),
           {{QStringLiteral("usr"), m_userid.toUpper()}});
    const bool existe = q.next();
    // Access 'L' limits the list to the companies linked to the user; an unknown user or any other
    // value lists every company.
    const bool limitado = existe && q.string(1).trimmed() == QLatin1String("L");
    const int usuarioId = existe ? q.toInt(0) : 0;
    // The query object is shared, so the first result is closed before it is reused.
    q.close();
    if (limitado)
        q.exec(QStringLiteral("select e.nombre_corto\n"
                              "from empresas e\n"
                              "  join empresas_usuarios u on e.empresa_id=u.empresa_id\n"
                              "where u.usuario_id=:id"),
               {{QStringLiteral("id"), usuarioId}});
    else
        q.exec(QStringLiteral("select nombre_corto\n"
                              "from empresas"));
    m_empresas.clear();
    // Names are trimmed so they can be used directly to build the company's database path.
    while (q.next())
        m_empresas << q.string(0).trimmed();
}

QString ConexionLogin::ultimaEmpresa()
{
    db::Query& q = m_sesion.qConfig();
    // The value sits at user/Microsip/Empresa in the registry table, reached through nested parent
    // ids starting from the root (padre_id 0).
    const QVariant valor = q.scalar(QStringLiteral("select valor\n"
                                                   "from registry\n"
                                                   "where nombre='Empresa'\n"
                                                   "  and padre_id=\n"
                                                   "    (select elemento_id\n"
                                                   "    from registry\n"
                                                   "    where nombre='Microsip'\n"
                                                   "      and padre_id=\n"
                                                   "        (select elemento_id\n"
                                                   "        from registry\n"
                                                   "        where nombre=:usr\n"
                                                   "          and padre_id=0))"),
                                    {{QStringLiteral("usr"), m_userid.toUpper()}});
    // The value is stored as text; anything that is not a positive integer, including an empty or
    // missing value, means no preselection.
    const int id = valor.toString().trimmed().toInt();
    if (id <= 0)
        return {};
    // The stored id is turned back into the company's short name, which is the form the chooser
    // lists.
    return q.scalar(QStringLiteral("select nombre_corto\n"
                                   "from empresas\n"
                                   "where empresa_id=:id"),
                    {{QStringLiteral("id"), id}})
        .toString()
        .trimmed();
}

bool ConexionLogin::conectaMetadatos(const QString& usuario, const QString& clave, const QString& DB)
{
    // As in conectaConfiguracion, prepared queries are released before their connection is
    // dropped.
    m_sesion.liberaConsultas();
    m_sesion.fbMetaTrans.abandon();
    m_sesion.fbMetadatos.disconnect();
    db::ConnectionParams p = parametros(usuario, clave);
    p.database = rutaMetadatos(DB);
    m_sesion.fbMetadatos.setParams(p);
    return m_sesion.Conectar(m_sesion.fbMetadatos);
}

void ConexionLogin::guardaUltimaEmpresa()
{
    // Nothing is stored unless a company was connected with a known id.
    if (m_empresaId <= 0)
        return;
    try {
        m_sesion.IniciaConfig();
        db::Query& q = m_sesion.qConfig();
        // Follows the same path ultimaEmpresa reads (user, then Microsip, then Empresa), each call
        // placed under the id the previous one returned, all inside one configuration transaction.
        const int usuario = registry_erp::elemento(q, m_userid.toUpper(), 0, QStringLiteral("L"), QString(), false);
        const int microsip = registry_erp::elemento(q, QStringLiteral("Microsip"), usuario, QStringLiteral("L"), QString(), false);
        registry_erp::elemento(q, QStringLiteral("Empresa"), microsip, QStringLiteral("V"), QString::number(m_empresaId), true);
        m_sesion.ConfirmaConfig();
    } catch (const db::Error&) {
        // The ERP's own remembered choice is a convenience: a failure changes nothing.
        m_sesion.DeshaceConfig();
    }
}
