// The pole display through a real serial line: a pseudo-terminal pair made
// by socat, our class on one end, the bytes read back on the other. Also the
// port that does not exist.
#include "shell/display_cliente.h"
#include "shell/display_pantalla.h"
#include "support/scripted_mensaje.h"

#include "support/par_pty.h"

#include <QtTest>

class TestDisplayPty : public QObject {
    Q_OBJECT

    ParPty m_pty;

    QByteArray lee(qsizetype n) { return m_pty.lee(n); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString error = m_pty.abre();
        if (!error.isEmpty())
            QFAIL(qPrintable(error));
    }

    void cadaEscrituraLimpiaYEscribe()
    {
        ScriptedMensaje mensajes;
        DisplayCliente display;
        QCOMPARE(display.puerto(), QStringLiteral("COM1"));
        QVERIFY(display.abre(m_pty.display()));
        QVERIFY(mensajes.mostrados.isEmpty());

        const QByteArray limpia = QByteArray(20, ' ') + '\r' + QByteArray(20, ' ');
        display.escribeSaludo();
        QCOMPARE(lee(82), limpia + "*** BIENVENIDOS *** \r***** BUEN DIA *****");
        display.escribeArticulo(QStringLiteral("DESARMADOR PLANO 1/4 PULGADA"), 2, Money::fromRaw(1500000));
        QCOMPARE(lee(82), limpia + "DESARMADOR PLANO 1/4\r2            $150.00");
        display.escribeTotal(QStringLiteral("1,234.50"), QStringLiteral("Sin factura"));
        QCOMPARE(lee(82), limpia + "Total       1,234.50\rSin factura         ");
        display.escribeCierre();
        QCOMPARE(lee(82), limpia + "*** Lo sentimos *** \r*** caja cerrada ***");

        // Closed: the greeting is skipped, so the next bytes on the line are
        // those written after opening again.
        display.cierra();
        QVERIFY(!display.abierto());
        display.escribeSaludo();
        QVERIFY(display.abre(m_pty.display()));
        display.escribeCierre();
        QCOMPARE(lee(82), limpia + "*** Lo sentimos *** \r*** caja cerrada ***");
    }

    void puertoInexistenteAvisaYSigue()
    {
        ScriptedMensaje mensajes;
        DisplayCliente display;
        QVERIFY(!display.abre(m_pty.inexistente()));
        QVERIFY(!display.abierto());
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados.at(0).titulo, QStringLiteral("Aviso del sistema"));
        QCOMPARE(mensajes.mostrados.at(0).texto,
                 QStringLiteral("Hubo un error al conectar la torreta display, tal vez no esta conectada, favor de "
                                "verificar."));
        display.escribeSaludo();
        display.escribeArticulo(QStringLiteral("X"), 1, Money());
        display.escribeTotal(QStringLiteral("0.00"), QString());
        display.escribeCierre();
        QCOMPARE(mensajes.mostrados.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDisplayPty)
#include "test_display_pty.moc"
