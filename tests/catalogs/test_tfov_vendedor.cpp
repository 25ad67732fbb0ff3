// The salesperson dialog offscreen on the stand-in ERP: the key must be
// confirmed with Enter before "Aceptar" takes it; an unknown key is said so.
#include "catalogs/tfov_vendedor.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

class TestTfovVendedor : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;

private Q_SLOTS:
    // One demo session serves every test function in this class; cleanupTestCase drops it after
    // the last one has run.
    void initTestCase() { m_demo = std::make_unique<SesionDemo>(); }

    void claveConfirmadaConEnter()
    {
        Tfov_vendedor dialogo(m_demo->sesion());
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        // Created after the dialog is shown, so it gathers only the messages of the steps below:
        // the empty-key prompt and the unknown-key message, which is why two are counted at the
        // end.
        ScriptedMensaje mensajes;

        // Typed but not confirmed: nothing chosen.
        QTest::keyClicks(dialogo.vClave, QStringLiteral("V02"));
        dialogo.bAceptar->click();
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Escriba la clave del vendedor")});
        QVERIFY(dialogo.isVisible());

        // Enter looks up the typed key, and only then does the dialog have a choice: "V02" gives
        // the salesperson with ID 2 and shows the name.
        QTest::keyClick(dialogo.vClave, Qt::Key_Return);
        QCOMPARE(dialogo.lNombre->text(), QStringLiteral("Claudia Ivonne Becerra Soto"));
        QCOMPARE(dialogo.eleccion().ID, 2);

        // A change after Enter forgets it again.
        QTest::keyClick(dialogo.vClave, Qt::Key_Backspace);
        // An ID of 0 is how the dialog reports that nothing is chosen, both here and after an
        // unknown key.
        QCOMPARE(dialogo.eleccion().ID, 0);
        QVERIFY(dialogo.lNombre->text().isEmpty());

        // After the Backspace the box holds "V0", so this makes "V09", which the lookup does not
        // find.
        QTest::keyClicks(dialogo.vClave, QStringLiteral("9"));
        QTest::keyClick(dialogo.vClave, Qt::Key_Return);
        QCOMPARE(mensajes.textos().last(), QStringLiteral("El vendedor no existe"));
        QCOMPARE(dialogo.eleccion().ID, 0);

        // setText replaces the text without key presses, and the key still has to be confirmed
        // with Enter before Aceptar accepts the dialog.
        dialogo.vClave->setText(QStringLiteral("V04"));
        QTest::keyClick(dialogo.vClave, Qt::Key_Return);
        dialogo.bAceptar->click();
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QCOMPARE(dialogo.eleccion().ID, 4);
        QCOMPARE(dialogo.eleccion().Nombre, QStringLiteral("Mónica Patricia Aguirre Lara"));
        QCOMPARE(mensajes.mostrados.size(), 2);
    }

    void cleanupTestCase() { m_demo.reset(); }
};

QTEST_MAIN(TestTfovVendedor)
#include "test_tfov_vendedor.moc"
