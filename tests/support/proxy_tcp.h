#pragma once

#include <QtGlobal>

#include <memory>

class QThread;

// A TCP proxy on 127.0.0.1 in front of a local server (the Firebird server
// on 3050 by default), on a thread of its own, for tests of what a client
// does when the network fails: every connection can be cut now, or right
// after the client's next n pieces of data reached the server (a request
// that gets there and whose answer never comes back), and new connections
// can be refused, as a server that is down.
class ProxyTcp {
public:
    explicit ProxyTcp(quint16 destino = 3050);
    ~ProxyTcp();
    ProxyTcp(const ProxyTcp&) = delete;
    ProxyTcp& operator=(const ProxyTcp&) = delete;

    quint16 puerto() const { return m_puerto; }
    // Cuts every open connection.
    void corta();
    // The n-th piece of data the client sends from now on is passed to the
    // server, then every connection is cut before anything comes back.
    // 0 disarms.
    void cortaTras(int piezas);
    // New connections are closed as soon as they are made.
    void rechaza(bool rechazar);
    // Whether an armed cut happened.
    bool cortado() const;

    class Trabajo;

private:
    std::unique_ptr<QThread> m_hilo;
    Trabajo* m_trabajo = nullptr;
    quint16 m_puerto = 0;
};
