// The QMessageBox presenter of Mensaje: buttons, preselected button, icon and
// the answer for each button pressed.
#include "comun/mensaje_dialogo.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The tests drive a modal message box. A zero-delay timer is queued before mostrar blocks, and it
// fires from the event loop the box runs. It inspects the active modal widget, then clicks a
// button or presses a key so that mostrar can return.
class TestMensajeDialogo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void botonesYRespuesta_data()
    {
        QTest::addColumn<unsigned>("opciones");
        QTest::addColumn<QList<int>>("botones"); // QMessageBox::StandardButton values, in order
        // porOmision is the StandardButton expected as the default, icono is a QMessageBox::Icon
        // value, pulsar is the button clicked, and respuesta is the mb::Id value that mostrar must
        // return.
        QTest::addColumn<int>("porOmision");
        QTest::addColumn<int>("icono");
        QTest::addColumn<int>("pulsar");
        QTest::addColumn<int>("respuesta");
        // Each row pairs an mb flag combination with what the box must show. Example:
        // Ok|IconInformation gives a single Ok button, the Information icon and Ok preselected,
        // and clicking Ok returns IdOk.
        QTest::newRow("notice") << unsigned(mb::Ok | mb::IconInformation) << QList<int>{QMessageBox::Ok}
                                << int(QMessageBox::Ok) << int(QMessageBox::Information) << int(QMessageBox::Ok)
                                << int(mb::IdOk);
        // DefButton2 with YesNo preselects the second button, No, yet clicking Yes still answers
        // IdYes: the preselection only decides what Enter picks.
        QTest::newRow("confirmation, No preselected")
            << unsigned(mb::YesNo | mb::IconQuestion | mb::DefButton2) << QList<int>{QMessageBox::Yes, QMessageBox::No}
            << int(QMessageBox::No) << int(QMessageBox::Question) << int(QMessageBox::Yes) << int(mb::IdYes);
        QTest::newRow("confirmation answered No")
            << unsigned(mb::YesNo | mb::IconQuestion | mb::DefButton2) << QList<int>{QMessageBox::Yes, QMessageBox::No}
            << int(QMessageBox::No) << int(QMessageBox::Question) << int(QMessageBox::No) << int(mb::IdNo);
        // With no DefButton flag the first button, Yes, is the one preselected.
        QTest::newRow("yes no cancel") << unsigned(mb::YesNoCancel | mb::IconWarning)
                                       << QList<int>{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}
                                       << int(QMessageBox::Yes) << int(QMessageBox::Warning)
                                       << int(QMessageBox::Cancel) << int(mb::IdCancel);
        // IconError is expected to appear as QMessageBox::Critical.
        QTest::newRow("error ok cancel") << unsigned(mb::OkCancel | mb::IconError | mb::DefButton2)
                                         << QList<int>{QMessageBox::Ok, QMessageBox::Cancel} << int(QMessageBox::Cancel)
                                         << int(QMessageBox::Critical) << int(QMessageBox::Ok) << int(mb::IdOk);
    }

    void botonesYRespuesta()
    {
        QFETCH(unsigned, opciones);
        QFETCH(QList<int>, botones);
        QFETCH(int, porOmision);
        QFETCH(int, icono);
        QFETCH(int, pulsar);
        QFETCH(int, respuesta);

        // The window is shown so the box has a visible owner; the lambda checks that the presenter
        // made it the box's parent.
        QWidget ventana;
        ventana.show();
        PresentadorMensajesDialogo presentador(&ventana);
        // revisado is set only once a QMessageBox was found, so the check after mostrar fails if
        // the lambda never saw one.
        bool revisado = false;
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(caja);
            revisado = true;
            QCOMPARE(caja->parentWidget(), &ventana);
            QCOMPARE(caja->windowTitle(), QStringLiteral("Aviso del sistema"));
            QCOMPARE(caja->text(), QStringLiteral("Texto"));
            QCOMPARE(int(caja->icon()), icono);
            QList<int> presentes;
            // Buttons are compared as sorted sets, because the order QMessageBox lays them out in
            // depends on the platform style.
            for (QAbstractButton* b : caja->buttons())
                presentes << int(caja->standardButton(b));
            std::sort(presentes.begin(), presentes.end());
            QList<int> esperados = botones;
            std::sort(esperados.begin(), esperados.end());
            QCOMPARE(presentes, esperados);
            QCOMPARE(caja->defaultButton(), caja->button(QMessageBox::StandardButton(porOmision)));
            // Clicking closes the box, which is what lets mostrar return its answer.
            caja->button(QMessageBox::StandardButton(pulsar))->click();
        });
        // The expected answer is an mb::Id value, not the QMessageBox button code.
        QCOMPARE(presentador.mostrar(QStringLiteral("Texto"), QStringLiteral("Aviso del sistema"), opciones), respuesta);
        QVERIFY(revisado);
    }

    void enterEligeElBotonPreseleccionado()
    {
        // No parent here; the box is still found as the active modal widget.
        PresentadorMensajesDialogo presentador;
        QTimer::singleShot(0, [] {
            QWidget* caja = QApplication::activeModalWidget();
            QVERIFY(caja);
            // Return triggers the preselected button, so with DefButton2 the answer must be IdNo.
            QTest::keyClick(caja, Qt::Key_Return);
        });
        QCOMPARE(presentador.mostrar(QStringLiteral("¿Borrar?"), QStringLiteral("Borrar"),
                                     mb::YesNo | mb::IconQuestion | mb::DefButton2),
                 int(mb::IdNo));
    }

    // A carriage return, alone or before a line feed, starts a new line.
    void retornoDeCarroSaltaDeLinea()
    {
        PresentadorMensajesDialogo presentador;
        QString mostrado;
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(caja);
            mostrado = caja->text();
            // The text is read before the click, while the box still exists.
            caja->button(QMessageBox::Ok)->click();
        });
        // Both the lone "\r" and the "\r\n" pair must each become a single "\n".
        presentador.mostrar(QStringLiteral("Bloqueo de datos\rlock conflict\r\nen la tabla"), kErrorDatos,
                            mb::Ok | mb::IconError);
        QCOMPARE(mostrado, QStringLiteral("Bloqueo de datos\nlock conflict\nen la tabla"));
    }
};

QTEST_MAIN(TestMensajeDialogo)
#include "test_mensaje_dialogo.moc"
