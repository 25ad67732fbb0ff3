// Whole login flows on a copy of the demo ERP: SYSDBA installs the schema
// and reaches the main window; a user reaches it with only the modules
// granted; a user on an old schema is sent to SYSDBA.
#include "app/area_modulos.h"
#include "app/despachador.h"
#include "app/panel_fondo.h"
#include "app/cinta.h"
#include "app/tfmain.h"
#include "app/tfpresentacion.h"
#include "shell/tmform.h"
#include "conductor_modal.h"
#include "db/query.h"
#include "shell/conexiones_erp.h"
#include "shell/esquema.h"
#include "shell/instalacion.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/tfconecta.h"
#include "shell/tfdbscript.h"
#include "support/scripted_mensaje.h"
#include "support/test_databases.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class ListaPrueba : public TMForm {
    Q_OBJECT

public:
    ListaPrueba() { setWindowTitle(QStringLiteral("Lista de prueba")); }
};

class OrdenesPrueba : public TMForm {
    Q_OBJECT

public:
    OrdenesPrueba() { setWindowTitle(QStringLiteral("Órdenes de prueba")); }
};

namespace {

// Name of the demo company, expected after "<user> - " in the main window title and from NomEmp of
// the module area.
const QString kEmpresa = QStringLiteral("Ferretería y Materiales El Surtidor, S.A. de C.V.");
// Two minutes in milliseconds for the QTRY waits, long enough for a login that also installs the
// schema.
constexpr int kEspera = 120000;

// With QUILVAS_CAPTURA=<folder>, the windows of the flow are saved for review.
void captura(QWidget* ventana, const QString& nombre)
{
    // With the variable unset or empty nothing is saved, so normal runs write no files.
    const QString carpeta = qEnvironmentVariable("QUILVAS_CAPTURA");
    if (!carpeta.isEmpty()) {
        // mkpath creates any missing parent folders, so the variable may name a folder that does
        // not exist yet.
        QDir().mkpath(carpeta);
        // The file is <folder>/<name>.png; a later capture with the same name overwrites it.
        ventana->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
}

// The keyboard path of a user: name, Enter, connection, Enter, password, Enter, Enter.
void entraConTeclado(TfConecta* conecta, const QString& usuario)
{
    // The login window may come up holding the last user (userSeesOnlyTheGrantedModules checks
    // "sysdba"), so the field is emptied before typing.
    conecta->vUsuario->clear();
    QTest::keyClicks(conecta->vUsuario, usuario);
    QTest::keyClick(conecta->vUsuario, Qt::Key_Return);
    QTest::keyClick(conecta->vConexiones, Qt::Key_Return);
    // Every user this helper logs in types the same password.
    QTest::keyClicks(conecta->vPass, QStringLiteral("clave"));
    QTest::keyClick(conecta->vPass, Qt::Key_Return);
    // Captured before the final Enter, while the window still shows what was typed; the name is
    // trimmed, so " sys dba" gives "conecta-sys dba".
    captura(conecta, QStringLiteral("conecta-") + usuario.trimmed());
    QTest::keyClick(conecta->bOk, Qt::Key_Return);
}

bool todosApagados(const QList<QAction*>& acciones)
{
    // True when no action is enabled; an empty list also gives true.
    return std::none_of(acciones.begin(), acciones.end(), [](QAction* a) { return a->isEnabled(); });
}

} // namespace

// The slots run in declaration order and share one ERP copy: the first installs its schema, and
// the later ones rely on that installed schema and on the last login it leaves behind.
class TestE2eAcceso : public QObject {
    Q_OBJECT

    QTemporaryDir m_comun;
    // Both folders live as long as the test object, so the app-data variables set in initTestCase
    // point at existing folders for every test.
    QTemporaryDir m_local;
    // Held by pointer so it is created only after the app-data variables are set, and released in
    // cleanupTestCase.
    std::unique_ptr<testsupport::DatabaseFolder> m_erp;

    // Writes the pole display settings to the shared ERP through a short session connected only to
    // DEMO.fdb; the tests pass "S" with a port to turn the display on and "N" to turn it off.
    void configuraDisplay(const QString& display, const QString& puerto)
    {
        Sesion s;
        s.fbDatabase.setParams(m_erp->params(QStringLiteral("DEMO.fdb")));
        s.fbDatabase.connect();
        s.registro().escribe(QStringLiteral("Display"), display);
        s.registro().escribe(QStringLiteral("PtoCom"), puerto);
    }

