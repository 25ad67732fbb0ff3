// What the main window does with the user after the connection window, on
// copies of the demo ERP: rights and schema check, company name, user
// record, pole display settings.
#include "app/inicio_sesion.h"
#include "db/query.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QtTest>

namespace {

// Company name stored in the demo database; companyName expects it before it changes the registry.
const QString kEmpresaDemo = QStringLiteral("Ferretería y Materiales El Surtidor, S.A. de C.V.");

// Runs one statement on a query from creaQuery(false) and ignores any result.
void ejecuta(Sesion& s, const QString& sql, const QVariantHash& params = {})
{
    auto q = s.creaQuery(false);
    q->exec(sql, params);
}

void daPermiso(Sesion& s, int modulo, const QString& usuario, int acceso)
{
    // One zrt_permisos row gives a user an access value for one module number.
    ejecuta(s, QStringLiteral("insert into zrt_permisos (modulo, usuario, acceso) values (:m, :u, :a)"),
            {{QStringLiteral("m"), modulo}, {QStringLiteral("u"), usuario}, {QStringLiteral("a"), acceso}});
}

} // namespace

class TestInicioSesion : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_instalada; // shared by the cases that only read

    // Builds the installed demo on the first call and returns the same session on every later
    // call, until cleanupTestCase destroys it.
    Sesion& instalada()
    {
        if (!m_instalada)
            m_instalada = std::make_unique<SesionDemo>();
        return m_instalada->sesion();
    }

