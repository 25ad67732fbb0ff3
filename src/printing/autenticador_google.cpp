/*
 * An OAuth 2.0 client built on one QOAuth2AuthorizationCodeFlow with its own network manager. The
 * constructor configures the flow from the account, adds PKCE and the login hint through its
 * parameter hook, and records the outcome in m_concedido and m_error from the flow's signals and
 * from failed token replies. autoriza and renueva clear that outcome, start the flow and block in
 * esperaTokens until it is set or time runs out. autoriza must set m_verificador before grant,
 * since the hook reads it, and points the flow at a local RespuestaLocal only while it waits.
 */
#include "printing/autenticador_google.h"

#include "printing/error_correo.h"
#include "printing/respuesta_local.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthOobReplyHandler>
#include <QRandomGenerator>
#include <QTimer>

namespace {
using Parametros = QMultiMap<QString, QVariant>;

// The text of a failed token request: the service's "error" and
// "error_description" when it sent them, else the network's.
QString errorDeRespuesta(QNetworkReply* r)
{
    // peek leaves the body unread for the flow, which handles the same reply.
    const QJsonObject o = QJsonDocument::fromJson(r->peek(r->bytesAvailable())).object();
    const QString error = o.value(QStringLiteral("error")).toString();
    const QString descripcion = o.value(QStringLiteral("error_description")).toString();
    if (error.isEmpty())
        return r->errorString();
    return descripcion.isEmpty() ? error : error + QStringLiteral(": ") + descripcion;
}
} // namespace

QString TextoAleatorioOAuth(int longitud)
{
    static const QString kAlfabeto =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
    QString texto;
    texto.reserve(longitud);
    for (int i = 0; i < longitud; ++i)
        texto += kAlfabeto.at(QRandomGenerator::system()->bounded(int(kAlfabeto.size())));
    return texto;
}