    // Logs in as SYSDBA on the installed ERP; returns when the main window is ready.
    void entraSysdba(TfMain& principal, ConductorModal& conductor)
    {
        // The action is added to the caller's conductor, which must outlive the wait below because
        // the login window opens only after show.
        conductor.alAbrirse<TfConecta>([](TfConecta* c) { entraConTeclado(c, QStringLiteral("SYSDBA")); });
        principal.show();
        QTRY_VERIFY_WITH_TIMEOUT(principal.iniciada(), kEspera);
    }

    // Points the connection "demo" at the given folder; tests that use their own copy call it
    // again with m_erp at the end so later tests log in to the shared copy.
    void registraErp(const testsupport::DatabaseFolder& erp)
    {
        registraConexionErp(QStringLiteral("demo"), QString(), erp.path() + QLatin1Char('/'), 0, QStringLiteral("SYSDBA"),
                            true);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The variables must be set before the copy is made and the connection registered, so both
        // land in the temporary folders and not in the machine's real ones.
        qputenv("QUILVAS_COMMON_APPDATA", m_comun.path().toUtf8());
        qputenv("QUILVAS_LOCAL_APPDATA", m_local.path().toUtf8());
        m_erp = std::make_unique<testsupport::DatabaseFolder>(false);
        m_erp->copyDemoErp();
        registraErp(*m_erp);
    }

    // Releases the shared ERP copy at the end of the run, before the test object and its temporary
    // folders go.
    void cleanupTestCase() { m_erp.reset(); }

