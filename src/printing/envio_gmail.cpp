/*
 * Sends a DatosEnvio through the Gmail API. The attachment is checked, and the MIME message is
 * built with every recipient hidden but one, then serialised. A new access token is obtained, and
 * the bytes are posted as message/rfc822 to the account's upload URL. The call blocks in a local
 * event loop until the reply finishes or the transfer timeout fires. An error object in the JSON
 * reply is reported ahead of any network error.
 */
#include "printing/envio_gmail.h"

#include "printing/error_correo.h"
#include "printing/mensaje_correo.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QUrlQuery>

#include <vmime/utility/outputStreamAdapter.hpp>

#include <sstream>

namespace {
// Transfer timeout in milliseconds: 60 seconds with no data aborts the post.
constexpr int kEsperaEnvio = 60000;

// Generates the whole RFC 822 text into a std::string through vmime's adapter, then copies it into
// a QByteArray.
QByteArray enMemoria(const vmime::message& mensaje)
{
    std::ostringstream salida;
    vmime::utility::outputStreamAdapter adaptador(salida);
    mensaje.generate(adaptador);
    return QByteArray::fromStdString(salida.str());
}

// With hidden recipients the message goes through a file of its own, made
// private and removed as soon as it has been read back.
QByteArray serializa(const vmime::message& mensaje, bool ocultos)
{
    const QByteArray texto = enMemoria(mensaje);
    if (!ocultos)
        return texto;
    QTemporaryFile archivo(QDir::tempPath() + QStringLiteral("/quilvas-XXXXXX.eml"));
    // Any failed open, write, flush or rewind throws. seek(0) is what lets readAll return the
    // bytes just written. The file is removed when archivo leaves scope.
    if (!archivo.open() || archivo.write(texto) != texto.size() || !archivo.flush() || !archivo.seek(0))
        throw ErrorCorreo(QStringLiteral("No se pudo preparar el mensaje: ") + archivo.errorString());
    return archivo.readAll();
}

QUrl direccionEnvio(const CuentaCorreo& cuenta, const QString& remitente)
{
    QString texto = cuenta.urlEnvio;
    texto.replace(QStringLiteral("%s"), QString::fromLatin1(QUrl::toPercentEncoding(remitente)));
    QUrl url(texto);
    QUrlQuery consulta(url);
    consulta.addQueryItem(QStringLiteral("uploadType"), QStringLiteral("media"));
    url.setQuery(consulta);
    return url;
}
} // namespace

bool EnviaGmail(const CuentaCorreo& cuenta, const DatosEnvio& datos, const NavegadorAutorizacion& navegador)
{
    VerificaAdjunto(datos.archivoPdf, false);
    const auto mensaje = ConstruyeMensaje(cuenta, datos, ModoDestinatarios::OcultosSalvoUno);
    // Hidden-recipient mode is taken from whether ConstruyeMensaje actually put a BCC field in the
    // header.
    const bool ocultos = !mensaje->getHeader()->findAllFields(vmime::fields::BCC).empty();
    const QByteArray cuerpo = serializa(*mensaje, ocultos);

    // The stored access token is never trusted: a new one is asked for each send.
    AutenticadorGoogle autenticador(cuenta);
    autenticador.setTokens({cuenta.Password, cuenta.TokenRefresco, QDateTime::currentDateTime()});
    // An empty stored access token means no authorisation yet, so the browser flow runs; otherwise
    // the refresh token gets a new one.
    if (cuenta.Password.isEmpty())
        autenticador.autoriza(navegador);
    else
        autenticador.renueva();

    QNetworkAccessManager red;
    // Only the first of the sender's addresses goes into the URL.
    QNetworkRequest peticion(direccionEnvio(cuenta, DireccionesEnvio(cuenta.CorreoRem).constFirst()));
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("message/rfc822"));
    peticion.setRawHeader("Authorization", "Bearer " + autenticador.tokens().acceso.toUtf8());
    peticion.setTransferTimeout(kEsperaEnvio);
    QNetworkReply* respuesta = red.post(peticion, cuerpo);
    QEventLoop ciclo;
    QObject::connect(respuesta, &QNetworkReply::finished, &ciclo, &QEventLoop::quit);
    // Blocks here while still dispatching events, until finished quits the loop.
    ciclo.exec();
    // deleteLater only queues the deletion, so the reply can still be read below.
    respuesta->deleteLater();

    const QJsonDocument json = QJsonDocument::fromJson(respuesta->readAll());
    // Checked before the transport error so that the API's own message, not the generic HTTP text,
    // reaches the user. An error object without a message gets the fixed generic text.
    if (json.isObject() && json.object().contains(QStringLiteral("error"))) {
        const QJsonValue error = json.object().value(QStringLiteral("error"));
        const QString texto = error.toObject().value(QStringLiteral("message")).toString();
        throw ErrorCorreo(QStringLiteral("Google: ") +
                          (texto.isEmpty() ? QStringLiteral("Error sending Email (generic).") : texto));
    }
    if (respuesta->error() != QNetworkReply::NoError)
        throw ErrorCorreo(QStringLiteral("Google: ") + respuesta->errorString());
    return true;
}
