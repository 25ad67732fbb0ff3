// SMTP mode of EnviaCorreo: STARTTLS is required and the server's
// certificate must verify; a plain-text session is never used.
#include "printing/envio_smtp.h"

#include "printing/error_correo.h"
#include "printing/mensaje_correo.h"
#include "printing/registro_correo.h"

#include <QSslCertificate>
#include <QSslConfiguration>

#include <QElapsedTimer>

#include <vmime/net/timeoutHandler.hpp>
#include <vmime/utility/inputStreamStringAdapter.hpp>
#include <vmime/utility/outputStreamStringAdapter.hpp>
#include <vmime/security/cert/certificateException.hpp>
#include <vmime/security/cert/defaultCertificateVerifier.hpp>

namespace {
// A server that stops answering for this long ends the session.
constexpr qint64 kEsperaServidor = 30000;

// vmime polls isTimeOut while it waits on the server, and resetTimeOut restarts the clock on
// activity. handleTimeOut answers false, so an expired wait is not extended.
class EsperaServidor : public vmime::net::timeoutHandler {
public:
    EsperaServidor() { m_reloj.start(); }
    bool isTimeOut() override { return m_reloj.hasExpired(kEsperaServidor); }
    void resetTimeOut() override { m_reloj.restart(); }
    bool handleTimeOut() override { return false; }

private:
    QElapsedTimer m_reloj;
};

// Gives a new handler, with its own clock, each time the transport asks for one.
class FabricaEsperaServidor : public vmime::net::timeoutHandlerFactory {
public:
    vmime::shared_ptr<vmime::net::timeoutHandler> create() override { return vmime::make_shared<EsperaServidor>(); }
};

// Both texts are written to the log; kErrorEnvio also opens the text thrown to the user.
const QString kErrorEnvio = QStringLiteral("Error al enviar el mensaje.");
const QString kErrorConexion = QStringLiteral("Error al conectar con el servidor.");

// The system's trusted certificates plus the account's own CA file.
vmime::shared_ptr<vmime::security::cert::defaultCertificateVerifier> verificador(const QString& archivoCA)
{
    // Starts from the platform CA store as Qt reads it, so a server with a publicly issued
    // certificate verifies without a CA file.
    QList<QSslCertificate> confiables = QSslConfiguration::systemCaCertificates();
    if (!archivoCA.isEmpty()) {
        const QList<QSslCertificate> propios = QSslCertificate::fromPath(archivoCA);
        // A path that yields no certificate, whether missing or unparsable, fails the send before
        // any connection is made.
        if (propios.isEmpty())
            throw ErrorCorreo(QStringLiteral("No se pudo leer el certificado de \"") + archivoCA + QStringLiteral("\"."));
        confiables += propios;
    }
    std::vector<vmime::shared_ptr<vmime::security::cert::X509Certificate>> raices;
    for (const QSslCertificate& c : confiables) {
        const QByteArray der = c.toDer();
        // Each certificate is converted through DER into vmime's X.509 type; one that vmime cannot
        // import is skipped without error.
        if (auto x509 = vmime::security::cert::X509Certificate::import(
                reinterpret_cast<const vmime::byte_t*>(der.constData()), size_t(der.size())))
            raices.push_back(x509);
    }
    auto v = vmime::make_shared<vmime::security::cert::defaultCertificateVerifier>();
    v->setX509RootCAs(raices);
    return v;
}

int puerto(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // Surrounding blanks are accepted, so " 587 " gives 587. Non-digits, zero, negatives and
    // values above 65535 throw.
    if (!ok || n <= 0 || n > 65535)
        throw ErrorCorreo(QStringLiteral("\"") + texto + QStringLiteral("\" no es un número de puerto válido."));
    return n;
}

// A failure of the secure channel (no STARTTLS offered, a handshake or a
// certificate that fails) as opposed to a server that cannot be reached.
bool esDeSeguridad(const vmime::exception& e)
{
    // Walks the chain of nested exceptions through other(). A failed STARTTLS command, or any
    // message that mentions STARTTLS, also counts as a security failure.
    if (dynamic_cast<const vmime::exceptions::tls_exception*>(&e) ||
        dynamic_cast<const vmime::security::cert::certificateException*>(&e))
        return true;
    if (auto c = dynamic_cast<const vmime::exceptions::command_error*>(&e))
        return c->command() == "STARTTLS";
    return QString::fromStdString(e.what()).contains(QLatin1String("STARTTLS"), Qt::CaseInsensitive) ||
           (e.other() && esDeSeguridad(*e.other()));
}

bool esDeAutenticacion(const vmime::exception& e)
{
    // Any command starting with AUTH counts, such as "AUTH LOGIN", as do vmime's authentication
    // exceptions at any depth of the chain.
    if (auto c = dynamic_cast<const vmime::exceptions::command_error*>(&e); c && c->command().rfind("AUTH", 0) == 0)
        return true;
    return dynamic_cast<const vmime::exceptions::authentication_error*>(&e) ||
           dynamic_cast<const vmime::exceptions::authentication_exception*>(&e) ||
           (e.other() && esDeAutenticacion(*e.other()));
}

// The library's text and, when there is one, the server's answer.
QString detalle(const vmime::exception& e)
{
    QString texto = QString::fromStdString(e.what()).trimmed();
    // The server's reply is appended only for command errors that carry one.
    if (auto c = dynamic_cast<const vmime::exceptions::command_error*>(&e); c && !c->response().empty())
        texto += QLatin1Char(' ') + QString::fromStdString(c->response()).trimmed();
    return texto;
}
} // namespace