    void sysdbaInstallsTheSchema()
    {
        ScriptedMensaje mensajes;
        ConductorModal conductor;
        QStringList bitacora;
        // The name is typed with blanks, yet the session ends up as SYSDBA, and the next test
        // finds "sysdba" proposed in the login.
        conductor.alAbrirse<TfConecta>([](TfConecta* c) { entraConTeclado(c, QStringLiteral(" sys dba")); });
        conductor.alAbrirse<TfDBScript>([&](TfDBScript* d) {
            // Enter alone starts the update.
            QCOMPARE(d->focusWidget(), d->bActualizar);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            // The log is read right after the key press and must already end with the finished
            // mark.
            bitacora = d->Log->toPlainText().split(QLatin1Char('\n'));
            captura(d, QStringLiteral("dbscript"));
            // Accepting leaves the window closed, so the conductor has nothing left to close after
            // the action.
            d->accept();
        });
        Sesion sesion;
        TfMain principal(sesion);
        principal.show();
        QTRY_VERIFY_WITH_TIMEOUT(principal.iniciada(), kEspera);

        // Two windows were driven: the login, then the schema update window that the login opened
        // without a click.
        QCOMPARE(conductor.atendidas(), 2); // the login, then the update window opened by itself
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Es necesario actualizar la base de datos para continuar")});
        QVERIFY2(bitacora.last().endsWith(QStringLiteral(": * Terminado *")), qPrintable(bitacora.join(QLatin1Char('\n'))));
        // Checks the database state reported for the session after the update.
        QVERIFY(VerificaBaseDatos(sesion, true));
        QCOMPARE(sesion.Usuario, QStringLiteral("SYSDBA"));
        QCOMPARE(sesion.Usuario_Id, QStringLiteral("0"));
        QCOMPARE(principal.windowTitle(), QStringLiteral("SYSDBA - ") + kEmpresa);
        QCOMPARE(principal.area()->pParent->NomEmp(), kEmpresa);
        QVERIFY(principal.acActualizaDB->isEnabled());
        QVERIFY(principal.acAcercaDe->isEnabled());
        // Every module of the ribbon has its window.
        QVERIFY(principal.AcPrecios->isEnabled());
        QVERIFY(principal.acOVConfig->isEnabled());
        QVERIFY(principal.acPedidos->isEnabled());
        QVERIFY(principal.acCotiz->isEnabled());
        QVERIFY(principal.aSisPermisos->isEnabled());
        QVERIFY(!principal.aSisPermisos->toolTip().contains(QStringLiteral("Disponible en una próxima versión")));
        captura(&principal, QStringLiteral("principal-sysdba"));
        principal.AcPrecios->trigger();
        QCOMPARE(principal.area()->Modulo->text(), QStringLiteral("Precios en cascada"));
        // The administrator gets the full permission mask in the module that opens.
        QCOMPARE(principal.area()->CurrentForm()->Acceso, kTodosLosPermisos);
        captura(&principal, QStringLiteral("principal-precios"));

        // Key tips: Alt+S opens the "Sistema" tab.
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QTest::keyClick(&principal, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(principal.cinta()->tabText(principal.cinta()->currentIndex()), QStringLiteral("Sistema"));
        const QList<QToolButton*> botones = principal.cinta()->findChildren<QToolButton*>();
        const auto diseno = std::find_if(botones.begin(), botones.end(),
                                         [&](QToolButton* b) { return b->defaultAction() == principal.aSisPermisosDes; });
        QVERIFY(diseno != botones.end());
        // The button for the menu design action exists in the ribbon but is hidden.
        QVERIFY((*diseno)->isHidden());
        captura(&principal, QStringLiteral("principal-sistema"));

        QString titulo, version;
        // Added after the login, so the conductor now holds three actions and only this one
        // matches the about window.
        conductor.alAbrirse<TfPresentacion>([&](TfPresentacion* p) {
            titulo = p->windowTitle();
            version = p->lVersion->text();
            captura(p, QStringLiteral("acerca-de"));
            p->accept();
        });
        // The trigger returns only after the modal about window closes; the conductor's timer
        // still fires inside that window's event loop and accepts it.
        principal.acAcercaDe->trigger();
        QCOMPARE(titulo, QStringLiteral("Acerca de..."));
        QVERIFY(QRegularExpression(QStringLiteral("^Versión \\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch());
        principal.close();
    }

    void userSeesOnlyTheGrantedModules()
    {
        {
            // The scope closes this connection before the program logs in.
            db::Attachment empresa(m_erp->params(QStringLiteral("DEMO.fdb")));
            empresa.connect();
            db::Transaction tr(empresa);
            db::Query q(empresa, tr);
            // "update or insert" keeps the row at access 1 even if a previous run already wrote
            // it.
            q.exec(QStringLiteral("update or insert into zrt_permisos (modulo, usuario, acceso) values (31, 'CAJERO1', 1)"));
            tr.commit();
        }
        ScriptedMensaje mensajes;
        ConductorModal conductor;
        conductor.alAbrirse<TfConecta>([](TfConecta* c) {
            QCOMPARE(c->vUsuario->text(), QStringLiteral("sysdba")); // the last user, as typed without blanks
            entraConTeclado(c, QStringLiteral("CAJERO1"));
        });
        Sesion sesion;
        TfMain principal(sesion);
        // Registered before show, so the windows are in place when the login finishes and enables
        // the ribbon.
        principal.despachador().RegistraModulo(30, ClaseVentana::de<OrdenesPrueba>());
        principal.despachador().RegistraModulo(31, ClaseVentana::de<ListaPrueba>());
        principal.show();
        QTRY_VERIFY_WITH_TIMEOUT(principal.iniciada(), kEspera);

        // With the schema installed by the first test, this login shows no message at all.
        QVERIFY2(mensajes.mostrados.isEmpty(), qPrintable(mensajes.textos().join(QLatin1Char('\n'))));
        QCOMPARE(conductor.atendidas(), 1);
        QCOMPARE(principal.windowTitle(), QStringLiteral("CAJERO1 - ") + kEmpresa);
        QCOMPARE(sesion.Usuario_Id, QStringLiteral("1"));
        QVERIFY(principal.acCotiz->isEnabled());
        QVERIFY(todosApagados({principal.acPedidos, principal.AcPrecios, principal.aSisPermisos, principal.acOVConfig,
                               principal.acActualizaDB}));

        principal.acCotiz->trigger();
        QCOMPARE(principal.area()->Modulo->text(), QStringLiteral("Lista de prueba"));
        // The form receives the mask from the permissions row written above.
        QCOMPARE(principal.area()->CurrentForm()->Acceso, 1u);
        captura(&principal, QStringLiteral("principal-cajero"));
        // Opening module 30 without a right shows one message and keeps "Lista de prueba" as the
        // current window.
        principal.NavegaMod(30);
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("No tiene permisos para acceder a esta ventana")});
        QCOMPARE(principal.area()->Modulo->text(), QStringLiteral("Lista de prueba"));
        principal.close();
    }

    // A fresh copy with no installed schema: an ordinary user is refused, and the login proposes
    // SYSDBA with the password cleared.
    void userOnAnOldSchemaIsSentToSysdba()
    {
        testsupport::DatabaseFolder erp(false);
        erp.copyDemoErp();
        registraErp(erp);
        ScriptedMensaje mensajes;
        ConductorModal conductor;
        QString usuarioPropuesto;
        bool claveVacia = false;
        conductor.alAbrirse<TfConecta>([&](TfConecta* c) {
            entraConTeclado(c, QStringLiteral("VENDEDOR1"));
            // Read right after the keys, while the login window is still open and shows what it
            // proposes.
            usuarioPropuesto = c->vUsuario->text();
            claveVacia = c->vPass->text().isEmpty();
            QVERIFY(c->isVisible()); // still in the login
            c->bCancel->click();
        });
        Sesion sesion;
        TfMain principal(sesion);
        principal.show();
        // With the login cancelled the program ends, so the wait is for the main window to hide,
        // not to start.
        QTRY_VERIFY_WITH_TIMEOUT(principal.isHidden(), kEspera); // cancelling the login ends the program

        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Es necesario actualizar la base de datos, para hacerlo "
                                                               "debe entrar con el usuario SYSDBA")});
        QCOMPARE(usuarioPropuesto, QStringLiteral("SYSDBA"));
        QVERIFY(claveVacia);
        QVERIFY(sesion.Usuario.isEmpty());
        // Points "demo" back at the shared copy for the tests that follow.
        registraErp(*m_erp);
    }