QString DesafioPkce(const QString& verificador)
{
    // The verifier holds only ASCII, so toLatin1 gives its exact bytes; the 32-byte digest makes
    // 43 characters.
    return QString::fromLatin1(QCryptographicHash::hash(verificador.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

AutenticadorGoogle::AutenticadorGoogle(const CuentaCorreo& cuenta)
    : m_cuenta(cuenta), m_flujo(std::make_unique<QOAuth2AuthorizationCodeFlow>()),
      m_red(std::make_unique<QNetworkAccessManager>()), m_respuestaRed(std::make_unique<QOAuthOobReplyHandler>())
{
    m_flujo->setNetworkAccessManager(m_red.get());
    m_flujo->setAuthorizationUrl(cuenta.urlAutorizacion);
    m_flujo->setAccessTokenUrl(cuenta.urlToken);
    m_flujo->setClientIdentifier(cuenta.clienteId);
    m_flujo->setClientIdentifierSharedKey(cuenta.clienteSecreto);
    m_flujo->setScope(kAlcanceGmail);
    m_flujo->setReplyHandler(m_respuestaRed.get());
    // PKCE and the login hint, which this version of the flow does not add.
    m_flujo->setModifyParametersFunction([this](QAbstractOAuth::Stage etapa, Parametros* p) {
        if (etapa == QAbstractOAuth::Stage::RequestingAuthorization) {
            p->replace(QStringLiteral("login_hint"), m_cuenta.CorreoRem.trimmed());
            p->replace(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
            p->replace(QStringLiteral("code_challenge"), DesafioPkce(m_verificador));
        } else if (etapa == QAbstractOAuth::Stage::RequestingAccessToken) {
            // The flow hands the code on percent-encoded; the form encodes it again.
            const QByteArray codigo = p->value(QStringLiteral("code")).toByteArray();
            p->replace(QStringLiteral("code"), QUrl::fromPercentEncoding(codigo));
            p->replace(QStringLiteral("code_verifier"), m_verificador);
        }
    });
    QObject::connect(m_flujo.get(), &QAbstractOAuth::granted, [this] { m_concedido = true; });
    QObject::connect(m_flujo.get(), &QAbstractOAuth2::error,
                     [this](const QString& error, const QString& descripcion, const QUrl&) {
                         m_error = descripcion.isEmpty() ? error : error + QStringLiteral(": ") + descripcion;
                     });
    // A token request that fails at the HTTP level reaches no signal of the flow.
    QObject::connect(m_red.get(), &QNetworkAccessManager::finished, [this](QNetworkReply* r) {
        // Compared without the query so the token endpoint is matched however its URL is written;
        // this catches failures of both the code exchange and the refresh.
        if (r->error() != QNetworkReply::NoError && r->url().adjusted(QUrl::RemoveQuery) == m_cuenta.urlToken.adjusted(QUrl::RemoveQuery))
            m_error = errorDeRespuesta(r);
    });
}

AutenticadorGoogle::~AutenticadorGoogle() = default;

void AutenticadorGoogle::setTokens(const TokensGoogle& tokens)
{
    m_flujo->setToken(tokens.acceso);
    m_flujo->setRefreshToken(tokens.refresco);
}

TokensGoogle AutenticadorGoogle::tokens() const
{
    return {m_flujo->token(), m_flujo->refreshToken(), m_flujo->expirationAt()};
}

bool AutenticadorGoogle::esperaTokens(int milisegundos)
{
    QEventLoop ciclo;
    QTimer revision;
    // Polls the outcome every 50 ms instead of waiting on signals, while the single shot ends the
    // loop at the deadline; 60000 ms means at most about 1200 checks.
    QObject::connect(&revision, &QTimer::timeout, &ciclo, [&] {
        if (m_concedido || !m_error.isEmpty())
            ciclo.quit();
    });
    QTimer::singleShot(milisegundos, &ciclo, &QEventLoop::quit);
    revision.start(50);
    ciclo.exec();
    // True as soon as either outcome is set, so false means only that time ran out.
    return m_concedido || !m_error.isEmpty();
}

void AutenticadorGoogle::autoriza(const NavegadorAutorizacion& navegador)
{
    if (m_cuenta.clienteId.isEmpty() || m_cuenta.clienteSecreto.isEmpty())
        throw ErrorCorreo(QStringLiteral("Falta configurar el identificador y el secreto del cliente de Google."));
    const QString estado = TextoAleatorioOAuth(10);
    // 60 characters is within PKCE's 43 to 128.
    m_verificador = TextoAleatorioOAuth(60);
    RespuestaLocal respuesta(estado);
    if (!respuesta.escuchando())
        throw ErrorCorreo(QStringLiteral("No se pudo abrir un puerto local para recibir la autorización de Google."));
    // Tokens are emptied so that after a failure tokens() returns no old token.
    m_flujo->setToken(QString());
    m_flujo->setRefreshToken(QString());
    m_flujo->setState(estado);
    m_flujo->setReplyHandler(&respuesta);
    const auto abre = navegador.abre ? navegador.abre : [](const QUrl& url) { QDesktopServices::openUrl(url); };
    const auto conexion = QObject::connect(m_flujo.get(), &QAbstractOAuth::authorizeWithBrowser, abre);
    // Cleared before grant so an outcome left from an earlier call cannot end this wait at once.
    m_concedido = false;
    m_error.clear();
    m_flujo->grant();
    const bool termino = esperaTokens(navegador.esperaSegundos * 1000);
    // Undone before any throw: respuesta is a local, so the flow must be back on m_respuestaRed
    // before respuesta is destroyed.
    QObject::disconnect(conexion);
    respuesta.cierra();
    m_flujo->setReplyHandler(m_respuestaRed.get());
    m_verificador.clear();
    if (!termino)
        throw ErrorCorreo(QStringLiteral("No se recibió la autorización de Google en %1 segundos; vuelva a intentarlo.")
                              .arg(navegador.esperaSegundos));
    if (!m_concedido)
        throw ErrorCorreo(QStringLiteral("Google: ") + m_error);
}

void AutenticadorGoogle::renueva()
{
    // Fixed 60-second wait; the same m_concedido and m_error as in autoriza report the result.
    if (m_flujo->refreshToken().isEmpty())
        throw ErrorCorreo(QStringLiteral("Google: no hay un token de refresco; autorice la cuenta con el botón "
                                         "\"Google\" de la configuración."));
    m_concedido = false;
    m_error.clear();
    m_flujo->refreshAccessToken();
    if (!esperaTokens(60000))
        throw ErrorCorreo(QStringLiteral("Google: el servicio de autorización no respondió."));
    if (!m_concedido)
        throw ErrorCorreo(QStringLiteral("Google: ") + m_error);
}
