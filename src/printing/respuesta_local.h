#pragma once

#include <QOAuthOobReplyHandler>
#include <QTcpServer>

// The loopback end of the browser authorisation: listens on 127.0.0.1 only,
// at a port the system picks, and takes one redirect, the one that carries
// the expected state; any other request is dropped unanswered. The browser
// gets a short page saying whether access was granted.
class RespuestaLocal : public QOAuthOobReplyHandler {
    Q_OBJECT

public:
    RespuestaLocal(const QString& estado, QObject* padre = nullptr);

    bool escuchando() const { return m_servidor.isListening(); }
    QString callback() const override;
    void cierra();

private:
    void atiende(QTcpSocket* socket);

    QTcpServer m_servidor;
    QString m_estado;
    quint16 m_puerto = 0;
};
