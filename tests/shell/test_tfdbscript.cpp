// The update window on a company database without the system's schema: the
// log keeps its newest line in view, also when the user had scrolled up to
// read an earlier run, and "Cerrar" closes the window.
#include "shell/tfdbscript.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

class TestTfDBScript : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bitacoraAlFinalYCerrar()
    {
        ScriptedMensaje mensajes;
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        TfDBScript ventana(demo.sesion());
        ventana.resize(500, 180); // a log longer than the window
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QScrollBar* barra = ventana.Log->verticalScrollBar();

        ventana.bActualizar->click();
        barra->setValue(0); // reading the first run
        ventana.bActualizar->click();
        QVERIFY(mensajes.mostrados.isEmpty());
        QVERIFY2(ventana.Log->toPlainText().endsWith(QStringLiteral("* Terminado *")), qPrintable(ventana.Log->toPlainText()));
        QVERIFY(barra->maximum() > 0);
        QCOMPARE(barra->value(), barra->maximum());

        QCOMPARE(ventana.bCerrar->text(), QStringLiteral("Cerrar"));
        ventana.bCerrar->click();
        QVERIFY(!ventana.isVisible());
    }
};

QTEST_MAIN(TestTfDBScript)
#include "test_tfdbscript.moc"
