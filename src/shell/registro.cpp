#include "shell/registro.h"

#include "db/error.h"
#include "shell/sesion.h"

#include <QThread>

Registro::Registro(Sesion& sesion)
    : m_sesion(sesion)
{
}

Registro::~Registro() = default;

void Registro::ValorRegistro(const QString& c1, const QString& c2, const QString& c3, const QString& nombre,
                             QString& valor, bool leer)
{
    if (leer)
        valor.clear();
    const int carpeta = CarpetaRegistro(c1, c2, c3, leer);
    ElementoRegistro(nombre, QStringLiteral("V"), valor, carpeta, leer);
}

void Registro::GuardaSN(const QString& c1, const QString& c2, const QString& c3, const QString& nombre, bool si)
{
    QString valor = si ? QStringLiteral("S") : QStringLiteral("N");
    ValorRegistro(c1, c2, c3, nombre, valor, false);
}

int Registro::CarpetaRegistro(const QString& c1, const QString& c2, const QString& c3, bool leer)
{
    const QString clave = c1 + QLatin1Char('*') + c2 + QLatin1Char('*') + c3;
    const auto enCache = m_cacheCarpetas.constFind(clave);
    if (enCache != m_cacheCarpetas.constEnd())
        return *enCache;
    int id = 0;
    for (const QString& nombre : {c1, c2, c3}) {
        if (nombre.isEmpty())
            continue;
        QString sinValor;
        id = ElementoRegistro(nombre, QStringLiteral("F"), sinValor, id, leer);
        if (leer && id == 0)
            return 0;
    }
    if (id > 0)
        m_cacheCarpetas.insert(clave, id);
    return id;
}

int Registro::ElementoRegistro(const QString& nombre, const QString& tipo, QString& valor, int padre, bool leer)
{
    if (!m_qReg) {
        m_qReg = m_sesion.creaQuery(false);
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
    m_qReg->close();
    if (!leer || !encontrado)
        return upsert(nombre, tipo, tipo == QLatin1String("V") ? valor : QString(), padre);
    if (tipo == QLatin1String("V"))
        valor = actual;
    return id;
}

int Registro::upsert(const QString& nombre, const QString& tipo, const QString& valor, int padre)
{
    if (!m_qRegupd) {
        m_qRegupd = m_sesion.creaQuery(false);
        m_qRegupd->prepare(QStringLiteral("UPDATE or INSERT INTO zrt_registro\n"
                                          "(nombre, tipo, padre_id, valor)\n"
                                          "VALUES (:nombre, :tipo, :padre_id, :valor)\n"
                                          "MATCHING (padre_id,nombre)\n"
                                          "RETURNING registro_id"));
    }
    m_qRegupd->setParam(QStringLiteral("nombre"), nombre);
    m_qRegupd->setParam(QStringLiteral("tipo"), tipo);
    m_qRegupd->setParam(QStringLiteral("padre_id"), padre);
    m_qRegupd->setParam(QStringLiteral("valor"), tipo == QLatin1String("V") ? QVariant(valor) : QVariant());
    // Two workstations writing the same new value at once: the second one
    // meets the first one's uncommitted row, which is committed at once.
    for (int intento = 1;; ++intento) {
        try {
            m_qRegupd->execute();
            break;
        } catch (const db::Error& e) {
            const bool conflicto = e.code() == db::codes::updateConflict || e.code() == db::codes::uniqueKeyViolation
                                   || e.code() == db::codes::duplicateValue;
            if (!conflicto || intento == 40)
                throw;
            QThread::msleep(25);
        }
    }
    m_qRegupd->next();
    return m_qRegupd->toInt(0);
}

QString Registro::LeerRegistro(const QString& nombre, int padre)
{
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("select registro_id,tipo,valor  from zrt_registro\n"
                           "where padre_id=:id_padre\n"
                           "and nombre = :Nombre"),
            {{QStringLiteral("id_padre"), padre}, {QStringLiteral("Nombre"), nombre}});
    return q->next() ? q->string(QStringLiteral("valor")) : QString();
}

void Registro::EscribeRegistro(const QString& nombre, const QString& tipo, bool insertar, const QString& valor,
                               int padre)
{
    auto q = m_sesion.creaQuery(false);
    q->exec(QStringLiteral("Select Registro_id from zrt_registro\n"
                           "WHERE nombre = :nombre and padre_id = :padre_id and tipo=:Tipo"),
            {{QStringLiteral("nombre"), nombre}, {QStringLiteral("padre_id"), padre}, {QStringLiteral("Tipo"), tipo}});
    const bool existe = q->next();
    q->close();
    const QVariantHash params{{QStringLiteral("nombre"), nombre},
                              {QStringLiteral("tipo"), tipo},
                              {QStringLiteral("padre_id"), padre},
                              {QStringLiteral("valor"), valor}};
    if (!existe || insertar)
        q->exec(QStringLiteral("INSERT INTO zrt_registro\n"
                               "(nombre, tipo, padre_id, valor)\n"
                               "VALUES (:nombre, :tipo, :padre_id, :valor)"),
                params);
    else
        q->exec(QStringLiteral("UPDATE zrt_registro\n"
                               "SET tipo = :tipo, valor = :valor\n"
                               "WHERE nombre = :nombre and padre_id = :padre_id"),
                params);
}

QString Registro::lee(const QString& nombre, const QString& carpeta)
{
    QString valor;
    ValorRegistro(carpeta, QString(), QString(), nombre, valor, true);
    return valor;
}

void Registro::escribe(const QString& nombre, const QString& valor, const QString& carpeta)
{
    QString v = valor;
    ValorRegistro(carpeta, QString(), QString(), nombre, v, false);
}

bool Registro::leeSN(const QString& nombre, const QString& carpeta)
{
    return lee(nombre, carpeta) == QLatin1String("S");
}
