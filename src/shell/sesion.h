#pragma once

#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Registro;

// Number of module permission masks; module numbers outside 0..130 are ignored.
constexpr int kModulos = 131;
// Every right of a module: the 20 low bits.
constexpr quint32 kTodosLosPermisos = 1048575;

// The connections to the ERP and the state of the logged-in user for the
// whole run. The main window owns one; everything that reads or writes the
// ERP databases goes through it.
class Sesion {
public:
    Sesion();
    ~Sesion();
    Sesion(const Sesion&) = delete;
    Sesion& operator=(const Sesion&) = delete;

    // The three ERP databases and their transactions.
    db::Attachment fbConfig;
    db::Attachment fbMetadatos;
    db::Attachment fbDatabase;
    db::Transaction fbConfigTrans{fbConfig, db::TransactionKind::ReadCommitted};
    db::Transaction fbMetaTrans{fbMetadatos, db::TransactionKind::Default};
    db::Transaction fbViewTrans{fbDatabase, db::TransactionKind::ReadCommitted};
    db::Transaction fbUpdateTrans{fbDatabase, db::TransactionKind::ReadCommitted};

    // Login state.
    QString Usuario;    // login name, upper case
    QString Usuario_Id; // ERP user id as text, "0" for SYSDBA
    QString NomEmp;     // company name
    int Reg_Id = 0;     // the user's record in the settings store
    std::array<quint32, kModulos> AccesoModulos{};

    bool esSysdba() const { return Usuario == QLatin1String("SYSDBA"); }

    // Transaction operations: each acts only when needed.
    void IniciaTransacciones();
    void ConfirmaActualizacion();
    void DeshaceActualizacion();
    void IniciaConfig();
    void ConfirmaConfig();
    void DeshaceConfig();
    bool ReconectaConfig();

    // A new query on a connection (the company database when none is
    // given). view: default transaction, trims character fields; otherwise
    // the update transaction, committed after each statement without cursor.
    std::unique_ptr<db::Query> creaQuery(bool view, db::Attachment* conn = nullptr);

    // Shared queries, made on first use.
    db::Query& Query();   // company database, update transaction, trims text
    db::Query& QueryM();  // metadata database
    db::Query& qConfig(); // configuration database
    db::Query& qUtil();   // table and field checks
    // Frees the shared queries and the settings store (with its cache), so
    // that nothing prepared on a connection outlives it: called before the
    // login reconnects the databases.
    void liberaConsultas();

    // Next number of the generator "gen_zrt_" + tabla, made on first use;
    // with suma 0 its current value plus one.
    int GetNextID(const QString& tabla, int suma);

    // Opens a connection; on failure shows the error and returns false.
    bool Conectar(db::Attachment& database);

    Registro& registro();

    // What to do when the program must stop (an unsupported ERP version);
    // the main window sets it, tools and tests leave it empty.
    std::function<void()> terminaAplicacion;

private:
    db::Transaction& transaccionPorOmision(db::Attachment& conn);
    db::Transaction& transaccionActualizacion(db::Attachment& conn);

    std::unique_ptr<db::Query> m_query, m_queryM, m_qConfig, m_qUtil;
    std::unique_ptr<Registro> m_registro;
    QSet<QString> m_generadores; // known to exist: no check before drawing
};