    void sysdbaUpdatesAnOlderSchemaAfterTheRefusal()
    {
        testsupport::DatabaseFolder erp(false);
        erp.copyDemoErp();
        registraErp(erp);
        {
            // The schema of the previous version.
            Sesion anterior;
            anterior.fbConfig.setParams(erp.params(QStringLiteral("System/Config.fdb")));
            anterior.fbMetadatos.setParams(erp.params(QStringLiteral("System/Metadatos.fdb")));
            anterior.fbDatabase.setParams(erp.params(QStringLiteral("DEMO.fdb")));
            anterior.fbConfig.connect();
            anterior.fbMetadatos.connect();
            anterior.fbDatabase.connect();
            QCOMPARE(InstalacionEsquema::ejecuta(anterior, nullptr), InstalacionEsquema::Resultado::Completa);
            auto q = anterior.creaQuery(false);
            q->exec(QStringLiteral("update zrt_registro set valor = '000015' where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"));
        }
        ScriptedMensaje mensajes;
        ConductorModal conductor;
        conductor.alAbrirse<TfConecta>([&](TfConecta* c) {
            entraConTeclado(c, QStringLiteral("VENDEDOR1"));
            // Sent to SYSDBA, the same window takes the administrator's password.
            QTRY_COMPARE(QApplication::focusWidget(), c->vPass);
            QTest::keyClicks(c->vPass, QStringLiteral("clave"));
            QTest::keyClick(c->vPass, Qt::Key_Return);
            QTest::keyClick(c->bOk, Qt::Key_Return);
        });
        QStringList bitacora;
        conductor.alAbrirse<TfDBScript>([&](TfDBScript* d) {
            // A click starts the update here, where the first test used Enter.
            d->bActualizar->click();
            bitacora = d->Log->toPlainText().split(QLatin1Char('\n'));
            d->accept();
        });
        Sesion sesion;
        TfMain principal(sesion);
        principal.show();
        QTRY_VERIFY_WITH_TIMEOUT(principal.iniciada(), kEspera);

        // The refusal comes first, then the request to update once SYSDBA has logged in.
        QCOMPARE(mensajes.textos(),
                 (QStringList{QStringLiteral("Es necesario actualizar la base de datos, para hacerlo debe entrar con el "
                                             "usuario SYSDBA"),
                              QStringLiteral("Es necesario actualizar la base de datos para continuar")}));
        QCOMPARE(sesion.Usuario, QStringLiteral("SYSDBA"));
        QVERIFY2(bitacora.last().endsWith(QStringLiteral(": * Terminado *")), qPrintable(bitacora.join(QLatin1Char('\n'))));
        QCOMPARE(EstadoBaseDatos(sesion), EstadoEsquema::Actual);
        principal.close();
        registraErp(*m_erp);
    }

