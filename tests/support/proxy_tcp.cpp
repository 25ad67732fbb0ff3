/*
 * A TCP proxy whose sockets all live on one worker thread, Trabajo, which ProxyTcp reaches through
 * blocking queued calls, while the cut counter and the two flags are atomics that the test thread
 * writes directly. Each accepted client gets a paired outgoing socket to the destination port.
 * Client data waits until that socket is connected, server data goes straight back, and a
 * disconnect on either side closes the other. Trabajo is deleted by deleteLater when the thread
 * finishes, so the destructor cuts the connections before quitting the thread.
 */
#include "support/proxy_tcp.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>

// Lives on the proxy's thread: the listening socket and every pair of
// client and server sockets.
class ProxyTcp::Trabajo : public QObject {
public:
    explicit Trabajo(quint16 destino)
        : m_destino(destino)
    {
    }

    quint16 escucha()
    {
        // Parented to Trabajo and made inside escucha, which runs on the proxy thread, so the
        // listening socket belongs to that thread.
        m_servidor = new QTcpServer(this);
        connect(m_servidor, &QTcpServer::newConnection, this, [this] { acepta(); });
        // Port 0 lets the system pick a free port; serverPort then reports it, and the constructor
        // stores it for puerto().
        if (!m_servidor->listen(QHostAddress::LocalHost, 0))
            qFatal("the proxy cannot listen on 127.0.0.1");
        return m_servidor->serverPort();
    }

    void corta()
    {
        // The list is copied and emptied before any abort, so m_pares is already clear whatever
        // those aborts trigger; the QPointers skip sockets already deleted.
        const QList<Par> pares = m_pares;
        m_pares.clear();
        for (const Par& p : pares) {
            if (p.cliente)
                p.cliente->abort();
            if (p.servidor)
                p.servidor->abort();
        }
    }

    // Countdown of client pieces until the armed cut; 0 means no cut is armed. These three are
    // written on the test thread and read on the proxy thread.
    std::atomic<int> piezasParaCortar{0};
    std::atomic<bool> rechazar{false};
    std::atomic<bool> cortado{false};

private:
    struct Par {
        QPointer<QTcpSocket> cliente;
        QPointer<QTcpSocket> servidor;
    };

    void acepta()
    {
        while (QTcpSocket* cliente = m_servidor->nextPendingConnection()) {
            if (rechazar) {
                cliente->abort();
                cliente->deleteLater();
                continue;
            }
            // Both sockets are reparented to Trabajo, so they are deleted with it when the thread
            // finishes.
            auto* servidor = new QTcpSocket(this);
            cliente->setParent(this);
            m_pares.append(Par{cliente, servidor});
            connect(cliente, &QTcpSocket::readyRead, this, [this, cliente, servidor] { delCliente(cliente, servidor); });
            // Both the client's readyRead and the outgoing socket's connected call delCliente, so
            // data sent before the server side connected is forwarded as soon as it does.
            connect(servidor, &QTcpSocket::connected, this, [this, cliente, servidor] { delCliente(cliente, servidor); });
            connect(servidor, &QTcpSocket::readyRead, this, [cliente, servidor] { cliente->write(servidor->readAll()); });
            connect(cliente, &QTcpSocket::disconnected, servidor, &QTcpSocket::disconnectFromHost);
            connect(servidor, &QTcpSocket::disconnected, cliente, &QTcpSocket::disconnectFromHost);
            servidor->connectToHost(QHostAddress::LocalHost, m_destino);
        }
    }

    // What the client sent goes on once the server is there; an armed cut
    // happens when its piece has reached the server.
    void delCliente(QTcpSocket* cliente, QTcpSocket* servidor)
    {
        if (servidor->state() != QAbstractSocket::ConnectedState || cliente->bytesAvailable() == 0)
            return;
        servidor->write(cliente->readAll());
        // With cortaTras(2) the first piece takes the count to 1 and is only forwarded; the second
        // takes it to 0 and cuts. At 0 the left test fails first, so the count never goes
        // negative.
        if (piezasParaCortar > 0 && --piezasParaCortar == 0) {
            // Blocks the proxy thread up to 2 s so the last piece really leaves before abort
            // discards unsent data.
            servidor->waitForBytesWritten(2000);
            cortado = true;
            corta();
        }
    }

    quint16 m_destino;
    QTcpServer* m_servidor = nullptr;
    QList<Par> m_pares;
};

ProxyTcp::ProxyTcp(quint16 destino)
    : m_hilo(std::make_unique<QThread>())
    , m_trabajo(new Trabajo(destino))
{
    m_trabajo->moveToThread(m_hilo.get());
    QObject::connect(m_hilo.get(), &QThread::finished, m_trabajo, &QObject::deleteLater);
    m_hilo->start();
    // The constructor waits until escucha has run on the proxy thread, so puerto() is valid once
    // it returns.
    QMetaObject::invokeMethod(m_trabajo, [this] { m_puerto = m_trabajo->escucha(); }, Qt::BlockingQueuedConnection);
}

ProxyTcp::~ProxyTcp()
{
    // Connections are cut on the proxy thread before it is stopped, since Trabajo and its sockets
    // are deleted only as the thread finishes.
    QMetaObject::invokeMethod(m_trabajo, [this] { m_trabajo->corta(); }, Qt::BlockingQueuedConnection);
    m_hilo->quit();
    m_hilo->wait();
}

void ProxyTcp::corta()
{
    QMetaObject::invokeMethod(m_trabajo, [this] { m_trabajo->corta(); }, Qt::BlockingQueuedConnection);
}

void ProxyTcp::cortaTras(int piezas)
{
    // cortado is cleared before arming, so cortado() reports only a cut caused by this arming.
    m_trabajo->cortado = false;
    m_trabajo->piezasParaCortar = piezas;
}

void ProxyTcp::rechaza(bool rechazar)
{
    m_trabajo->rechazar = rechazar;
}

bool ProxyTcp::cortado() const
{
    return m_trabajo->cortado;
}
