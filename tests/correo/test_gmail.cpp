// Gmail mode and the browser authorisation against a local stand-in of
// Google's token endpoint and Gmail's upload address (127.0.0.1).
#include "correo/google_falso.h"
#include "correo/registro_prueba.h"
#include "printing/autoriza_gmail.h"
#include "printing/envia_correo.h"
#include "printing/error_correo.h"
#include "support/scripted_mensaje.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <vmime/vmime.hpp>

namespace {
// Sender of every test account: it becomes the From address, the login_hint of the authorisation
// page and a segment of the Gmail upload path.
const QString kCuenta = QStringLiteral("ventas@ferreteria.example");

// Follows the redirect the way a browser would, once the authorisation is waiting.
struct NavegadorPrueba {
    // Issues the plain GET requests a browser would make to the authoriser's loopback listener.
    QNetworkAccessManager red;
    QUrl pagina; // the authorisation address the system opened
    // One entry per finished request, in completion order, holding its network error and body;
    // tests wait on its size with QTRY_COMPARE because replies arrive asynchronously.
    QList<QPair<QNetworkReply::NetworkError, QByteArray>> respuestas;

    // Starts the request and returns at once; the entry only appears once the event loop runs,
    // either inside the authoriser's wait or inside a QTRY macro.
    void visita(const QUrl& url)
    {
        QNetworkReply* r = red.get(QNetworkRequest(url));
        // Using the reply as context drops the connection if the reply is destroyed first.
        QObject::connect(r, &QNetworkReply::finished, r, [this, r] {
            respuestas.append({r->error(), r->readAll()});
            // deleteLater rather than delete, because the reply is still emitting finished when
            // this runs.
            r->deleteLater();
        });
    }
};

QUrl redireccion(const QUrl& pagina, const QString& estado, const QString& codigo)
{
    const QUrlQuery q(pagina);
    QUrl url(q.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    QUrlQuery r;
    r.addQueryItem(QStringLiteral("state"), estado);
    // The code is percent-encoded here so that its '/', space and accented characters arrive
    // intact; autorizacionEnElNavegador compares the fully decoded value at the token endpoint
    // with the original text.
    r.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(codigo)));
    url.setQuery(r);
    return url;
}
} // namespace

class TestGmail : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_pdf;

    // Gmail-mode account whose token and upload addresses point at the local GoogleFalso. It holds
    // a stale access password and a saved refresh token, so each send has to exchange the refresh
    // token first.
    CuentaCorreo cuenta(const GoogleFalso& g) const
    {
        CuentaCorreo c;
        c.google = true;
        c.CorreoRem = kCuenta;
        c.Password = QStringLiteral("acceso-viejo");
        c.TokenRefresco = QStringLiteral("refresco-guardado");
        c.urlAutorizacion = QUrl(QStringLiteral("http://127.0.0.1:9/auth")); // never fetched: the browser is the test
        c.urlToken = g.urlToken();
        c.urlEnvio = g.urlEnvio();
        c.clienteId = QStringLiteral("123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.example");
        // fallas checks that neither this secret nor the refresh token appears in any error text.
        c.clienteSecreto = QStringLiteral("SECRETO-de-prueba-1234567890abcdef");
        return c;
    }

    // Send data built around the PDF written in initTestCase; direcciones is the raw recipient
    // text, with several addresses separated by "; ".
    DatosEnvio datos(const QString& direcciones) const
    {
        return {QStringLiteral("Orden de venta"), m_pdf, QStringLiteral("B77"), direcciones,
                QStringLiteral("Orden de venta B77")};
    }

    // Lists the quilvas-*.eml files in the system temp folder; destinatarios compares the list
    // before and after a send to prove no message file is left behind.
    static QStringList temporalesEml()
    {
        return QDir::temp().entryList({QStringLiteral("quilvas-*.eml")}, QDir::Files);
    }

