#pragma once

// A stand-in for Google's token endpoint and Gmail's upload address, on
// 127.0.0.1: it records every request and answers with the JSON the test
// chose.
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

struct PeticionRecibida {
    QByteArray metodo;
    QUrl url; // path and query
    QHash<QByteArray, QByteArray> cabeceras; // names in lower case
    QByteArray cuerpo;

    QUrlQuery formulario() const
    {
        return QUrlQuery(QString::fromUtf8(QByteArray(cuerpo).replace('+', ' ')));
    }
};

struct RespuestaFalsa {
    int estado = 200;
    QJsonObject json;
};

class GoogleFalso : public QObject {
public:
    static constexpr const char* kRutaToken = "/token";
    static constexpr const char* kRutaEnvio = "/upload/gmail/v1/users/%s/messages/send";

    GoogleFalso()
    {
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { lee(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        m_servidor.listen(QHostAddress::LocalHost, 0);
        token.json = QJsonObject{{QStringLiteral("access_token"), QStringLiteral("acceso-nuevo")},
                                 {QStringLiteral("expires_in"), 3599},
                                 {QStringLiteral("token_type"), QStringLiteral("Bearer")}};
        envio.json = QJsonObject{{QStringLiteral("id"), QStringLiteral("18c0ffee")}};
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor.serverPort()); }
    QUrl urlToken() const { return QUrl(base() + QLatin1String(kRutaToken)); }
    QString urlEnvio() const { return base() + QLatin1String(kRutaEnvio); }

    RespuestaFalsa token;
    RespuestaFalsa envio;
    QList<PeticionRecibida> peticiones;

private:
    void lee(QTcpSocket* s)
    {
        QByteArray& b = m_buffers[s];
        b += s->readAll();
        const qsizetype fin = b.indexOf("\r\n\r\n");
        if (fin < 0)
            return;
        PeticionRecibida p;
        const QList<QByteArray> lineas = b.left(fin).split('\n');
        const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
        p.metodo = primera.value(0);
        p.url = QUrl::fromEncoded(primera.value(1));
        for (qsizetype i = 1; i < lineas.size(); ++i) {
            const qsizetype dos = lineas[i].indexOf(':');
            if (dos > 0)
                p.cabeceras.insert(lineas[i].left(dos).trimmed().toLower(), lineas[i].mid(dos + 1).trimmed());
        }
        const int largo = p.cabeceras.value("content-length").toInt();
        if (b.size() < fin + 4 + largo)
            return;
        p.cuerpo = b.mid(fin + 4, largo);
        m_buffers.remove(s);
        peticiones << p;
        const RespuestaFalsa& r = p.url.path() == QLatin1String(kRutaToken) ? token : envio;
        const QByteArray json = QJsonDocument(r.json).toJson(QJsonDocument::Compact);
        s->write("HTTP/1.1 " + QByteArray::number(r.estado) + (r.estado == 200 ? " OK" : " Error") +
                 "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                 QByteArray::number(json.size()) + "\r\nConnection: close\r\n\r\n" + json);
        s->disconnectFromHost();
    }

    QTcpServer m_servidor;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