    void poleDisplayGreetsAndSaysGoodbye()
    {
        // The test fails, not skips, when socat is absent.
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            QFAIL("socat is needed for this test (Debian package socat)");
        QTemporaryDir carpeta;
        const QString display = carpeta.filePath(QStringLiteral("display"));
        const QString cliente = carpeta.filePath(QStringLiteral("cliente"));
        QProcess socat;
        // socat joins two pseudo terminals, so what the program writes to "display" can be read
        // from "cliente".
        socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + display,
                                              QStringLiteral("pty,raw,echo=0,link=") + cliente});
        QVERIFY(socat.waitForStarted());
        // Waits up to ten seconds for socat to create both links.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(display) && QFileInfo::exists(cliente), 10000);
        QSerialPort lector;
        // The canonical path resolves the link to the terminal device itself, which the serial
        // port opens.
        lector.setPortName(QFileInfo(cliente).canonicalFilePath());
        QVERIFY2(lector.open(QIODevice::ReadOnly), qPrintable(lector.errorString()));
        // Reads until n bytes arrive or three seconds pass with none, so a silent display gives a
        // short result and a failed comparison instead of a hang.
        auto lee = [&](qsizetype n) {
            QByteArray datos;
            while (datos.size() < n && (lector.bytesAvailable() > 0 || lector.waitForReadyRead(3000)))
                datos += lector.read(n - datos.size());
            return datos;
        };
        // Set before the login so the main window opens the port as it starts.
        configuraDisplay(QStringLiteral("S"), QFileInfo(display).canonicalFilePath());

        ScriptedMensaje mensajes;
        // Twenty blanks, a carriage return and twenty blanks: 41 bytes; each greeting line is 20
        // characters, so clear plus two lines is 82 bytes.
        const QByteArray limpia = QByteArray(20, ' ') + '\r' + QByteArray(20, ' ');
        {
            // The scope destroys the main window and conductor before the message check below.
            ConductorModal conductor;
            Sesion sesion;
            TfMain principal(sesion);
            entraSysdba(principal, conductor);
            QVERIFY(principal.ComPort().abierto());
            QCOMPARE(lee(82), limpia + "*** BIENVENIDOS *** \r***** BUEN DIA *****");
            principal.close();
            // Closing the main window writes the goodbye, again after a clear.
            QCOMPARE(lee(82), limpia + "*** Lo sentimos *** \r*** caja cerrada ***");
        }
        QVERIFY(mensajes.mostrados.isEmpty());
        lector.close();
        socat.terminate();
        socat.waitForFinished();
    }

    void missingPoleDisplayDoesNotStopTheStart()
    {
        // A port that does not exist, so opening the display fails.
        configuraDisplay(QStringLiteral("S"), QStringLiteral("/dev/no-existe-torreta"));
        ScriptedMensaje mensajes;
        ConductorModal conductor;
        Sesion sesion;
        TfMain principal(sesion);
        entraSysdba(principal, conductor);
        // The failure shows one message, and the start goes on to the main window.
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Hubo un error al conectar la torreta display, tal vez "
                                                               "no esta conectada, favor de verificar.")});
        QVERIFY(!principal.ComPort().abierto());
        QCOMPARE(principal.windowTitle(), QStringLiteral("SYSDBA - ") + kEmpresa);
        principal.close();
        // Turns the display off again in the shared ERP.
        configuraDisplay(QStringLiteral("N"), QString());
    }
};

// QTEST_MAIN creates the application object the widgets and modal windows need, then runs the
// slots.
QTEST_MAIN(TestE2eAcceso)
#include "test_e2e_acceso.moc"
