// The login window without a database: what it proposes, when "&Aceptar"
// can be pressed, the keyboard path, and unreadable ERP settings files.
#include "shell/conexiones_erp.h"
#include "shell/sesion.h"
#include "shell/tfconecta.h"
#include "support/scripted_mensaje.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The text shown when an ERP settings file is missing or cannot be read.
const QString kSinConfiguracion = QStringLiteral("No fue posible cargar la configuración de Microsip\n"
                                                 "Debe loguearse en Microsip para después poder entrar a Quilvas");

void escribe(const QString& archivo, const QByteArray& contenido)
{
    // Creates the parent folders first, because the file may sit in a folder the temporary
    // directory does not have yet.
    QDir().mkpath(QFileInfo(archivo).path());
    QFile f(archivo);
    // On failure, QVERIFY returns from this helper only. The failure is recorded, but the caller
    // goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

// Item texts in list order, so comparisons also check the sorting.
QStringList elementos(const QComboBox* combo)
{
    QStringList r;
    for (int i = 0; i < combo->count(); ++i)
        r << combo->itemText(i);
    return r;
}

} // namespace

class TestTfConecta : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_comun;
    std::unique_ptr<QTemporaryDir> m_local;
    Sesion m_sesion;

    // Two connections; the user last used Tienda as CAJERO1.
    void registraConexiones()
    {
        // Tienda is registered twice. The last call, with CAJERO1, is the one the window proposes,
        // and Tienda still appears only once in the list.
        registraConexionErp(QStringLiteral("Tienda"), QString(), QStringLiteral("/datos/tienda/"), 0,
                            QStringLiteral("VENDEDOR1"));
        registraConexionErp(QStringLiteral("Almacen"), QStringLiteral("srv"), QStringLiteral("/datos/almacen/"), 2,
                            QStringLiteral("CAJERO1"));
        registraConexionErp(QStringLiteral("Tienda"), QString(), QStringLiteral("/datos/tienda/"), 0,
                            QStringLiteral("CAJERO1"));
    }

