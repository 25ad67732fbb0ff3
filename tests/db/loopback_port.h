#pragma once

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A TCP port on 127.0.0.1 for connections that must fail: closed (nothing
// listens; a connection is refused at once) or silent (the kernel accepts
// connections that nobody ever reads or answers). Closed on destruction.
class LoopbackPort {
public:
    enum Kind { Closed, Silent };

    explicit LoopbackPort(Kind kind)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(m_socket, 8) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            qFatal("cannot open a port on 127.0.0.1");
        m_port = ntohs(address.sin_port);
        if (kind == Closed)
            close();
    }
    ~LoopbackPort() { close(); }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    quint16 port() const { return m_port; }

private:
    void close()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }

    int m_socket = -1;
    quint16 m_port = 0;
};
