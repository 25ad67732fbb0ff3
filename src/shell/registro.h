#pragma once

#include "db/transaction.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class Sesion;
namespace db {
class Query;
}

// The settings store: a tree of folders ("F") and values ("V") in the
// company table zrt_registro. Its reads and writes run in a short
// transaction of their own, committed at the end of each operation: a value
// read or written in the middle of a save never commits the save, nor rides
// on its rollback. A row another workstation is writing is waited for (a lock
// timeout), not retried. Folder ids are cached for the whole run (they never
// change).
class Registro {
public:
    explicit Registro(Sesion& sesion);
    ~Registro();

    // Reads (leer) or writes the value nombre in the folder path c1/c2/c3
    // (empty names skipped; all empty = the root). Reading an absent value
    // creates it, and its folders, empty.
    void ValorRegistro(const QString& c1, const QString& c2, const QString& c3, const QString& nombre, QString& valor,
                       bool leer);
    void GuardaSN(const QString& c1, const QString& c2, const QString& c3, const QString& nombre, bool si);
    int CarpetaRegistro(const QString& c1, const QString& c2, const QString& c3, bool leer);
    int ElementoRegistro(const QString& nombre, const QString& tipo, QString& valor, int padre, bool leer);
    QString LeerRegistro(const QString& nombre, int padre);
    void EscribeRegistro(const QString& nombre, const QString& tipo, bool insertar, const QString& valor, int padre);

    // Shortcuts for the company-wide folder OrdenesPV.
    QString lee(const QString& nombre, const QString& carpeta = QStringLiteral("OrdenesPV"));
    void escribe(const QString& nombre, const QString& valor, const QString& carpeta = QStringLiteral("OrdenesPV"));
    bool leeSN(const QString& nombre, const QString& carpeta = QStringLiteral("OrdenesPV"));

    // Seconds a write waits for a value that another workstation is writing
    // (10 unless changed) before it fails with a message that says so.
    void setEspera(int segundos);

private:
    int upsert(const QString& nombre, const QString& tipo, const QString& valor, int padre);
    // Executes a write, waiting for a row that another workstation holds.
    void ejecutaEsperando(db::Query& q);
    // Runs an operation in the store's transaction: started and committed by
    // the outermost operation, rolled back when it fails.
    template <typename F>
    auto enTransaccion(F&& operacion);

    Sesion& m_sesion;
    db::Transaction m_transaccion;
    int m_profundidad = 0;
    int m_esperaSegundos = 0;
    std::unique_ptr<db::Query> m_qReg;
    std::unique_ptr<db::Query> m_qRegupd;
    QMap<QString, int> m_cacheCarpetas; // "c1*c2*c3" -> registro_id
    QStringList m_carpetasNuevas;       // cached by the operation under way
};