private Q_SLOTS:
    void cleanupTestCase() { m_instalada.reset(); }

    void usersOnTheCurrentSchema_data()
    {
        QTest::addColumn<QString>("userid");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<quint32>("ordenes");
        QTest::addColumn<quint32>("cotizaciones");
        // SYSDBA gets kTodosLosPermisos in both checked modules, whatever zrt_permisos holds.
        QTest::newRow("SYSDBA has everything") << "sysdba" << "SYSDBA" << kTodosLosPermisos << kTodosLosPermisos;
        // Cajero1 is stored as CAJERO1. Its module 31 row with access 3 lands in
        // AccesoModulos[31]; module 30 has no row, so it stays 0.
        QTest::newRow("a user gets the rows of zrt_permisos") << "Cajero1" << "CAJERO1" << 0u << 3u;
        QTest::newRow("a user without rows gets nothing") << "VENDEDOR1" << "VENDEDOR1" << 0u << 0u;
    }
    void usersOnTheCurrentSchema()
    {
        QFETCH(QString, userid);
        QFETCH(QString, usuario);
        QFETCH(quint32, ordenes);
        QFETCH(quint32, cotizaciones);
        Sesion& s = instalada();
        s.Usuario = QStringLiteral("SYSDBA");
        // Emptied for every data row, so the rows inserted for one case cannot add to the next.
        ejecuta(s, QStringLiteral("delete from zrt_permisos"));
        daPermiso(s, 31, QStringLiteral("CAJERO1"), 3);
        daPermiso(s, 131, QStringLiteral("CAJERO1"), 1); // beyond the table: ignored
        ScriptedMensaje mensajes;

        QCOMPARE(PreparaUsuario(s, userid), ResultadoAcceso::Listo);
        QVERIFY(mensajes.mostrados.isEmpty());
        QCOMPARE(s.Usuario, usuario);
        QCOMPARE(s.AccesoModulos[30], ordenes);
        QCOMPARE(s.AccesoModulos[31], cotizaciones);
        // Module 0 is 1 in all three rows, even for a user with no rows at all.
        QCOMPARE(s.AccesoModulos[0], 1u);
    }

    void oldSchema_data()
    {
        QTest::addColumn<QString>("userid");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("SYSDBA is sent to the update")
            << "SYSDBA" << int(ResultadoAcceso::ActualizarEsquema)
            << QStringLiteral("Es necesario actualizar la base de datos para continuar");
        QTest::newRow("a user is refused")
            << "CAJERO1" << int(ResultadoAcceso::Rechazado)
            << QStringLiteral("Es necesario actualizar la base de datos, para eso necesita entrar al sistema con el "
                              "usuario SYSDBA");
    }
    void oldSchema()
    {
        QFETCH(QString, userid);
        QFETCH(int, resultado);
        QFETCH(QString, mensaje);
        // The schema is not installed here, so PreparaUsuario finds it out of date.
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        Sesion& s = demo.sesion();
        // Non-zero everywhere, so the all-zero check below proves that a refusal clears every
        // module.
        s.AccesoModulos.fill(5);
        ScriptedMensaje mensajes;

        QCOMPARE(int(PreparaUsuario(s, userid)), resultado);
        QCOMPARE(mensajes.textos(), QStringList{mensaje});
        // Both outcomes show a single message under the kAvisoSistema title.
        QCOMPARE(mensajes.mostrados.first().titulo, kAvisoSistema);
        if (resultado == int(ResultadoAcceso::Rechazado)) {
            // Nobody is logged in and nothing may be opened.
            QVERIFY(s.Usuario.isEmpty());
            QVERIFY(std::all_of(s.AccesoModulos.begin(), s.AccesoModulos.end(), [](quint32 a) { return a == 0; }));
        }
    }

    void unsupportedErpEndsTheProgram()
    {
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        Sesion& s = demo.sesion();
        {
            // The version change goes through its own transaction on the metadata connection and
            // is committed before PreparaUsuario reads it.
            db::Transaction tr(s.fbMetadatos);
            db::Query q(s.fbMetadatos, tr);
            q.exec(QStringLiteral("update versiones_sis set version_sis = '7300101'"));
            tr.commit();
        }
        s.fbMetaTrans.commit(); // the next read takes a fresh snapshot
        int terminada = 0;
        // Replaced by a counter, so ending the application is only counted, and the check shows it
        // happens exactly once.
        s.terminaAplicacion = [&] { ++terminada; };
        ScriptedMensaje mensajes;
        QCOMPARE(PreparaUsuario(s, QStringLiteral("CAJERO1")), ResultadoAcceso::Terminar);
        QCOMPARE(terminada, 1);
        QCOMPARE(mensajes.mostrados.size(), 1); // only the refusal, no advice to log in as SYSDBA
        QVERIFY(mensajes.textos().first().startsWith(QStringLiteral("Ordenes Quilvas 2025 no es compatible")));
    }

    void companyName()
    {
        Sesion& s = instalada();
        QCOMPARE(LeeNombreEmpresa(s), kEmpresaDemo);
        // The subquery finds the DatosEmpresa entry at the top of the registry (padre_id 0). Its
        // Nombre child is first set to null and then deleted.
        ejecuta(s, QStringLiteral("update registry set valor = null where nombre = 'Nombre' and padre_id = "
                                  "(select elemento_id from registry where padre_id = 0 and nombre = 'DatosEmpresa')"));
        // A null value and a missing entry both give kEmpresaPorOmision.
        QCOMPARE(LeeNombreEmpresa(s), kEmpresaPorOmision);
        ejecuta(s, QStringLiteral("delete from registry where nombre = 'Nombre' and padre_id = "
                                  "(select elemento_id from registry where padre_id = 0 and nombre = 'DatosEmpresa')"));
        QCOMPARE(LeeNombreEmpresa(s), kEmpresaPorOmision);
    }

    void userIdAndSettingsRecord()
    {
        Sesion& s = instalada();
        s.Usuario = QStringLiteral("SYSDBA");
        LeeDatosUsuario(s);
        // The ids are compared as text: SYSDBA has 0 and CAJERO1 has 1 in the demo.
        QCOMPARE(s.Usuario_Id, QStringLiteral("0"));

        s.Usuario = QStringLiteral("CAJERO1");
        LeeDatosUsuario(s);
        QCOMPARE(s.Usuario_Id, QStringLiteral("1"));
        QCOMPARE(s.Reg_Id, 0); // no record yet
        // Writing the user's settings creates their record, which the next LeeDatosUsuario then
        // finds.
        escribeValoresUsuario(s, s.Usuario_Id, s.Usuario, {1, 0, 0, 0});
        LeeDatosUsuario(s);
        // Reg_Id must equal the id that registroUsuario looks up for user id 1 and CAJERO1, and it
        // must be positive.
        QCOMPARE(s.Reg_Id, registroUsuario(s, QStringLiteral("1"), QStringLiteral("CAJERO1")));
        QVERIFY(s.Reg_Id > 0);
    }

    void userRecordWithoutTheSchema()
    {
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        Sesion& s = demo.sesion();
        s.Usuario = QStringLiteral("SYSDBA");
        LeeDatosUsuario(s);
        // Without the schema there is no record: Reg_Id stays 0 and no display port is given.
        QCOMPARE(s.Reg_Id, 0);
        QCOMPARE(PuertoDisplay(s), QString());
    }

    void poleDisplayPort_data()
    {
        QTest::addColumn<QString>("display"); // "-": never written
        QTest::addColumn<QString>("puerto");
        QTest::newRow("absent") << "-" << QString();
        QTest::newRow("no") << "N" << QString();
        QTest::newRow("yes") << "S" << QStringLiteral("COM3");
    }
    void poleDisplayPort()
    {
        QFETCH(QString, display);
        QFETCH(QString, puerto);
        Sesion& s = instalada();
        // Both keys are deleted for every row, so a Display written by the yes row cannot reach
        // the absent row.
        ejecuta(s, QStringLiteral("delete from zrt_registro where nombre in ('Display', 'PtoCom')"));
        // PtoCom is always COM3, so the result depends only on Display: COM3 for S, and empty for
        // N or when Display is absent.
        s.registro().escribe(QStringLiteral("PtoCom"), QStringLiteral("COM3"));
        if (display != QLatin1String("-"))
            s.registro().escribe(QStringLiteral("Display"), display);
        QCOMPARE(PuertoDisplay(s), puerto);
    }
};

QTEST_MAIN(TestInicioSesion)
#include "test_inicio_sesion.moc"
