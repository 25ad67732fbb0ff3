#pragma once

#include <QMap>
#include <QString>

#include <memory>

class Sesion;
namespace db {
class Query;
}

// The settings store: a tree of folders ("F") and values ("V") in the
// company table zrt_registro. Every write commits at once. Folder ids are
// cached for the whole run (they never change).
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

private:
    int upsert(const QString& nombre, const QString& tipo, const QString& valor, int padre);

    Sesion& m_sesion;
    std::unique_ptr<db::Query> m_qReg;
    std::unique_ptr<db::Query> m_qRegupd;
    QMap<QString, int> m_cacheCarpetas; // "c1*c2*c3" -> registro_id
};
