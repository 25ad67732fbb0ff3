/*
 * Reads and writes the settings tree in zrt_registro through a dedicated read-committed
 * transaction that waits on locks. Every operation goes through enTransaccion, which starts and
 * commits only at the outermost level. Nested calls such as ValorRegistro, CarpetaRegistro,
 * ElementoRegistro and upsert therefore share one commit. Writes go through ejecutaEsperando,
 * which retries conflicts until the configured wait runs out. Folder ids are cached by their path
 * and dropped again when the operation that cached them rolls back.
 */
#include "shell/registro.h"

#include "db/error.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <QElapsedTimer>

#include <type_traits>

namespace {

// These are the errors a concurrent writer of the same row produces; ejecutaEsperando rethrows any
// other error at once.
bool esConflicto(const db::Error& e)
{
    return e.code() == db::codes::updateConflict || e.code() == db::codes::uniqueKeyViolation
           || e.code() == db::codes::duplicateValue;
}

} // namespace

Registro::Registro(Sesion& sesion)
    : m_sesion(sesion)
    , m_transaccion(sesion.fbDatabase, db::TransactionKind::ReadCommittedWait)
{
    // Gives the retry limit and the transaction's lock timeout the same 10 seconds.
    setEspera(10);
}

Registro::~Registro() = default;

template <typename F>
auto Registro::enTransaccion(F&& operacion)
{
    // Nested calls run inline, so an error inside them propagates to the outermost level, which
    // alone commits or rolls back.
    if (m_profundidad > 0)
        return operacion();
    // The depth is raised before starting and lowered on every way out, exceptions included.
    // Without that, a failed call would leave later calls treated as nested.
    struct Nivel {
        int& profundidad;
        explicit Nivel(int& p) : profundidad(++p) {}
        ~Nivel() { --profundidad; }
    } nivel(m_profundidad);
    try {
        m_transaccion.ensureStarted();
        // The void case has no result to hold, hence the two branches. Both commit before
        // forgetting the folders cached during the operation, which then stay cached.
        if constexpr (std::is_void_v<decltype(operacion())>) {
            operacion();
            m_transaccion.commit();
            m_carpetasNuevas.clear();
        } else {
            auto resultado = operacion();
            m_transaccion.commit();
            m_carpetasNuevas.clear();
            return resultado;
        }
    } catch (const db::Error&) {
        // The error is rethrown after the rollback and cache cleanup, so the caller still sees it.
        m_transaccion.rollbackOrAbandon();
        // Folders made by the failed operation do not exist.
        for (const QString& clave : std::as_const(m_carpetasNuevas))
            m_cacheCarpetas.remove(clave);
        m_carpetasNuevas.clear();
        throw;
    }
}

void Registro::ejecutaEsperando(db::Query& q)
{
    // Two workstations writing the same value at once: the second one waits
    // for the first one's row (the lock timeout). Once that is committed its
    // statement fails (an insert as a duplicate, an update as a conflict),
    // and run again it finds the committed row and replaces it. A row still
    // held when the wait is over fails the same way: then it gives up.
    QElapsedTimer espera;
    espera.start();
    // There is no pause between attempts; the waiting is done by the lock timeout inside each
    // execute.
    for (;;) {
        try {
            q.execute();
            return;
        } catch (const db::Error& e) {
            if (!esConflicto(e))
                throw;
            // With the default 10 seconds, a conflict 12 seconds after the first attempt is
            // rethrown with its original code. The explanatory text comes ahead of the server's
            // message.
            if (espera.elapsed() >= qint64(m_esperaSegundos) * 1000)
                throw db::Error(e.code(), QStringLiteral("Otra estación está modificando la configuración; "
                                                         "vuelva a intentarlo en un momento.\n")
                                              + e.message());
        }
    }
}

void Registro::setEspera(int segundos)
{
    m_esperaSegundos = segundos;
    m_transaccion.setLockTimeout(segundos);
}

