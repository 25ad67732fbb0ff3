// Logging in with the ERP's users and their rights, against the Firebird
// server (passwords are only checked there).
#include "db/query.h"
#include "shell/conexion_login.h"
#include "shell/derechos.h"
#include "shell/esquema.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QtTest>

namespace {

// Password given to CAJERO1 on the server in initTestCase; every login as CAJERO1 below uses the
// same value, so the two places must stay in step.
const QString kClaveCajero = QStringLiteral("cajero1-prueba");
// Password given to VENDEDOR1 on the server in initTestCase and used by every login as VENDEDOR1,
// including the second-user authorisations.
const QString kClaveVendedor = QStringLiteral("vendedor1-prueba");

// Answers the second-user dialog with the given credentials, in turn.
class SolicitudGuionada : public SolicitudAcceso {
public:
    // Pairs of user name and password, taken from the front one at a time; a test fills it before
    // it expects the dialog, and init empties it before each test.
    QList<QPair<QString, QString>> credenciales;
    // Counts how many times the dialog was opened. optionRightsAndSecondUser checks that it stays
    // 0 when the permission question is answered No.
    int veces = 0;
    // Counts every pair tried across all openings, so a wrong password followed by the right one
    // gives 2.
    int intentos = 0;
    // Tries the queued pairs through the connect callback until one is accepted. A rejected pair
    // is dropped and the next is tried, which is how a wrong password keeps the dialog open.
    bool solicita(bool, const Conecta& conecta) override
    {
        ++veces;
        while (!credenciales.isEmpty()) {
            const auto c = credenciales.takeFirst();
            ++intentos;
            if (conecta(c.first, c.second))
                return true;
        }
        // Also reached at once when nothing was queued, so an empty queue behaves like a cancelled
        // dialog.
        return false; // the user gave up
    }
};

// Runs the statements on their own attachment, in one transaction with a single commit at the end;
// if a statement throws, the commit is never reached.
void ejecuta(const db::ConnectionParams& params, const QStringList& sentencias)
{
    db::Attachment a(params);
    a.connect();
    db::Transaction tr(a);
    for (const QString& s : sentencias)
        a.executeImmediate(tr, s);
    tr.commit();
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;
    // Must outlive every login, because initTestCase installs its address as the second-user
    // handler and cleanupTestCase removes it.
    SolicitudGuionada m_solicitud;

    // Folder prefix of the demo data, passed to both connect steps of the login.
    QString prefijo() { return m_demo->carpeta().prefix(); }

    // A fresh session logging in as a user through the login logic.
    std::unique_ptr<Sesion> entra(const QString& usuario, const QString& clave, bool* ok = nullptr,
                                  QStringList* ofrecidas = nullptr, QString* preseleccion = nullptr)
    {
        // Each call builds a new session, so the user and rights loaded by one login cannot carry
        // over into another.
        auto s = std::make_unique<Sesion>();
        // The company chooser records the offered list and the preselected name for the caller,
        // then picks DEMO when it is offered and an empty name otherwise.
        ConexionLogin login(*s, [&](const QStringList& empresas, const QString& pre) {
            if (ofrecidas)
                *ofrecidas = empresas;
            if (preseleccion)
                *preseleccion = pre;
            return empresas.contains(QStringLiteral("DEMO")) ? QStringLiteral("DEMO") : QString();
        });
        // The metadata connection is tried only after the configuration connection succeeds,
        // because && stops at the first false.
        const bool conectado = login.conectaConfiguracion(usuario, clave, prefijo())
                               && login.conectaMetadatos(usuario, clave, prefijo());
        if (ok)
            *ok = conectado;
        if (conectado) {
            // Only a successful login stores the last company; lastCompanyIsProposed relies on
            // this when it expects DEMO on the next login.
            login.guardaUltimaEmpresa();
            // The server's user id in upper case, so "vendedor1" becomes "VENDEDOR1", the form the
            // permission rows use.
            s->Usuario = login.userid().toUpper();
        }
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One installed demo company serves every test, so rows a test adds remain for later tests
        // unless that test puts them back.
        m_demo = std::make_unique<SesionDemo>(SesionDemo::Esquema::Instalado, true);
        // The ordinary ERP users exist on the server with known passwords.
        ejecuta(m_demo->params(QStringLiteral("DEMO.fdb")),
                {QStringLiteral("create or alter user CAJERO1 password '%1'").arg(kClaveCajero),
                 QStringLiteral("create or alter user VENDEDOR1 password '%1'").arg(kClaveVendedor)});
        // From here on, every request for a second user goes to m_solicitud instead of a real
        // dialog.
        instalaSolicitudAcceso(&m_solicitud);
    }
    void cleanupTestCase()
    {
        // Uninstalled before the demo goes away, so the handler no longer points at this object's
        // member after the tests.
        instalaSolicitudAcceso(nullptr);
        m_demo.reset();
    }
    void init()
    {
        // Clears the queued credentials and both counters before every test, so one test's script
        // cannot leak into the next.
        m_solicitud.credenciales.clear();
        m_solicitud.veces = 0;
        m_solicitud.intentos = 0;
    }

    void wrongPasswordIsRefusedWithItsMessage()
    {
        ScriptedMensaje mensajes;
        // Starts as true, so the check below shows that entra really set it to false.
        bool ok = true;
        // The message capture already exists, so the refusal is recorded, and exactly one message
        // is expected from the failed login.
        entra(QStringLiteral("SYSDBA"), QStringLiteral("no-es-la-clave"), &ok);
        QVERIFY(!ok);
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Error de datos"));
        QCOMPARE(mensajes.mostrados[0].texto, QStringLiteral("El nombre de usuario o contraseña no es válido"));
    }

    void userNameWithSpacesConnects()
    {
        bool ok = false;
        // The name has blanks before, after and inside it; the login is expected to succeed with
        // CAJERO1's password all the same.
        entra(QStringLiteral(" CAJ ERO1 "), kClaveCajero, &ok);
        QVERIFY(ok);
    }

    void sysdbaHasEveryRight()
    {
        bool ok = false;
        auto s = entra(QStringLiteral("sysdba"), testsupport::serverPassword(), &ok);
        QVERIFY(ok);
        CargaPermisos(*s);
        // Every module from 1 to kModulos-1 must hold the full mask; module 0 is checked
        // separately.
        for (int m = 1; m < kModulos; ++m)
            QCOMPARE(s->AccesoModulos[size_t(m)], kTodosLosPermisos);
        // Module 0 reads 1 here, as it does for a user without rows in userWithoutRowsHasNoRights.
        QCOMPARE(s->AccesoModulos[0], 1u);
    }

    void userWithoutRowsHasNoRights()
    {
        ScriptedMensaje mensajes;
        bool ok = false;
        auto s = entra(QStringLiteral("CAJERO1"), kClaveCajero, &ok);
        QVERIFY(ok);
        // The schema check runs on the new session and must pass for an ordinary user while the
        // stored version is current.
        QVERIFY(VerificaBaseDatos(*s, true));
        CargaPermisos(*s);
        // A sample of modules, all expected to be 0 because CAJERO1 has no rows in zrt_permisos at
        // this point.
        for (int m : {2, 9, 10, 20, 30, 31})
            QCOMPARE(s->AccesoModulos[size_t(m)], 0u);
        QCOMPARE(s->AccesoModulos[0], 1u);
        QVERIFY(mensajes.mostrados.isEmpty());
    }

    void permissionRowsAreLoaded()
    {
        auto q = m_demo->sesion().creaQuery(false);
        // Written through the demo session before the login, so the new session loads them.
        q->exec(QStringLiteral("insert into zrt_permisos (modulo, usuario, acceso) values (30, 'VENDEDOR1', 3)"));
        q->exec(QStringLiteral("insert into zrt_permisos (modulo, usuario, acceso) values (131, 'VENDEDOR1', 1)"));
        bool ok = false;
        auto s = entra(QStringLiteral("vendedor1"), kClaveVendedor, &ok);
        QVERIFY(ok);
        CargaPermisos(*s);
        QCOMPARE(s->AccesoModulos[30], 3u);
        // Module 31 stays 0 while a row exists for module 131, so that row does not land in module
        // 31.
        QCOMPARE(s->AccesoModulos[31], 0u);
    }

    void companiesOfferedByUser()
    {
        // Company rows live in the configuration database, hence the query on fbConfig.
        auto q = m_demo->sesion().creaQuery(false, &m_demo->sesion().fbConfig);
        // Update or insert on the id keeps this repeatable; lastCompanyIsProposed writes the same
        // row.
        q->exec(QStringLiteral("update or insert into empresas (empresa_id, nombre_corto) values (9001, 'OTRA') matching (empresa_id)"));
        QStringList ofrecidas;
        bool ok = false;
        entra(QStringLiteral("CAJERO1"), kClaveCajero, &ok, &ofrecidas);
        QVERIFY(ok);
        QVERIFY(ofrecidas.contains(QStringLiteral("OTRA")));
        QVERIFY(ofrecidas.contains(QStringLiteral("DEMO")));

        // Limited to its own companies: only DEMO, chosen without the dialog.
        const QVariant id = q->scalar(QStringLiteral("select usuario_id from usuarios where nombre = 'CAJERO1'"));
        const QVariant demo = q->scalar(QStringLiteral("select empresa_id from empresas where nombre_corto = 'DEMO'"));
        // With 'L', CAJERO1 may use only the companies listed for it in empresas_usuarios; the
        // next two statements leave DEMO as the only one.
        q->exec(QStringLiteral("update usuarios set acceso_empresas = 'L' where nombre = 'CAJERO1'"));
        // Deleting first means the insert leaves exactly one row for this user, whatever rows were
        // there before.
        q->exec(QStringLiteral("delete from empresas_usuarios where usuario_id = :u"), {{QStringLiteral("u"), id}});
        q->exec(QStringLiteral("insert into empresas_usuarios (empresa_id, usuario_id) values (:e, :u)"),
                {{QStringLiteral("e"), demo}, {QStringLiteral("u"), id}});
        ofrecidas.clear();
        entra(QStringLiteral("CAJERO1"), kClaveCajero, &ok, &ofrecidas);
        QVERIFY(ok);
        QVERIFY(ofrecidas.isEmpty()); // one company: no dialog
        // Gives back full access, so later tests still see every company offered to CAJERO1.
        q->exec(QStringLiteral("update usuarios set acceso_empresas = 'T' where nombre = 'CAJERO1'"));
    }

    void lastCompanyIsProposed()
    {
        // Two companies to choose from, so the choice is asked for.
        auto cfg = m_demo->sesion().creaQuery(false, &m_demo->sesion().fbConfig);
        cfg->exec(QStringLiteral("update or insert into empresas (empresa_id, nombre_corto) values (9001, 'OTRA') matching (empresa_id)"));
        cfg->exec(QStringLiteral("update usuarios set acceso_empresas = 'T' where nombre = 'VENDEDOR1'"));
        // Starts non-empty, so the comparisons below show that the chooser really overwrote it.
        QString preseleccion = QStringLiteral("x");
        bool ok = false;
        entra(QStringLiteral("VENDEDOR1"), kClaveVendedor, &ok, nullptr, &preseleccion);
        QVERIFY(ok); // this login stored DEMO as the last company
        entra(QStringLiteral("VENDEDOR1"), kClaveVendedor, &ok, nullptr, &preseleccion);
        QCOMPARE(preseleccion, QStringLiteral("DEMO"));

        // A last company that no longer exists proposes nothing.
        auto q = m_demo->sesion().creaQuery(false, &m_demo->sesion().fbConfig);
        // Points VENDEDOR1's stored last company, reached through its user folder and the Microsip
        // folder under it, at an id that no company has.
        q->exec(QStringLiteral("update registry set valor = '424242' where nombre = 'Empresa' and padre_id = "
                               "(select elemento_id from registry where nombre = 'Microsip' and padre_id = "
                               "(select elemento_id from registry where nombre = 'VENDEDOR1' and padre_id = 0))"));
        // Exactly one row must change; otherwise the path did not find the stored value and the
        // next check would prove nothing.
        QCOMPARE(q->rowsAffected(), 1);
        entra(QStringLiteral("VENDEDOR1"), kClaveVendedor, &ok, nullptr, &preseleccion);
        QCOMPARE(preseleccion, QString());
    }

    void outOfDateSchemaRefusesOrdinaryUsers()
    {
        auto q = m_demo->sesion().creaQuery(false);
        // Sets the stored schema version to an older one; the last statement of the test restores
        // it.
        q->exec(QStringLiteral("update zrt_registro set valor = '000015' where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"));
        bool ok = false;
        // The login itself still succeeds; only VerificaBaseDatos refuses.
        auto s = entra(QStringLiteral("CAJERO1"), kClaveCajero, &ok);
        QVERIFY(ok);
        ScriptedMensaje mensajes;
        QVERIFY(!VerificaBaseDatos(*s, true));
        // This refusal comes with no message.
        QVERIFY(mensajes.mostrados.isEmpty());
        // Restores the current version, so the tests that follow pass the schema check.
        q->exec(QStringLiteral("update zrt_registro set valor = :v where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"),
                {{QStringLiteral("v"), kVersionEsquema}});
    }

    void optionRightsAndSecondUser()
    {
        auto q = m_demo->sesion().creaQuery(false);
        // Update or insert keeps one row per module and user, whatever an earlier test left
        // behind.
        q->exec(QStringLiteral("update or insert into zrt_permisos (modulo, usuario, acceso) values (31, 'VENDEDOR1', 2) "
                               "matching (modulo, usuario)"));
        q->exec(QStringLiteral("update or insert into zrt_permisos (modulo, usuario, acceso) values (31, 'CAJERO1', 1) "
                               "matching (modulo, usuario)"));
        bool ok = false;
        auto s = entra(QStringLiteral("CAJERO1"), kClaveCajero, &ok);
        QVERIFY(ok);
        // Overrides the loaded rights with mask 5 (bits 1 and 4). Asking for 1|4 then finds both
        // bits, while asking for 2|4 lacks bit 2.
        s->AccesoModulos[31] = 1 | 4;

        // Both bits held: no question.
        {
            ScriptedMensaje mensajes;
            QVERIFY(TienePermiso(*s, 31, 1 | 4, QStringLiteral("modificar precios")));
            QVERIFY(mensajes.mostrados.isEmpty());
        }
        // One bit missing; answering No (the default) refuses without the dialog.
        {
            ScriptedMensaje mensajes;
            QVERIFY(!TienePermiso(*s, 31, 2 | 4, QStringLiteral("hacer una cotización nueva")));
            QCOMPARE(mensajes.mostrados.size(), 1);
            QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Permisos"));
            QCOMPARE(mensajes.mostrados[0].texto,
                     QStringLiteral("No tiene permisos para hacer una cotización nueva, ¿Desea que otro usuario lo autorice?"));
            // The question is asked with its second button as the default.
            QVERIFY(mensajes.mostrados[0].opciones & mb::DefButton2);
            // Answering No must not open the second-user dialog.
            QCOMPARE(m_solicitud.veces, 0);
        }
        // Yes: a second user holding either bit authorises; a wrong password keeps the dialog open.
        {
            ScriptedMensaje mensajes;
            mensajes.responde({mb::IdYes});
            // The first pair has a wrong password. The second has the name in lower case and the
            // right password; VENDEDOR1's row gives it bit 2 in module 31.
            m_solicitud.credenciales = {{QStringLiteral("VENDEDOR1"), QStringLiteral("mala")},
                                        {QStringLiteral("vendedor1"), kClaveVendedor}};
            QVERIFY(TienePermiso(*s, 31, 2 | 4, QStringLiteral("hacer una cotización nueva")));
            // Both pairs were used: the first was refused and the dialog went on to the next.
            QCOMPARE(m_solicitud.intentos, 2);
            QVERIFY(mensajes.textos().contains(QStringLiteral("El nombre de usuario o contraseña no es válido")));
        }
        // A second user with neither bit is refused with its message.
        {
            ScriptedMensaje mensajes;
            // CAJERO1's own row gives module 31 only bit 1, neither 2 nor 4.
            m_solicitud.credenciales = {{QStringLiteral("CAJERO1"), kClaveCajero}};
            // Called directly, without the Yes/No question.
            QVERIFY(!AutorizaOtroUsuario(*s, 31, 2 | 4, false));
            QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("El usuario seleccionado no tiene acceso")});
        }
        // SYSDBA is accepted without reading its rights; cancelling refuses.
        m_solicitud.credenciales = {{QStringLiteral("SYSDBA"), testsupport::serverPassword()}};
        // Consumes the queued SYSDBA pair and is accepted.
        QVERIFY(AutorizaOtroUsuario(*s, 31, 2 | 4, true));
        // The queue is now empty, so solicita returns false at once, as a cancelled dialog does.
        QVERIFY(!AutorizaOtroUsuario(*s, 31, 2 | 4, false));
    }
};

// Runs on a QCoreApplication; messages are collected by ScriptedMensaje instead of being shown.
QTEST_GUILESS_MAIN(TestLogin)
#include "test_login.moc"
