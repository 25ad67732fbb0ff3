#pragma once

// The SMTP peers of the e-mail tests, all on 127.0.0.1: a certificate made
// with openssl and the server of scripts/servidor_correo.py (aiosmtpd),
// started and stopped by the test.
#include "correo/registro_prueba.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// A self-signed certificate for 127.0.0.1.
struct CertificadoPrueba {
    QString cert;
    QString llave;

    bool crea(const QString& carpeta)
    {
        cert = carpeta + QStringLiteral("/cert.pem");
        llave = carpeta + QStringLiteral("/llave.pem");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), llave, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    }
};

// The SMTP server; it keeps each message it accepts as N.eml and N.json.
class ServidorSmtp {
public:
    // argumentos: --cert/--llave, --usuario/--clave, --rechaza of the script.
    bool inicia(const QString& carpeta, const QStringList& argumentos)
    {
        m_carpeta = carpeta;
        m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proceso.start(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral(QUILVAS_SCRIPTS_DIR "/servidor_correo.py"), QStringLiteral("--puerto"),
                                    QStringLiteral("0"), QStringLiteral("--carpeta"), carpeta} +
                            argumentos);
        QDeadlineTimer plazo(30000);
        while (!plazo.hasExpired()) {
            if (m_proceso.canReadLine()) {
                const QByteArray linea = m_proceso.readLine().trimmed();
                if (linea.startsWith("PUERTO "))
                    return (puerto = linea.mid(7).toInt()) > 0;
            } else if (!m_proceso.waitForReadyRead(500) && m_proceso.state() == QProcess::NotRunning) {
                return false;
            }
        }
        return false;
    }

    ~ServidorSmtp()
    {
        if (m_proceso.state() != QProcess::NotRunning) {
            m_proceso.terminate();
            if (!m_proceso.waitForFinished(5000))
                m_proceso.kill();
            m_proceso.waitForFinished(5000);
        }
    }

    QStringList recibidos() const
    {
        return QDir(m_carpeta).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    }

    int puerto = 0;

private:
    QProcess m_proceso;
    QString m_carpeta;
};

// A port where nobody listens.
inline int puertoSinServidor()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}
