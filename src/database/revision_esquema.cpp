/*
 * Compares a schema definition with what a database holds and turns the differences into report
 * lines or ALTER TABLE statements. faltantes and cambiosDeColumnas walk the same tables and
 * columns with the same alcanza test, so each column reported as missing or too small gets a
 * statement, except in missing tables, left to the tables script. The static overloads read the
 * compiled definition and the database first; completaColumnas then runs each statement in its own
 * transaction and collects the failures.
 */
#include "database/revision_esquema.h"

#include "db/attachment.h"
#include "db/error.h"
#include "db/transaction.h"

namespace {

QString nombrePrivilegio(QChar letra)
{
    // A letter outside Latin-1 becomes 0 and, like any unknown letter, is returned as it is.
    switch (letra.toLatin1()) {
    case 'S':
        return QStringLiteral("SELECT");
    case 'I':
        return QStringLiteral("INSERT");
    case 'U':
        return QStringLiteral("UPDATE");
    case 'D':
        return QStringLiteral("DELETE");
    case 'R':
        return QStringLiteral("REFERENCES");
    case 'X':
        return QStringLiteral("EXECUTE");
    case 'G':
        return QStringLiteral("USAGE");
    }
    return QString(letra);
}

void faltantesDe(QStringList& lineas, const QString& clase, const QStringList& definidos, const QSet<QString>& presentes)
{
    for (const QString& nombre : definidos) {
        if (!presentes.contains(nombre))
            lineas << QStringLiteral("Falta %1 %2").arg(clase, nombre);
    }
}

// What a column of the database holds, in the words of the schema check.
QString loQueAdmite(const TamanoColumna& t)
{
    // Text columns are told by characters, the rest by digits: {0, 9, 2} reads "admite 9 dígitos
    // con 2 decimales".
    if (t.caracteres > 0)
        return QStringLiteral("admite %1 caracteres").arg(t.caracteres);
    return QStringLiteral("admite %1 dígitos con %2 decimales").arg(t.digitos).arg(t.decimales);
}

} // namespace

RevisionEsquema::RevisionEsquema(const DefinicionEsquema& definicion, const ObjetosBaseDatos& objetos)
    : m_definicion(definicion)
    , m_objetos(objetos)
{
}

QStringList RevisionEsquema::faltantes() const
{
    QStringList lineas;
    for (const TablaDefinida& t : m_definicion.tablas) {
        const auto tabla = m_objetos.columnas.constFind(t.nombre);
        if (tabla == m_objetos.columnas.cend()) {
            lineas << QStringLiteral("Falta la tabla %1").arg(t.nombre);
            continue;
        }
        // A database VARCHAR(50) against a defined VARCHAR(100) reads "La columna T.C admite 50
        // caracteres; se necesita VARCHAR(100)". NUMERIC(12,2) against NUMERIC(10,4) fails too: it
        // keeps 10 integer digits against 6, but only 2 decimals against 4.
        for (const ColumnaDefinida& c : t.columnas) {
            const auto columna = tabla->constFind(c.nombre);
            if (columna == tabla->cend())
                lineas << QStringLiteral("Falta la columna %1.%2").arg(t.nombre, c.nombre);
            else if (!columna->alcanza(c.tamano))
                lineas << QStringLiteral("La columna %1.%2 %3; se necesita %4")
                              .arg(t.nombre, c.nombre, loQueAdmite(*columna), c.tipo);
        }
    }
    faltantesDe(lineas, QStringLiteral("la secuencia"), m_definicion.secuencias, m_objetos.secuencias);
    faltantesDe(lineas, QStringLiteral("el índice"), m_definicion.indices, m_objetos.indices);
    faltantesDe(lineas, QStringLiteral("el procedimiento"), m_definicion.procedimientos, m_objetos.procedimientos);
    faltantesDe(lineas, QStringLiteral("el disparador"), m_definicion.disparadores, m_objetos.disparadores);
    for (const PermisoDefinido& p : m_definicion.permisos) {
        QStringList sinOtorgar;
        // Each letter is checked on its own and only those not granted are named: "SI" with only
        // SELECT present reports INSERT alone.
        for (const QChar letra : p.privilegios) {
            if (!m_objetos.permisos.contains(ObjetosBaseDatos::clavePermiso(p, letra)))
                sinOtorgar << nombrePrivilegio(letra);
        }
        if (!sinOtorgar.isEmpty())
            lineas << QStringLiteral("Falta el permiso %1 sobre %2 para %3%4")
                          .arg(sinOtorgar.join(QStringLiteral(", ")), p.objeto, p.aRol ? QStringLiteral("el rol ") : QString(),
                               p.beneficiario);
    }
    return lineas;
}

QStringList RevisionEsquema::cambiosDeColumnas() const
{
    QStringList sentencias;
    for (const TablaDefinida& t : m_definicion.tablas) {
        const auto tabla = m_objetos.columnas.constFind(t.nombre);
        // A missing table is created whole by the tables script.
        if (tabla == m_objetos.columnas.cend())
            continue;
        for (const ColumnaDefinida& c : t.columnas) {
            const auto columna = tabla->constFind(c.nombre);
            if (columna == tabla->cend())
                sentencias << QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(t.nombre, c.nombre, c.definicion);
            else if (!columna->alcanza(c.tamano))
                sentencias << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(t.nombre, c.nombre, c.tipo);
        }
    }
    return sentencias;
}

QStringList RevisionEsquema::faltantes(db::Attachment& base)
{
    const DefinicionEsquema& definicion = DefinicionEsquema::instalada();
    const ObjetosBaseDatos objetos = ObjetosBaseDatos::lee(base, definicion);
    return RevisionEsquema(definicion, objetos).faltantes();
}

QList<db::ScriptFailure> RevisionEsquema::completaColumnas(db::Attachment& base)
{
    const DefinicionEsquema& definicion = DefinicionEsquema::instalada();
    const ObjetosBaseDatos objetos = ObjetosBaseDatos::lee(base, definicion);
    const QStringList sentencias = RevisionEsquema(definicion, objetos).cambiosDeColumnas();
    QList<db::ScriptFailure> fallas;
    // The failure keeps the statement's position in the list along with its text and error.
    for (int i = 0; i < sentencias.size(); ++i) {
        // Each statement has its own transaction, so one failure neither stops the rest nor undoes
        // those already committed.
        db::Transaction transaccion(base, db::TransactionKind::ReadCommitted);
        try {
            transaccion.start();
            base.executeImmediate(transaccion, sentencias[i]);
            transaccion.commit();
        } catch (const db::Error& e) {
            // With the connection gone no later statement can run, so the error goes to the caller
            // instead of the list.
            if (e.isConnectionLost())
                throw;
            fallas.append({i, sentencias[i], e});
        }
    }
    return fallas;
}
