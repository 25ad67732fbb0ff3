// The base of the module windows: F5 to F12 press the button tagged with
// minus the key number, previewed by the main window; date pickers start by
// Tag; a handler that meets a database error shows it and the window stays.
#include "app/area_modulos.h"
#include "app/panel_fondo.h"
#include "shell/tmform.h"
#include "db/error.h"
#include "support/scripted_mensaje.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// A module window with one field, four tagged buttons that record their tag when clicked, and
// three tagged date pickers.
class VentanaTeclas : public TMForm {
    Q_OBJECT

public:
    VentanaTeclas()
    {
        auto* columna = new QVBoxLayout(this);
        captura = new QLineEdit(this);
        columna->addWidget(captura);
        // Tags -5 to -7 match F5 to F7. Tag 4 is positive, so no function key reaches that button.
        for (int tag : {-5, -6, -7, 4}) {
            auto* boton = new QPushButton(QStringLiteral("Botón %1").arg(tag), this);
            boton->setProperty("Tag", tag);
            connect(boton, &QPushButton::clicked, this, [this, tag] { pulsados << tag; });
            columna->addWidget(boton);
        }
        findChildren<QPushButton*>().at(1)->setEnabled(false); // the -6 button
        for (int tag : {1, 2, 0}) {
            // All pickers start on 15 June 2000, so dates in the current month after show can only
            // come from the form.
            auto* fecha = new QDateEdit(QDate(2000, 6, 15), this);
            fecha->setProperty("Tag", tag);
            columna->addWidget(fecha);
        }
    }

    QLineEdit* captura = nullptr;
    QList<int> pulsados;
};

// A module whose database went away under it.
class VentanaSinConexion : public TMForm {
    Q_OBJECT

public:
    VentanaSinConexion() { (new QVBoxLayout(this))->addWidget(captura = new QLineEdit(this)); }

    // Both handlers throw a network db::Error. The test expects each throw to be reported and the
    // window to stay open.
    bool FormKeyDown(QKeyEvent*) override { throw db::Error(db::codes::networkError, QStringLiteral("conexión perdida")); }
    bool FormCloseQuery() override { throw db::Error(db::codes::networkError, QStringLiteral("conexión perdida")); }

    QLineEdit* captura = nullptr;
};

class TestTMForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void functionKeysPressTaggedButtons_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QList<int>>("pulsados");
        QTest::newRow("F5 presses -5") << int(Qt::Key_F5) << QList<int>{-5};
        QTest::newRow("F7 presses -7") << int(Qt::Key_F7) << QList<int>{-7};
        // F6 maps to -6, whose button is disabled, so nothing is recorded.
        QTest::newRow("F6: its button is disabled") << int(Qt::Key_F6) << QList<int>{};
        // No button carries -9.
        QTest::newRow("F9: no button") << int(Qt::Key_F9) << QList<int>{};
        QTest::newRow("F4 is not one of them") << int(Qt::Key_F4) << QList<int>{};
        QTest::newRow("a letter") << int(Qt::Key_A) << QList<int>{};
        QTest::newRow("Enter") << int(Qt::Key_Return) << QList<int>{};
    }
    void functionKeysPressTaggedButtons()
    {
        QFETCH(int, tecla);
        QFETCH(QList<int>, pulsados);
        // Hosted as the main window hosts it: the key reaches the window
        // through the preview while the focus is in one of its controls.
        QWidget principal;
        auto* area = new AreaModulos(&principal);
        (new QVBoxLayout(&principal))->addWidget(area);
        auto* ventana = new VentanaTeclas;
        area->Hospeda(ventana);
        area->AgregaForma(ventana);
        principal.show();
        ventana->show();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        ventana->captura->setFocus();
        QCOMPARE(QApplication::focusWidget(), ventana->captura);

        QTest::keyClick(ventana->captura, Qt::Key(tecla));
        QCOMPARE(ventana->pulsados, pulsados);
    }

    void aFailingHandlerShowsTheErrorAndTheWindowStays()
    {
        ScriptedMensaje mensajes;
        QWidget principal;
        auto* area = new AreaModulos(&principal);
        (new QVBoxLayout(&principal))->addWidget(area);
        auto* ventana = new VentanaSinConexion;
        area->Hospeda(ventana);
        area->AgregaForma(ventana);
        principal.show();
        ventana->show();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        ventana->captura->setFocus();

        // The key A calls FormKeyDown, which throws. close() calls FormCloseQuery, which throws
        // again, so the close is refused.
        QTest::keyClick(ventana->captura, Qt::Key_A);
        QVERIFY(!ventana->close());
        // Two identical messages, one per throw: the Spanish explanation, then the error's own
        // text after a line break.
        QCOMPARE(mensajes.textos(),
                 QStringList(2, QStringLiteral("Se perdió la conexión con la base de datos. Vuelva a intentarlo: Quilvas se "
                                               "conecta de nuevo en cuanto el servidor responda.\nconexión perdida")));
        QCOMPARE(mensajes.mostrados.first().titulo, QStringLiteral("Error de datos"));
        QVERIFY(ventana->isVisible());
        // The window is still the area's current form after both errors.
        QCOMPARE(area->CurrentForm(), ventana);
    }

    void keyDownDoesNotPress()
    {
        VentanaTeclas ventana;
        QKeyEvent abajo(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        // Pressing F5 returns false and presses nothing.
        QVERIFY(!ventana.FormKeyDown(&abajo));
        // The last argument marks this release as auto-repeated, and such a release is ignored
        // too.
        QKeyEvent repetida(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, QString(), true);
        QVERIFY(!ventana.FormKeyUp(&repetida));
        QVERIFY(ventana.pulsados.isEmpty());
        QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
        // Only a plain release of F5 presses the -5 button and reports the key as handled.
        QVERIFY(ventana.FormKeyUp(&arriba));
        QCOMPARE(ventana.pulsados, QList<int>{-5});
    }

    void datePickersStartByTag()
    {
        VentanaTeclas ventana;
        ventana.show();
        const QDate hoy = QDate::currentDate();
        const QList<QDateEdit*> fechas = ventana.findChildren<QDateEdit*>();
        // The pickers come back in creation order, so their tags read 1, 2, 0.
        QCOMPARE(fechas.size(), 3);
        // Tag 1 becomes the first of the current month and Tag 2 its last day, for example 30 in
        // April or 29 in a leap-year February. Tag 0 becomes today.
        QCOMPARE(fechas.at(0)->date(), QDate(hoy.year(), hoy.month(), 1));
        QCOMPARE(fechas.at(1)->date(), QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
        QCOMPARE(fechas.at(2)->date(), hoy);
    }
};

QTEST_MAIN(TestTMForm)
#include "test_tmform.moc"
