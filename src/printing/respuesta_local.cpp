/*
 * Serves the single loopback redirect of a browser authorisation. The constructor starts the
 * listener, atiende checks each socket's request against the expected state, and the first
 * accepted request closes the listener and hands its query values to the OAuth flow.
 */
#include "printing/respuesta_local.h"

#include <QTcpSocket>
#include <QUrlQuery>

namespace {
// A request head that grows past this many bytes without ending is aborted.
constexpr qint64 kMaximoPeticion = 8192;

QByteArray pagina(bool concedido)
{
    const QByteArray texto = concedido ? QByteArrayLiteral("Autorización recibida. Puede cerrar esta ventana y volver a "
                                                           "Quilvas.")
                                       : QByteArrayLiteral("La cuenta no autorizó el envío de correo. Puede cerrar "
                                                           "esta ventana.");
    const QByteArray html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quilvas</title></head><body><p>" +
                            texto + "</p></body></html>";
    // A complete response with Content-Length and Connection: close, so the browser shows the page
    // without waiting for more.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n" + html;
}
} // namespace

RespuestaLocal::RespuestaLocal(const QString& estado, QObject* padre) : QOAuthOobReplyHandler(padre), m_estado(estado)
{
    connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
            // Each socket frees itself once disconnected, whether it was answered or aborted.
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { atiende(s); });
        }
    });
    // Port 0 lets the system choose; if listening fails, m_puerto stays 0.
    if (m_servidor.listen(QHostAddress::LocalHost, 0))
        m_puerto = m_servidor.serverPort();
}

QString RespuestaLocal::callback() const
{
    // The port stays part of the address after the listener closes: the
    // token request repeats it.
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_puerto);
}

void RespuestaLocal::cierra()
{
    m_servidor.close();
}

void RespuestaLocal::atiende(QTcpSocket* s)
{
    // Only the request line matters; wait for the end of the headers.
    const QByteArray leido = s->peek(kMaximoPeticion + 1);
    if (!leido.contains("\r\n\r\n")) {
        if (leido.size() > kMaximoPeticion)
            s->abort();
        return;
    }
    s->readAll();
    const QList<QByteArray> linea = leido.left(leido.indexOf("\r\n")).split(' ');
    // A request line such as "GET /?code=...&state=... HTTP/1.1"; anything that does not split
    // into three parts gives an empty URL and is dropped below.
    const QUrl url = linea.size() == 3 ? QUrl::fromEncoded(linea[1]) : QUrl();
    const QUrlQuery consulta(url);
    if (linea.value(0) != "GET" || url.path() != QLatin1String("/") ||
        consulta.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_estado) {
        s->abort();
        return;
    }
    QVariantMap valores;
    for (const auto& [nombre, valor] : consulta.queryItems(QUrl::FullyDecoded))
        valores.insert(nombre, valor);
    s->write(pagina(valores.contains(QStringLiteral("code"))));
    s->disconnectFromHost();
    // One redirect is all the flow takes.
    cierra();
    Q_EMIT callbackReceived(valores);
}