void Registro::ValorRegistro(const QString& c1, const QString& c2, const QString& c3, const QString& nombre,
                             QString& valor, bool leer)
{
    // A read starts from an empty value, so a value that the read itself creates comes back empty
    // instead of keeping the caller's text.
    if (leer)
        valor.clear();
    // The folder lookup and the value access share one transaction and one commit.
    enTransaccion([&] {
        const int carpeta = CarpetaRegistro(c1, c2, c3, leer);
        ElementoRegistro(nombre, QStringLiteral("V"), valor, carpeta, leer);
    });
}

void Registro::GuardaSN(const QString& c1, const QString& c2, const QString& c3, const QString& nombre, bool si)
{
    QString valor = si ? QStringLiteral("S") : QStringLiteral("N");
    ValorRegistro(c1, c2, c3, nombre, valor, false);
}

int Registro::CarpetaRegistro(const QString& c1, const QString& c2, const QString& c3, bool leer)
{
    // '*' joins the three names, so c1 "OrdenesPV" with empty c2 and c3 gives the key
    // "OrdenesPV**".
    const QString clave = c1 + QLatin1Char('*') + c2 + QLatin1Char('*') + c3;
    const auto enCache = m_cacheCarpetas.constFind(clave);
    if (enCache != m_cacheCarpetas.constEnd())
        return *enCache;
    const int id = enTransaccion([&] {
        int carpeta = 0;
        // Empty names are skipped, so ("A", "", "B") reaches the same folder as ("A", "B", ""),
        // though under a different cache key.
        for (const QString& nombre : {c1, c2, c3}) {
            if (nombre.isEmpty())
                continue;
            QString sinValor;
            carpeta = ElementoRegistro(nombre, QStringLiteral("F"), sinValor, carpeta, leer);
            // A read stops at a folder id of 0 and returns 0, which is not cached.
            if (leer && carpeta == 0)
                return 0;
        }
        return carpeta;
    });
    // Only positive ids are cached. The key also goes into m_carpetasNuevas, which the next commit
    // clears and a rollback uses to drop the key from the cache.
    if (id > 0) {
        m_cacheCarpetas.insert(clave, id);
        m_carpetasNuevas.append(clave);
    }
    return id;
}

int Registro::ElementoRegistro(const QString& nombre, const QString& tipo, QString& valor, int padre, bool leer)
{
    return enTransaccion([&] {
    // The lookup is prepared on first use and reused for every later call on this object.
    if (!m_qReg) {
        m_qReg = std::make_unique<db::Query>(m_sesion.fbDatabase, m_transaccion);
        m_qReg->prepare(QStringLiteral("SELECT registro_id,valor\n"
                                       "FROM zrt_registro\n"
                                       "WHERE nombre = :nombre and padre_id = :padre"));
    }
    m_qReg->setParam(QStringLiteral("nombre"), nombre);
    m_qReg->setParam(QStringLiteral("padre"), padre);
    m_qReg->execute();
    const bool encontrado = m_qReg->next();
    const int id = encontrado ? m_qReg->toInt(0) : 0;
    const QString actual = encontrado ? m_qReg->string(1) : QString();
    // Closed before upsert, which runs on the same transaction.
    m_qReg->close();
    // A write always upserts. A read upserts only a missing element, creating it with the cleared
    // value for "V" or with no value for a folder, and returns the new id.
    if (!leer || !encontrado)
        return upsert(nombre, tipo, tipo == QLatin1String("V") ? valor : QString(), padre);
    if (tipo == QLatin1String("V"))
        valor = actual;
    return id;
    });
}

