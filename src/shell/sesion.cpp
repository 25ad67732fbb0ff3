/*
 * Holds the three connections (configuration, metadata and company), their transactions, and
 * queries and a settings store bound to them. The queries and Registro are created on first use
 * and destroyed together by liberaConsultas. liberaConsultas must run before the connections or
 * transactions those objects refer to go away. The helpers start, commit or roll back the update
 * and configuration transactions. Conectar reports connection failures to the user, and GetNextID
 * draws ids from per-table generators, creating each one first when needed.
 */
#include "shell/sesion.h"

#include "comun/mensaje.h"
#include "db/error.h"
#include "shell/explicacion_error_conexion.h"
#include "shell/creacion_generador.h"
#include "shell/registro.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Told once, when the work that reconnected is over: the message does not
// come in the middle of it.
void avisaReconexion()
{
    static bool pendiente = false;
    // pendiente keeps several reconnections from queuing more than one message before the event
    // loop runs, and is reset when the message is shown. Without an application object there is
    // nothing to post to, so the reconnection is not told.
    if (pendiente || !QCoreApplication::instance())
        return;
    pendiente = true;
    // Queued to the application object, so the message appears only when control returns to the
    // event loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            pendiente = false;
            Mensaje(QStringLiteral("Se había perdido la conexión con la base de datos; Quilvas se volvió a conectar y "
                                   "el trabajo sigue."),
                    kAvisoSistema);
        },
        Qt::QueuedConnection);
}

} // namespace

Sesion::Sesion()
{
    // Every connection reports a reconnection through the same function.
    for (db::Attachment* base : {&fbConfig, &fbMetadatos, &fbDatabase})
        base->setOnReconnect(avisaReconexion);
}

Sesion::~Sesion()
{
    // Queries first: they refer to the transactions and connections.
    liberaConsultas();
}

void Sesion::liberaConsultas()
{
    // Each of these objects is bound to one of the session's transactions, and Registro also holds
    // its own queries.
    m_generadores.clear();
    m_registro.reset();
    m_query.reset();
    m_queryM.reset();
    m_qConfig.reset();
    m_qUtil.reset();
}

void Sesion::IniciaTransacciones()
{
    fbUpdateTrans.ensureStarted();
    fbViewTrans.ensureStarted();
}

void Sesion::ConfirmaActualizacion()
{
    fbUpdateTrans.commit();
}

void Sesion::DeshaceActualizacion()
{
    fbUpdateTrans.rollbackOrAbandon();
}

void Sesion::IniciaConfig()
{
    fbConfigTrans.ensureStarted();
}

void Sesion::ConfirmaConfig()
{
    fbConfigTrans.commit();
}

void Sesion::DeshaceConfig()
{
    fbConfigTrans.rollbackOrAbandon();
}

bool Sesion::ReconectaConfig()
{
    const bool ok = Conectar(fbConfig);
    if (ok)
        IniciaConfig();
    return ok;
}

db::Transaction& Sesion::transaccionPorOmision(db::Attachment& conn)
{
    // The configuration and metadata connections have one transaction each; any other connection,
    // the company one included, reads with fbViewTrans.
    if (&conn == &fbConfig)
        return fbConfigTrans;
    if (&conn == &fbMetadatos)
        return fbMetaTrans;
    return fbViewTrans;
}

db::Transaction& Sesion::transaccionActualizacion(db::Attachment& conn)
{
    // Only the company connection has a separate update transaction; the others write with the
    // transaction they read with.
    if (&conn == &fbDatabase)
        return fbUpdateTrans;
    return transaccionPorOmision(conn);
}

std::unique_ptr<db::Query> Sesion::creaQuery(bool view, db::Attachment* conn)
{
    db::Attachment& c = conn ? *conn : fbDatabase;
    auto q = std::make_unique<db::Query>(c, view ? transaccionPorOmision(c) : transaccionActualizacion(c));
    // View queries trim text and do not auto-commit; update queries auto-commit and keep text as
    // it is.
    q->setTrimText(view);
    q->setAutoCommit(!view);
    return q;
}

db::Query& Sesion::Query()
{
    if (!m_query) {
        m_query = std::make_unique<db::Query>(fbDatabase, fbUpdateTrans);
        m_query->setTrimText(true);
    }
    return *m_query;
}

db::Query& Sesion::QueryM()
{
    if (!m_queryM)
        m_queryM = std::make_unique<db::Query>(fbMetadatos, fbMetaTrans);
    return *m_queryM;
}

db::Query& Sesion::qConfig()
{
    if (!m_qConfig)
        m_qConfig = std::make_unique<db::Query>(fbConfig, fbConfigTrans);
    return *m_qConfig;
}

db::Query& Sesion::qUtil()
{
    if (!m_qUtil)
        m_qUtil = creaQuery(false);
    return *m_qUtil;
}

int Sesion::GetNextID(const QString& tabla, int suma)
{
    // The suffix names a generator; it comes from the program, never from users.
    static const QRegularExpression nombreValido(QStringLiteral("^[A-Za-z0-9_]+$"));
    // The name is pasted into the SQL text, so any name that is not only letters, digits and
    // underscores is refused with error code 0.
    if (!nombreValido.match(tabla).hasMatch())
        throw db::Error(0, QStringLiteral("Nombre de generador no válido: %1").arg(tabla));
    const QString generador = QStringLiteral("GEN_ZRT_") + tabla.toUpper();
    // Each generator is created once per session, until liberaConsultas clears the set.
    if (!m_generadores.contains(generador)) {
        CreaGenerador(*this, generador);
        m_generadores.insert(generador);
    }
    IniciaTransacciones();
    const qint64 valor =
        Query().scalar(QStringLiteral("select gen_id(%1,%2) from rdb$database").arg(generador).arg(suma)).toLongLong();
    // gen_id with 0 reads the current value without advancing it, so suma 0 returns the next id
    // that would come. For example, a current value of 41 gives 42.
    return int(suma == 0 ? valor + 1 : valor);
}

bool Sesion::Conectar(db::Attachment& database)
{
    try {
        database.connect();
        return true;
    } catch (const db::Error& e) {
        // Any pending company update is rolled back before the failure is reported.
        DeshaceActualizacion();
        // Both login codes give one message that does not say whether the user name or the
        // password was wrong. Other database errors get the connection explanation.
        if (e.code() == db::codes::login || e.code() == db::codes::loginSrp)
            Mensaje(QStringLiteral("El nombre de usuario o contraseña no es válido"), kErrorDatos, mb::Ok | mb::IconError);
        else
            MensajeErrorConexion(e, database.params().database);
    } catch (const std::exception& e) {
        // Exceptions from connect that are not database errors are shown with their text decoded
        // from the local 8-bit encoding.
        Mensaje(QStringLiteral("Ocurrió un error al conectarse a la base de datos:\n") + QString::fromLocal8Bit(e.what()),
                kAvisoSistema, mb::Ok | mb::IconInformation);
    }
    return false;
}

Registro& Sesion::registro()
{
    if (!m_registro)
        m_registro = std::make_unique<Registro>(*this);
    return *m_registro;
}