private Q_SLOTS:
    // Test mode keeps QStandardPaths away from the user's real folders; the PDF holds only a
    // header line, which is enough to be sent as the single attachment.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_pdf = m_dir.filePath(QStringLiteral("Orden de venta B77.pdf"));
        QFile f(m_pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n% documento de prueba\n");
    }

    // Clears the log before every test so that lineasRegistro shows only the current test's lines.
    void init() { borraRegistro(); }

    // A single address goes in To; two or more go only in Bcc and To is left out entirely.
    void destinatarios_data()
    {
        QTest::addColumn<QString>("direcciones");
        QTest::addColumn<QStringList>("para");
        QTest::addColumn<QStringList>("ocultos");
        QTest::newRow("una va en To") << "compras@cliente.example" << QStringList{"compras@cliente.example"} << QStringList{};
        QTest::newRow("varias van en Bcc") << "compras@cliente.example; pagos@cliente.example" << QStringList{}
                                           << QStringList{"compras@cliente.example", "pagos@cliente.example"};
    }

    void destinatarios()
    {
        QFETCH(QString, direcciones);
        QFETCH(QStringList, para);
        QFETCH(QStringList, ocultos);
        GoogleFalso google;
        const QStringList antes = temporalesEml();
        QVERIFY(EnviaCorreo(cuenta(google), datos(direcciones)));
        QCOMPARE(temporalesEml(), antes);

        // The refresh token is exchanged first, then the message goes with the new access token.
        QCOMPARE(google.peticiones.size(), 2);
        const PeticionRecibida& t = google.peticiones[0];
        QCOMPARE(t.url.path(), QStringLiteral("/token"));
        QCOMPARE(t.formulario().queryItemValue(QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
        QCOMPARE(t.formulario().queryItemValue(QStringLiteral("refresh_token")), QStringLiteral("refresco-guardado"));
        const PeticionRecibida& e = google.peticiones[1];
        QCOMPARE(e.metodo, QByteArray("POST"));
        // The upload path carries the sender account, and uploadType=media together with
        // message/rfc822 means the request body is the raw MIME message itself.
        QCOMPARE(e.url.path(), QStringLiteral("/upload/gmail/v1/users/ventas@ferreteria.example/messages/send"));
        QCOMPARE(QUrlQuery(e.url).queryItemValue(QStringLiteral("uploadType")), QStringLiteral("media"));
        QCOMPARE(e.cabeceras.value("content-type"), QByteArray("message/rfc822"));
        // acceso-nuevo is GoogleFalso's token answer, not the stored "acceso-viejo", which shows
        // the refreshed token was used for the upload.
        QCOMPARE(e.cabeceras.value("authorization"), QByteArray("Bearer acceso-nuevo"));

        // Parses the uploaded body with vmime, so the checks apply to the message Gmail would
        // receive rather than to the request.
        vmime::message m;
        m.parse(e.cuerpo.toStdString());
        // Returns an empty list when the field is absent, so a missing To compares equal to the
        // empty expected list of the many-recipients case.
        auto lista = [&](const vmime::string& campo) {
            QStringList r;
            if (!m.getHeader()->hasField(campo))
                return r;
            auto l = m.getHeader()->findField(campo)->getValue<vmime::addressList>()->toMailboxList();
            for (size_t i = 0; i < l->getMailboxCount(); ++i)
                r << QString::fromStdString(l->getMailboxAt(i)->getEmail().toString());
            return r;
        };
        QCOMPARE(lista(vmime::fields::TO), para);
        QCOMPARE(lista(vmime::fields::BCC), ocultos);
        // From carries the account as its address and the first field of the send data as its
        // display name.
        auto de = m.getHeader()->From()->getValue<vmime::mailbox>();
        QCOMPARE(QString::fromStdString(de->getEmail().toString()), kCuenta);
        QCOMPARE(QString::fromStdString(de->getName().getConvertedText(vmime::charset(vmime::charsets::UTF_8))),
                 QStringLiteral("Orden de venta"));
        // The parser has to count exactly one attachment, the report PDF.
        vmime::messageParser partes(vmime::make_shared<vmime::message>(m));
        QCOMPARE(partes.getAttachmentCount(), size_t(1));
        QCOMPARE(lineasRegistro().constLast(),
                 QStringLiteral("=-=-=-=-=-=-=-=-=-=-Mensaje enviado correctamente.-=-=-=-=-=-=-=-=-=-=-="));
    }

    // Each case gives the start of the expected error and how many requests reach GoogleFalso: 2
    // when the upload fails, 1 when the refresh is refused, 0 when a local check stops before any
    // network traffic.
    void fallas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("peticiones");
        // Google's error.message is passed on after a "Google: " prefix.
        QTest::newRow("error con mensaje") << "mensaje" << "Google: Invalid To header" << 2;
        QTest::newRow("error sin mensaje") << "generico" << "Google: Error sending Email (generic)." << 2;
        QTest::newRow("refresco rechazado") << "refresco" << "Google: invalid_grant: Token has been expired or revoked."
                                            << 1;
        QTest::newRow("sin token de refresco") << "sin refresco" << "Google: no hay un token de refresco" << 0;
        QTest::newRow("remitente vacio") << "sin remitente" << "No hay un correo remitente configurado." << 0;
        QTest::newRow("sin reporte") << "sin pdf" << "No se encontró el reporte." << 0;
    }

    void fallas()
    {
        QFETCH(QString, caso);
        QFETCH(QString, error);
        QFETCH(int, peticiones);
        GoogleFalso google;
        CuentaCorreo c = cuenta(google);
        DatosEnvio d = datos(QStringLiteral("compras@cliente.example"));
        if (caso == QLatin1String("mensaje")) {
            google.envio = {400, QJsonObject{{QStringLiteral("error"),
                                              QJsonObject{{QStringLiteral("code"), 400},
                                                          {QStringLiteral("message"), QStringLiteral("Invalid To header")}}}}};
        } else if (caso == QLatin1String("generico")) {
            // Even with status 200, an error object without a message produces the generic text
            // after the upload.
            google.envio = {200, QJsonObject{{QStringLiteral("error"), QJsonObject{}}}};
        } else if (caso == QLatin1String("refresco")) {
            // The token endpoint's error and error_description are joined as "invalid_grant: Token
            // has been...".
            google.token = {400, QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_grant")},
                                             {QStringLiteral("error_description"),
                                              QStringLiteral("Token has been expired or revoked.")}}};
        } else if (caso == QLatin1String("sin refresco")) {
            c.TokenRefresco.clear();
        } else if (caso == QLatin1String("sin remitente")) {
            c.CorreoRem.clear();
        } else if (caso == QLatin1String("sin pdf")) {
            d.archivoPdf = m_dir.filePath(QStringLiteral("no-existe.pdf"));
        }
        // Stays empty if EnviaCorreo returns normally; startsWith then fails, so every case must
        // throw ErrorCorreo.
        QString lanzado;
        try {
            EnviaCorreo(c, d);
        } catch (const ErrorCorreo& e) {
            lanzado = e.texto();
        }
        // On failure, the message shows the text that was actually thrown.
        QVERIFY2(lanzado.startsWith(error), qPrintable(lanzado));
        QCOMPARE(google.peticiones.size(), peticiones);
        // The refresh-token check is skipped when the token was cleared, since every string
        // contains the empty string.
        QVERIFY(!lanzado.contains(c.TokenRefresco) || c.TokenRefresco.isEmpty());
        QVERIFY(!lanzado.contains(c.clienteSecreto));
        // Gmail failures are not logged: the start lines only.
        QCOMPARE(lineasRegistro().size(), 4);
    }

    // Runs the whole browser authorisation with PKCE. It checks the page parameters, that the
    // loopback listener ignores a wrong state, the exchange of the code for tokens, and that the
    // port is closed afterwards.
    void autorizacionEnElNavegador()
    {
        GoogleFalso google;
        // Makes the token answer include a new refresh token, so the exchange returns one and
        // tokens() can be checked against it.
        google.token.json.insert(QStringLiteral("refresh_token"), QStringLiteral("refresco-nuevo"));
        // A code containing a slash, a space and an accented character, to test the encoding round
        // trip to the token endpoint.
        const QString codigo = QStringLiteral("4/0Abc-código_de prueba");
        NavegadorPrueba navegador;
        NavegadorAutorizacion n;
        // Only an upper bound: the correct redirect arrives after about 300 ms.
        n.esperaSegundos = 20;
        n.abre = [&](const QUrl& url) {
            navegador.pagina = url;
            // Another state first: it gets no answer and the wait goes on.
            navegador.visita(redireccion(url, QStringLiteral("otro-estado"), QStringLiteral("robado")));
            // url and codigo are captured by value because the timer fires after abre has
            // returned; navegador lives until the end of the test.
            QTimer::singleShot(300, [&navegador, url, codigo] {
                navegador.visita(redireccion(url, QUrlQuery(url).queryItemValue(QStringLiteral("state")), codigo));
            });
        };
        AutenticadorGoogle autenticador(cuenta(google));
        const QDateTime antes = QDateTime::currentDateTime();
        // Blocks, while still running events, until a redirect with the matching state arrives or
        // the wait ends.
        autenticador.autoriza(n);

        const QUrlQuery q(navegador.pagina);
        QCOMPARE(q.queryItemValue(QStringLiteral("response_type")), QStringLiteral("code"));
        QCOMPARE(q.queryItemValue(QStringLiteral("client_id")), cuenta(google).clienteId);
        QCOMPARE(q.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded), kAlcanceGmail);
        QCOMPARE(q.queryItemValue(QStringLiteral("login_hint"), QUrl::FullyDecoded), kCuenta);
        QCOMPARE(q.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
        // The redirect goes to a loopback listener on a port chosen when autoriza runs, so only
        // its scheme, host and a positive port are checked.
        const QUrl redirect(q.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        QCOMPARE(redirect.scheme(), QStringLiteral("http"));
        QCOMPARE(redirect.host(), QStringLiteral("127.0.0.1"));
        QVERIFY(redirect.port() > 0);
        // The unreserved URL characters; both the state and the verifier have to use only these.
        static const QRegularExpression kAlfabeto(QStringLiteral("^[A-Za-z0-9._~-]+$"));
        const QString estado = q.queryItemValue(QStringLiteral("state"));
        QCOMPARE(estado.size(), 10);
        QVERIFY(kAlfabeto.match(estado).hasMatch());

        // The wrong state was dropped unanswered; the right one got the page.
        QTRY_COMPARE(navegador.respuestas.size(), 2);
        // The wrong-state request fails with an empty body: the listener dropped it without
        // answering.
        QVERIFY(navegador.respuestas[0].first != QNetworkReply::NoError);
        QVERIFY(navegador.respuestas[0].second.isEmpty());
        QCOMPARE(navegador.respuestas[1].first, QNetworkReply::NoError);
        QVERIFY(navegador.respuestas[1].second.contains("Autorización recibida"));

        // The code went to the token endpoint with the verifier of the challenge.
        QCOMPARE(google.peticiones.size(), 1);
        const QUrlQuery f = google.peticiones[0].formulario();
        QCOMPARE(f.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("authorization_code"));
        QCOMPARE(f.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), codigo);
        QCOMPARE(f.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded), redirect.toString());
        const QString verificador = f.queryItemValue(QStringLiteral("code_verifier"), QUrl::FullyDecoded);
        // 60 characters, inside the 43 to 128 that PKCE allows for a verifier.
        QCOMPARE(verificador.size(), 60);
        QVERIFY(kAlfabeto.match(verificador).hasMatch());
        // S256 check: the challenge on the page is the unpadded base64url SHA-256 of the verifier
        // that reached the token endpoint.
        const QByteArray sha = QCryptographicHash::hash(verificador.toLatin1(), QCryptographicHash::Sha256);
        QCOMPARE(q.queryItemValue(QStringLiteral("code_challenge")).toLatin1(),
                 sha.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));

        const TokensGoogle t = autenticador.tokens();
        QCOMPARE(t.acceso, QStringLiteral("acceso-nuevo"));
        QCOMPARE(t.refresco, QStringLiteral("refresco-nuevo"));
        // The expiry is about an hour after the call: no earlier than start plus 3590 s and no
        // later than now plus 3600 s.
        QVERIFY(t.expira >= antes.addSecs(3590) && t.expira <= QDateTime::currentDateTime().addSecs(3600));

        // The listener is gone after the wait.
        navegador.visita(redirect);
        QTRY_COMPARE(navegador.respuestas.size(), 3);
        // Connection refused shows that the listener's port was closed once autoriza returned.
        QCOMPARE(navegador.respuestas[2].first, QNetworkReply::ConnectionRefusedError);
    }

    // With no browser answer, a one-second wait throws a message naming that wait, makes no token
    // request and leaves the redirect port closed.
    void esperaSinRespuesta()
    {
        GoogleFalso google;
        NavegadorAutorizacion n;
        n.esperaSegundos = 1;
        QUrl abierta;
        n.abre = [&](const QUrl& url) { abierta = url; };
        AutenticadorGoogle autenticador(cuenta(google));
        QString lanzado;
        try {
            autenticador.autoriza(n);
        } catch (const ErrorCorreo& e) {
            lanzado = e.texto();
        }
        QCOMPARE(lanzado, QStringLiteral("No se recibió la autorización de Google en 1 segundos; vuelva a intentarlo."));
        QVERIFY(google.peticiones.isEmpty());
        // Connecting to the redirect port taken from the opened page must not succeed within 2 s.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost,
                        QUrl(QUrlQuery(abierta).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)).port());
        QVERIFY(!s.waitForConnected(2000));
    }

    // The configuration's "Google" button: what it checks, when it opens the
    // browser and when it saves.
    void botonGoogle_data()
    {
        QTest::addColumn<QString>("correo");
        QTest::addColumn<QString>("guardado");      // address of tokens.txt
        QTest::addColumn<QString>("accesoGuardado");
        QTest::addColumn<bool>("navegador");        // the browser opens
        QTest::addColumn<bool>("guarda");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<bool>("enfoca");
        // An empty or malformed address only shows a message and asks for focus. A different saved
        // account opens the browser and saves the result. The same account with an access token
        // reuses it, with no browser and no save. The same account with an empty access token
        // opens the browser, yet saves nothing.
        QTest::newRow("correo vacio") << "" << "" << "" << false << false << QStringList{"Debe proporcionar un correo."} << true;
        QTest::newRow("correo invalido") << "ventas@ferreteria" << "" << "" << false << false
                                         << QStringList{"El correo: \"ventas@ferreteria\" no tiene un formato válido, favor de verificar."}
                                         << true;
        QTest::newRow("cuenta nueva") << kCuenta << "otra@ferreteria.example" << "acceso-de-otra" << true << true
                                      << QStringList{"Autorización completa."} << false;
        QTest::newRow("la misma cuenta") << kCuenta << kCuenta << "acceso-guardado" << false << false << QStringList{}
                                         << false;
        QTest::newRow("la misma sin token") << kCuenta << kCuenta << "" << true << false << QStringList{} << false;
    }

    void botonGoogle()
    {
        QFETCH(QString, correo);
        QFETCH(QString, guardado);
        QFETCH(QString, accesoGuardado);
        QFETCH(bool, navegador);
        QFETCH(bool, guarda);
        QFETCH(QStringList, mensajes);
        QFETCH(bool, enfoca);
        GoogleFalso google;
        google.token.json.insert(QStringLiteral("refresh_token"), QStringLiteral("refresco-nuevo"));
        CuentaCorreo c = cuenta(google);
        c.CorreoRem = correo;
        // Stands for what tokens.txt held: the saved address and its tokens, expiring now.
        const CuentaGuardada cache{guardado, {accesoGuardado, QStringLiteral("refresco-guardado"), QDateTime::currentDateTime()}};
        NavegadorPrueba prueba;
        bool abierto = false;
        NavegadorAutorizacion n;
        n.esperaSegundos = 20;
        n.abre = [&](const QUrl& url) {
            abierto = true;
            prueba.visita(redireccion(url, QUrlQuery(url).queryItemValue(QStringLiteral("state")), QStringLiteral("c0d1go")));
        };
        std::optional<TokensGoogle> guardados;
        ScriptedMensaje m;
        bool enfocado = false;
        bool pedido = false;
        // Asks for a missing client id or secret; the account here has both, so it must never be
        // called. The assignment both sets the flag and returns true.
        const auto pide = [&](CuentaCorreo&) { return pedido = true; };
        // The save callback keeps whatever AutorizaGmail saves; enfocado tells whether the address
        // field should take focus.
        const auto tokens = AutorizaGmail(c, cache, n, pide, [&](const TokensGoogle& t) { guardados = t; }, &enfocado);
        QVERIFY(!pedido);
        QCOMPARE(abierto, navegador);
        QCOMPARE(guardados.has_value(), guarda);
        QCOMPARE(m.textos(), mensajes);
        QCOMPARE(enfocado, enfoca);
        if (enfoca) {
            QVERIFY(!tokens);
            return;
        }
        QVERIFY(tokens);
        // Tokens from the browser flow are GoogleFalso's new access token; otherwise the saved
        // access token is returned.
        QCOMPARE(tokens->acceso, navegador ? QStringLiteral("acceso-nuevo") : accesoGuardado);
        if (guarda)
            QCOMPARE(guardados->refresco, QStringLiteral("refresco-nuevo"));
    }

    // Without a client id or secret in the settings they are asked for
    // before the browser opens; giving none stops there.
    void clienteQueFalta()
    {
        // The second pass supplies a client id, so the browser opens with it. Nobody answers
        // within the second, so nothing is returned in either pass. enfocado starts true to show
        // the call sets it to false.
        for (const bool da : {false, true}) {
            GoogleFalso google;
            CuentaCorreo c = cuenta(google);
            c.clienteId.clear();
            c.clienteSecreto.clear();
            QUrl abierta;
            NavegadorAutorizacion n;
            n.esperaSegundos = 1;
            n.abre = [&](const QUrl& url) { abierta = url; };
            ScriptedMensaje m;
            bool enfocado = true;
            const auto pide = [&](CuentaCorreo& cc) {
                cc.clienteId = QStringLiteral("999-cliente");
                cc.clienteSecreto = QStringLiteral("secreto");
                return da;
            };
            // An empty saved account, so nothing can be reused and the browser is the only way on.
            QVERIFY(!AutorizaGmail(c, {}, n, pide, [](const TokensGoogle&) {}, &enfocado));
            QVERIFY(!enfocado);
            QCOMPARE(abierta.isEmpty(), !da);
            if (da) {
                QCOMPARE(QUrlQuery(abierta).queryItemValue(QStringLiteral("client_id")), QStringLiteral("999-cliente"));
                // Nobody answered within the second: the message says so.
                QCOMPARE(m.textos(), QStringList{QStringLiteral("No se recibió la autorización de Google en 1 segundos; "
                                                                "vuelva a intentarlo.")});
            } else {
                QVERIFY(m.mostrados.isEmpty());
            }
        }
    }

    // Checks that LeeCuentaGuardada reads key=value lines into the saved address and tokens, that
    // token_expirancy is seconds since the epoch, and that a line without '=' does not stop the
    // reading. A missing file yields an empty address.
    void cuentaGuardada()
    {
        const QString archivo = m_dir.filePath(QStringLiteral("tokens.txt"));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("token_access=ya29.acceso\ntoken_refresh=1//refresco\ntoken_expirancy=1765000000\n"
                "vCorreoRem=ventas@ferreteria.example\nlinea sin igual\n");
        f.close();
        const CuentaGuardada c = LeeCuentaGuardada(archivo);
        QCOMPARE(c.correo, kCuenta);
        QCOMPARE(c.tokens.acceso, QStringLiteral("ya29.acceso"));
        QCOMPARE(c.tokens.refresco, QStringLiteral("1//refresco"));
        QCOMPARE(c.tokens.expira.toSecsSinceEpoch(), 1765000000);
        QVERIFY(LeeCuentaGuardada(m_dir.filePath(QStringLiteral("no-existe.txt"))).correo.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGmail)
#include "test_gmail.moc"