int Registro::upsert(const QString& nombre, const QString& tipo, const QString& valor, int padre)
{
    if (!m_qRegupd) {
        m_qRegupd = std::make_unique<db::Query>(m_sesion.fbDatabase, m_transaccion);
        m_qRegupd->prepare(QStringLiteral("UPDATE or INSERT INTO zrt_registro\n"
                                          "(nombre, tipo, padre_id, valor)\n"
                                          "VALUES (:nombre, :tipo, :padre_id, :valor)\n"
                                          "MATCHING (padre_id,nombre)\n"
                                          "RETURNING registro_id"));
    }
    m_qRegupd->setParam(QStringLiteral("nombre"), nombre);
    m_qRegupd->setParam(QStringLiteral("tipo"), tipo);
    m_qRegupd->setParam(QStringLiteral("padre_id"), padre);
    // Folders store NULL in valor; values store the text.
    m_qRegupd->setParam(QStringLiteral("valor"), tipo == QLatin1String("V") ? QVariant(valor) : QVariant());
    ejecutaEsperando(*m_qRegupd);
    // RETURNING gives the id of the row inserted or updated as the first column.
    m_qRegupd->next();
    return m_qRegupd->toInt(0);
}

QString Registro::LeerRegistro(const QString& nombre, int padre)
{
    return enTransaccion([&] {
        db::Query q(m_sesion.fbDatabase, m_transaccion);
        // Text columns come back trimmed.
        q.setTrimText(true);
        q.exec(QStringLiteral("select registro_id,tipo,valor  from zrt_registro\n"
                              "where padre_id=:id_padre\n"
                              "and nombre = :Nombre"),
               {{QStringLiteral("id_padre"), padre}, {QStringLiteral("Nombre"), nombre}});
        // An absent row gives an empty string. Unlike ValorRegistro, this read creates nothing.
        return q.next() ? q.string(QStringLiteral("valor")) : QString();
    });
}

void Registro::EscribeRegistro(const QString& nombre, const QString& tipo, bool insertar, const QString& valor,
                               int padre)
{
    enTransaccion([&] {
        db::Query q(m_sesion.fbDatabase, m_transaccion);
        q.exec(QStringLiteral("Select Registro_id from zrt_registro\n"
                              "WHERE nombre = :nombre and padre_id = :padre_id and tipo=:Tipo"),
               {{QStringLiteral("nombre"), nombre}, {QStringLiteral("padre_id"), padre}, {QStringLiteral("Tipo"), tipo}});
        const bool existe = q.next();
        q.close();
        const QVariantHash params{{QStringLiteral("nombre"), nombre},
                                  {QStringLiteral("tipo"), tipo},
                                  {QStringLiteral("padre_id"), padre},
                                  {QStringLiteral("valor"), valor}};
        // insertar forces an insert even over an existing row. The existence check matches tipo as
        // well, while the update matches by name and parent alone and also rewrites tipo.
        if (!existe || insertar)
            q.prepare(QStringLiteral("INSERT INTO zrt_registro\n"
                                     "(nombre, tipo, padre_id, valor)\n"
                                     "VALUES (:nombre, :tipo, :padre_id, :valor)"));
        else
            q.prepare(QStringLiteral("UPDATE zrt_registro\n"
                                     "SET tipo = :tipo, valor = :valor\n"
                                     "WHERE nombre = :nombre and padre_id = :padre_id"));
        q.setParams(params);
        ejecutaEsperando(q);
    });
}

QString Registro::lee(const QString& nombre, const QString& carpeta)
{
    QString valor;
    // Reads from the single folder carpeta under the root. Because leer is true, an absent value
    // is created empty.
    ValorRegistro(carpeta, QString(), QString(), nombre, valor, true);
    return valor;
}

void Registro::escribe(const QString& nombre, const QString& valor, const QString& carpeta)
{
    // A copy, because ValorRegistro takes the value by non-const reference.
    QString v = valor;
    ValorRegistro(carpeta, QString(), QString(), nombre, v, false);
}

bool Registro::leeSN(const QString& nombre, const QString& carpeta)
{
    // Any value other than exactly "S" reads as false, including an empty or newly created one.
    return lee(nombre, carpeta) == QLatin1String("S");
}
