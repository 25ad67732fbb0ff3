// The customer catalog window offscreen on the stand-in ERP: a new customer
// typed field by field (upper case as typed, Enter moving on, "Sin RFC") and
// saved; an inactive customer's window cannot save.
#include "catalogs/edicion_cliente.h"
#include "catalogs/tfcat_clientes.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "support/erp_fixture.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <memory>

// Each test opens a real TfCat_Clientes window over an EdicionCliente on the shared demo session.
class TestTfCatClientes : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;

    Sesion& sesion() { return m_demo->sesion(); }

private Q_SLOTS:
    void initTestCase() { m_demo = std::make_unique<SesionDemo>(); }

    void capturaYGuarda()
    {
        // With "W" stored as SerieCliente, the new customer's key is expected to be "W00000".
        sesion().registro().escribe(QStringLiteral("SerieCliente"), QStringLiteral("W"));
        EdicionCliente edicion(sesion());
        edicion.Abre(true, 0);
        TfCat_Clientes ventana(edicion, false);
        ventana.show();
        // The test waits until the window is shown so that focus changes and key events reach its
        // widgets.
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(ventana.vClave->text(), QStringLiteral("W00000"));
        // The plazo box is disabled for a new customer, and the row saved later holds cond_pago_id
        // 1.
        QVERIFY(!ventana.cPlazo->isEnabled());
        QCOMPARE(ventana.cCiudad->currentText(), QStringLiteral("Guadalajara, Jalisco, México"));

        QTest::keyClicks(ventana.vNombre, QStringLiteral("abarrotes la lupita"));
        QCOMPARE(ventana.vNombre->text(), QStringLiteral("ABARROTES LA LUPITA"));
        // Focus is set before Enter is sent, and Enter is expected to move focus from vNombre to
        // vContacto1.
        ventana.vNombre->setFocus();
        QTest::keyClick(ventana.vNombre, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ventana.vContacto1);
        // The e-mail is lowercased as it is typed, the opposite of the name and the street.
        QTest::keyClicks(ventana.vEmail, QStringLiteral("Lupe@Abarrotes.EXAMPLE"));
        QCOMPARE(ventana.vEmail->text(), QStringLiteral("lupe@abarrotes.example"));
        QTest::keyClicks(ventana.vCalle, QStringLiteral("hidalgo"));
        // "Sin RFC" disables the RFC field and fills in the generic RFC.
        ventana.cSinRFC->click();
        QVERIFY(!ventana.vRFC->isEnabled());
        QCOMPARE(ventana.vRFC->text(), QStringLiteral("XAXX010101000"));
        ventana.cTipoPersona->setCurrentIndex(ventana.cTipoPersona->findText(QStringLiteral("Moral")));
        // The check below confirms that regime "601" exists in the combo's data. If it doesn't,
        // findData gives -1 and the index stays negative.
        ventana.cRegimen->setCurrentIndex(ventana.cRegimen->findData(QStringLiteral("601")));
        QVERIFY(ventana.cRegimen->currentIndex() >= 0);

        // Messages raised during the save are captured, so an empty list means the save showed
        // none.
        ScriptedMensaje mensajes;
        ventana.bGuardar->trigger();
        QCOMPARE(mensajes.textos(), QStringList());
        QCOMPARE(ventana.result(), int(QDialog::Accepted));

        db::Transaction tr(sesion().fbDatabase);
        db::Query q(sesion().fbDatabase, tr);
        q.setTrimText(true);
        // The columns are compared in select order: "M" is what the "Moral" choice stores.
        q.exec(QStringLiteral("select c.nombre, k.clave_cliente, d.nombre_calle, d.email, d.rfc_curp, d.tipo_persona,"
                              "   d.clave_regimen_fiscal, c.cond_pago_id"
                              " from clientes c join claves_clientes k on k.cliente_id = c.cliente_id"
                              "   join dirs_clientes d on d.cliente_id = c.cliente_id"
                              " where c.cliente_id = :id"),
               {{QStringLiteral("id"), edicion.resultado().id}});
        QVERIFY(q.next());
        QStringList fila;
        for (int i = 0; i < q.fieldCount(); ++i)
            fila << q.string(i);
        tr.commit();
        QCOMPARE(fila, (QStringList{QStringLiteral("ABARROTES LA LUPITA"), QStringLiteral("W00000"),
                                    QStringLiteral("HIDALGO"), QStringLiteral("lupe@abarrotes.example"),
                                    QStringLiteral("XAXX010101000"), QStringLiteral("M"), QStringLiteral("601"),
                                    QStringLiteral("1")}));
    }

    void bajaNoGuarda()
    {
        // The block commits the fixture's transaction before the window reads the customer.
        int id = 0;
        {
            db::Transaction tr(sesion().fbDatabase);
            testsupport::ErpFixture erp(sesion().fbDatabase, tr);
            id = erp.cliente({.nombre = QStringLiteral("CLIENTE EN BAJA"), .estatus = QStringLiteral("B")});
            tr.commit();
        }
        // The capture starts before Abre and the window's constructor, so the message shown while
        // opening is recorded.
        ScriptedMensaje mensajes;
        EdicionCliente edicion(sesion());
        edicion.Abre(false, id);
        TfCat_Clientes ventana(edicion, true);
        // Opening an inactive customer shows exactly this one message and disables saving, yet the
        // fields are still loaded.
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("El cliente está dado de baja, no será posible guardar cambios")});
        QVERIFY(!ventana.bGuardar->isEnabled());
        QCOMPARE(ventana.vNombre->text(), QStringLiteral("CLIENTE EN BAJA"));
    }

    void cleanupTestCase() { m_demo.reset(); }
};

// QTEST_MAIN is used, not the GUI-less variant, because these tests create real widgets.
QTEST_MAIN(TestTfCatClientes)
#include "test_tfcat_clientes.moc"