bool EnviaSmtp(const CuentaCorreo& cuenta, const DatosEnvio& datos)
{
    // The port and the attachment are checked before any network work, so bad settings throw
    // without opening a connection.
    const int numeroPuerto = puerto(cuenta.Puerto);
    VerificaAdjunto(datos.archivoPdf, true);
    const auto mensaje = ConstruyeMensaje(cuenta, datos, ModoDestinatarios::Para);

    auto sesion = vmime::net::session::create();
    const std::string p = "transport.smtp.";
    // Requesting and requiring TLS makes connect fail when the server offers no STARTTLS, instead
    // of going on in clear text.
    sesion->getProperties()[p + "connection.tls"] = true;
    sesion->getProperties()[p + "connection.tls.required"] = true;
    sesion->getProperties()[p + "options.need-authentication"] = true;
    // The trimmed sender address is the login name.
    sesion->getProperties()[p + "auth.username"] = cuenta.CorreoRem.trimmed().toStdString();
    sesion->getProperties()[p + "auth.password"] = cuenta.Password.toStdString();
    auto transporte = sesion->getTransport(vmime::utility::url("smtp", cuenta.Host.trimmed().toStdString(), numeroPuerto));
    // The verifier and the timeout factory must be in place before connect, which is where the
    // handshake and the login happen.
    transporte->setCertificateVerifier(verificador(cuenta.archivoCA));
    transporte->setTimeoutHandlerFactory(vmime::make_shared<FabricaEsperaServidor>());

    try {
        transporte->connect();
    } catch (const vmime::exception& e) {
        // A wrong password shows when the message goes, as on servers that
        // only ask for it then.
        if (esDeAutenticacion(e)) {
            RegistraCorreo(kErrorEnvio);
            throw ErrorCorreo(kErrorEnvio + QLatin1Char('\r') + detalle(e));
        }
        // Authentication is tested first, so a login failure is reported as a send error even if
        // its text also mentions STARTTLS. A security failure throws; any other connect failure
        // means the server could not be reached, and returns false.
        RegistraCorreo(kErrorConexion);
        if (esDeSeguridad(e))
            throw ErrorCorreo(QStringLiteral("No se pudo establecer una conexión segura (STARTTLS) con el servidor "
                                             "de correo; el mensaje no se envió.\r") +
                              detalle(e));
        return false;
    }
    try {
        // Sent as generated here: left to the transport, a server that offers
        // SMTPUTF8 gets raw 8-bit headers that lose the blanks between words.
        std::string crudo;
        vmime::utility::outputStreamStringAdapter salida(crudo);
        mensaje->generate(salida);
        vmime::utility::inputStreamStringAdapter entrada(crudo);
        const auto remitente = mensaje->getHeader()->From()->getValue<vmime::mailbox>();
        // The envelope recipients are taken from the To header only.
        const auto destinatarios = mensaje->getHeader()->To()->getValue<vmime::addressList>()->toMailboxList();
        // The size is passed so the transport streams exactly the generated bytes.
        transporte->send(*remitente, *destinatarios, entrada, crudo.size());
    } catch (const vmime::exception& e) {
        RegistraCorreo(kErrorEnvio);
        try {
            // A disconnect failure is ignored here so that the send error is the one the user
            // sees.
            transporte->disconnect();
        } catch (const vmime::exception&) {
        }
        throw ErrorCorreo(kErrorEnvio + QLatin1Char('\r') + detalle(e));
    }
    try {
        transporte->disconnect();
    } catch (const vmime::exception&) {
        // The message was already accepted, so a failed disconnect is only logged and true is
        // still returned.
        RegistraCorreo(QStringLiteral("Error al desconectar del servidor."));
    }
    return true;
}
