#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A serial line for tests: a pseudo-terminal pair made by socat. The system
// writes to display(); the test reads what arrived at the other end.
class ParPty {
public:
    ~ParPty()
    {
        m_lector.close();
        m_socat.terminate();
        m_socat.waitForFinished();
    }

    // Empty when the pair is up; otherwise why it is not.
    QString abre()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            return QStringLiteral("socat is needed for this test (Debian package socat)");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString lado1 = m_dir.filePath(QStringLiteral("display"));
        const QString lado2 = m_dir.filePath(QStringLiteral("cliente"));
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + lado1,
                                                QStringLiteral("pty,raw,echo=0,link=") + lado2});
        if (!m_socat.waitForStarted())
            return QStringLiteral("socat did not start");
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(lado1) && QFileInfo::exists(lado2); }, 10000))
            return QStringLiteral("socat made no pseudo-terminals");
        m_display = QFileInfo(lado1).canonicalFilePath();
        m_lector.setPortName(QFileInfo(lado2).canonicalFilePath());
        return m_lector.open(QIODevice::ReadOnly) ? QString() : m_lector.errorString();
    }

    // The port the system opens.
    const QString& display() const { return m_display; }
    // A path where no port exists.
    QString inexistente() const { return m_dir.filePath(QStringLiteral("no-existe")); }

    // Reads exactly n bytes from the far end (or what arrived before socat stopped sending).
    QByteArray lee(qsizetype n)
    {
        QByteArray datos;
        while (datos.size() < n && (m_lector.bytesAvailable() > 0 || m_lector.waitForReadyRead(3000)))
            datos += m_lector.read(n - datos.size());
        return datos;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    QString m_display;
    QSerialPort m_lector;
};