private Q_SLOTS:
    void init()
    {
        // New temporary folders for every case, so no settings file survives from the previous
        // case; replacing the old QTemporaryDir removes its folder.
        m_comun = std::make_unique<QTemporaryDir>();
        m_local = std::make_unique<QTemporaryDir>();
        // These variables point the machine-wide and per-user settings locations at the new
        // folders.
        qputenv("QUILVAS_COMMON_APPDATA", m_comun->path().toUtf8());
        qputenv("QUILVAS_LOCAL_APPDATA", m_local->path().toUtf8());
    }

    void proposesTheLastUserAndConnection()
    {
        registraConexiones();
        ScriptedMensaje mensajes;
        TfConecta ventana(m_sesion);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));

        QVERIFY(mensajes.mostrados.isEmpty());
        QCOMPARE(ventana.windowTitle(), QStringLiteral("Quilvas"));
        // Sorted by name: Almacen comes first even though Tienda was registered first.
        QCOMPARE(elementos(ventana.vConexiones), (QStringList{QStringLiteral("Almacen"), QStringLiteral("Tienda")}));
        QCOMPARE(ventana.vConexiones->currentText(), QStringLiteral("Tienda"));
        QCOMPARE(ventana.vUsuario->text(), QStringLiteral("CAJERO1"));
        // User and connection are already filled in, so the focus starts on the password.
        QCOMPARE(QApplication::focusWidget(), ventana.vPass);
        QCOMPARE(ventana.vPass->echoMode(), QLineEdit::Password);
        QCOMPARE(ventana.vUsuario->maxLength(), 31);
        QCOMPARE(ventana.vPass->maxLength(), 31);
        QVERIFY(!ventana.bOk->isEnabled());
    }

    void acceptNeedsUserPasswordAndConnection_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("conConexion");
        QTest::addColumn<bool>("habilitado");
        QTest::newRow("all given") << "admin" << "x" << true << true;
        // Spaces inside or around a user name still count as a user.
        QTest::newRow("user typed with spaces") << " ad min" << "x" << true << true;
        // A user made only of blanks does not count, yet a single blank as the password does.
        QTest::newRow("user of blanks") << "   " << "x" << true << false;
        QTest::newRow("empty password") << " ad min" << "" << true << false;
        QTest::newRow("blank password counts") << "admin" << " " << true << true;
        QTest::newRow("no connection") << "admin" << "x" << false << false;
    }
    void acceptNeedsUserPasswordAndConnection()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(bool, conConexion);
        QFETCH(bool, habilitado);
        registraConexiones();
        TfConecta ventana(m_sesion);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        // Cleared so that the typed text replaces the proposed CAJERO1.
        ventana.vUsuario->clear();
        QTest::keyClicks(ventana.vUsuario, usuario);
        QTest::keyClicks(ventana.vPass, clave);
        // Index -1 leaves the combo with no connection chosen.
        if (!conConexion)
            ventana.vConexiones->setCurrentIndex(-1);
        QCOMPARE(ventana.bOk->isEnabled(), habilitado);
        // Taking the password away disables it again.
        ventana.vPass->clear();
        QVERIFY(!ventana.bOk->isEnabled());
    }

    // Tienda's folder does not exist: the connection fails, says why in
    // Spanish, and the password is ready to be typed again.
    void aFailedConnectionLeavesThePasswordSelected()
    {
        registraConexiones();
        ScriptedMensaje mensajes;
        TfConecta ventana(m_sesion);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        QTest::keyClicks(ventana.vPass, QStringLiteral("mala"));
        // Tienda's folder is /datos/tienda/, so the connection looks for System/Config.fdb under
        // it and fails.
        ventana.bOk->click();

        QCOMPARE(mensajes.mostrados.size(), 1);
        // Only the first line is compared; the rest of the message is left open.
        QCOMPARE(mensajes.mostrados.first().texto.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("No existe el archivo de la base de datos /datos/tienda/System/Config.fdb."));
        QVERIFY(ventana.isVisible());
        QCOMPARE(QApplication::focusWidget(), ventana.vPass);
        // The wrong password is left selected, so typing replaces it.
        QCOMPARE(ventana.vPass->selectedText(), QStringLiteral("mala"));
    }

    void enterMovesThroughTheFields()
    {
        registraConexiones();
        TfConecta ventana(m_sesion);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        ventana.vUsuario->clear();
        ventana.vUsuario->setFocus();
        QTest::keyClicks(ventana.vUsuario, QStringLiteral("admin"));
        QTest::keyClick(ventana.vUsuario, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ventana.vConexiones);
        // Up moves from Tienda to the entry above it, Almacen.
        QTest::keyClick(ventana.vConexiones, Qt::Key_Up); // choose another connection
        QCOMPARE(ventana.vConexiones->currentText(), QStringLiteral("Almacen"));
        QTest::keyClick(ventana.vConexiones, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ventana.vPass);
        // Without a password "&Aceptar" cannot take the focus.
        QTest::keyClick(ventana.vPass, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ventana.vPass);
        QVERIFY(ventana.isVisible());
        QTest::keyClicks(ventana.vPass, QStringLiteral("secreta"));
        // Keypad Enter behaves like Return: the focus moves on to Aceptar.
        QTest::keyClick(ventana.vPass, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), ventana.bOk);
        QVERIFY(ventana.isVisible()); // Enter in a field never logs in by itself
    }

    void unreadableSettingsFiles_data()
    {
        QTest::addColumn<bool>("comunDanado");
        QTest::addColumn<QStringList>("conexiones");
        // A malformed per-user file still lets the machine-wide file list the connections.
        QTest::newRow("per-user file malformed: the connections stay") << false << QStringList{QStringLiteral("Almacen"), QStringLiteral("Tienda")};
        // A malformed machine-wide file leaves the list empty.
        QTest::newRow("machine-wide file malformed") << true << QStringList{};
    }
    void unreadableSettingsFiles()
    {
        QFETCH(bool, comunDanado);
        QFETCH(QStringList, conexiones);
        registraConexiones();
        // Overwrites one of the two files that registraConexiones wrote with text that is not well
        // formed.
        escribe(comunDanado ? ConfiguracionErp::archivoComun() : ConfiguracionErp::archivoLocal(),
                "<ProgramData><CurrentUser>sin cerrar");
        ScriptedMensaje mensajes;
        TfConecta ventana(m_sesion);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));

        QCOMPARE(mensajes.textos(), QStringList{kSinConfiguracion});
        QCOMPARE(mensajes.mostrados.first().titulo, kAvisoSistema);
        QCOMPARE(elementos(ventana.vConexiones), conexiones);
        // The window stays usable: typing enables "&Aceptar" when there is a connection.
        QTest::keyClicks(ventana.vUsuario, QStringLiteral("admin"));
        QTest::keyClicks(ventana.vPass, QStringLiteral("x"));
        // Aceptar needs a connection, so it stays off when the list is empty.
        QCOMPARE(ventana.bOk->isEnabled(), !conexiones.isEmpty());
        QVERIFY(ventana.bCancel->isEnabled());
        ventana.bCancel->click();
        // Cancel closes the window with Rejected.
        QCOMPARE(ventana.result(), int(QDialog::Rejected));
    }

    void missingPerUserFileIsReported()
    {
        registraConexiones();
        // Only the per-user file is removed: both connections remain, but no last user is proposed
        // and the message is shown.
        QVERIFY(QFile::remove(ConfiguracionErp::archivoLocal()));
        ScriptedMensaje mensajes;
        TfConecta ventana(m_sesion);
        ventana.show();
        // The message is already there right after show(), with no wait for the window to become
        // active.
        QCOMPARE(mensajes.textos(), QStringList{kSinConfiguracion});
        QCOMPARE(ventana.vConexiones->count(), 2);
        QVERIFY(ventana.vUsuario->text().isEmpty());
    }

    void noSettingsAtAll()
    {
        // With no settings files at all, nothing is reported.
        ScriptedMensaje mensajes;
        TfConecta ventana(m_sesion);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        QVERIFY(mensajes.mostrados.isEmpty());
        QCOMPARE(ventana.vConexiones->count(), 0);
        // There is nothing to propose, so the focus starts on the user.
        QCOMPARE(QApplication::focusWidget(), ventana.vUsuario);
        QTest::keyClicks(ventana.vUsuario, QStringLiteral("admin"));
        QTest::keyClicks(ventana.vPass, QStringLiteral("x"));
        // User and password alone do not enable Aceptar without a connection.
        QVERIFY(!ventana.bOk->isEnabled());
    }
};

QTEST_MAIN(TestTfConecta)
#include "test_tfconecta.moc"
