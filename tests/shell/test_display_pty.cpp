// The pole display through a real serial line: a pseudo-terminal pair made
// by socat, our class on one end, the bytes read back on the other. Also the
// port that does not exist.
#include "shell/display_cliente.h"
#include "shell/display_pantalla.h"
#include "support/scripted_mensaje.h"

#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestDisplayPty : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_socat;
    QString m_lado1;
    QString m_lado2;
    QSerialPort m_lector;

    // Reads exactly n bytes from the far end (or what arrived before socat stopped sending).
    QByteArray lee(qsizetype n)
    {
        QByteArray datos;
        while (datos.size() < n && (m_lector.bytesAvailable() > 0 || m_lector.waitForReadyRead(3000)))
            datos += m_lector.read(n - datos.size());
        return datos;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            QFAIL("socat is needed for this test (Debian package socat)");
        QVERIFY(m_dir.isValid());
        m_lado1 = m_dir.filePath(QStringLiteral("display"));
        m_lado2 = m_dir.filePath(QStringLiteral("cliente"));
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + m_lado1,
                                                QStringLiteral("pty,raw,echo=0,link=") + m_lado2});
        QVERIFY(m_socat.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_lado1) && QFileInfo::exists(m_lado2), 10000);
        m_lector.setPortName(QFileInfo(m_lado2).canonicalFilePath());
        QVERIFY2(m_lector.open(QIODevice::ReadOnly), qPrintable(m_lector.errorString()));
    }

    void cleanupTestCase()
    {
        m_lector.close();
        m_socat.terminate();
        m_socat.waitForFinished();
    }

    void cadaEscrituraLimpiaYEscribe()
    {
        ScriptedMensaje mensajes;
        DisplayCliente display;
        QCOMPARE(display.puerto(), QStringLiteral("COM1"));
        QVERIFY(display.abre(QFileInfo(m_lado1).canonicalFilePath()));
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
        QVERIFY(display.abre(QFileInfo(m_lado1).canonicalFilePath()));
        display.escribeCierre();
        QCOMPARE(lee(82), limpia + "*** Lo sentimos *** \r*** caja cerrada ***");
    }

    void puertoInexistenteAvisaYSigue()
    {
        ScriptedMensaje mensajes;
        DisplayCliente display;
        QVERIFY(!display.abre(m_dir.filePath(QStringLiteral("no-existe"))));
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
