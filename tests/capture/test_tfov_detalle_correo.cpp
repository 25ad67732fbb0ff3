// "Correo" in the capture window: the print window in e-mail mode over the
// document handed over, the address dialog, and the mail as a local SMTP
// server (aiosmtpd with STARTTLS) receives it, with the format's PDF.
#include "impresion_prueba.h"

#include "correo/servidor_prueba.h"
#include "printing/pdf_leido.h"
#include "printing/tfdircorreo.h"
#include "printing/tfimprimirformat.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <vmime/vmime.hpp>

namespace {
// The same address is stored as CorreoRem in the session registry and passed to the server as its
// --usuario login, so the window authenticates with the account the server accepts.
const QString kRemitente = QStringLiteral("ventas@ferreteria.example");
// The same password goes to the registry key Password and to the server's --clave, so the login
// succeeds.
const QString kClaveCorreo = QStringLiteral("clave-correo");
} // namespace

// m_dir outlives every test function, so it holds the certificate made once in initTestCase, the
// server's mailbox and the attachment written back to disk.
class TestTfovDetalleCorreo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The certificate's cert file does two jobs: the server presents it for STARTTLS, and it is
    // stored as CorreoCA so the window can verify that server.
    CertificadoPrueba m_cert;

    // A saved order of the test's customer, shown out of edit mode.
    std::unique_ptr<Orden> ordenGuardada(CapturaPrueba& p, int* id)
    {
        testsupport::ErpFixture::DocumentoPv d;
        d.cliente = p.cliente();
        d.folio = QStringLiteral("R00000031");
        *id = p.erp().documentoPv(d);
        const int articulo = p.articulo(Money::fromDouble(100), {}, QStringLiteral("CORREO-1"));
        p.erp().lineaPv(*id, articulo, 2, Money::fromDouble(100));
        ContextoCaptura c = p.contexto();
        c.NuevoD = false;
        c.ID = *id;
        c.vFolio = QStringLiteral("R31");
        // With kTodosLosPermisos the order has right 128, which bMail needs; habilitado shows that
        // clearing that bit disables the button.
        return std::make_unique<Orden>(p, c, kTodosLosPermisos, false);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends QStandardPaths lookups to test locations, so the test leaves the user's
        // own settings alone.
        QStandardPaths::setTestModeEnabled(true);
        // If the certificate cannot be made, the whole case stops here, because ordenEnviada
        // cannot start a TLS server without it.
        QVERIFY(m_cert.crea(m_dir.path()));
    }

    void ordenEnviada()
    {
        ServidorSmtp servidor;
        const QString buzon = m_dir.filePath(QStringLiteral("buzon"));
        // The server stores each message it receives in the mailbox directory as a numbered .eml
        // file; servidor.puerto is read afterwards to tell the window where to connect.
        QVERIFY(servidor.inicia(buzon, {QStringLiteral("--cert"), m_cert.cert, QStringLiteral("--llave"), m_cert.llave,
                                        QStringLiteral("--usuario"), kRemitente, QStringLiteral("--clave"), kClaveCorreo}));
        CapturaPrueba p;
        prepara(p);
        Registro& r = p.sesion().registro();
        // These registry keys are what the window reads to send mail: sender, password, host on
        // loopback, the port the server took, and the CA to trust.
        r.escribe(QStringLiteral("CorreoRem"), kRemitente);
        r.escribe(QStringLiteral("Password"), kClaveCorreo);
        r.escribe(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        r.escribe(QStringLiteral("Puerto"), QString::number(servidor.puerto));
        r.escribe(QStringLiteral("CorreoCA"), m_cert.cert);
        int id = 0;
        auto o = ordenGuardada(p, &id);
        Tfov_detalle& v = *o->ventana;
        // The order is loaded outside edit mode, the only mode in which bMail is enabled.
        QVERIFY(!v.captura().modoEdicion());
        QVERIFY(v.bMail->isEnabled());
        QCOMPARE(v.bMail->toolTip(), QStringLiteral("Enviar por correo electrónico"));

        bool abierta = false;
        // The handler is registered before bMail is triggered because the print window is modal
        // and the trigger only returns after it closes.
        enLaVentanaModal<TfImprimirFormat>([&](TfImprimirFormat* w) {
            abierta = true;
            QCOMPARE(w->Ventana, QStringLiteral("Ordenes Quilvas"));
            QCOMPARE(w->windowTitle(), v.windowTitle());
            // In e-mail mode bEnviar is the only action shown; print and preview are hidden.
            QVERIFY(w->bEnviar->isVisible() && !w->bImprimir->isVisible() && !w->bVista->isVisible());
            QCOMPARE(w->lSeleccione->text(), QStringLiteral("Seleccione la forma en la que desea mandar el documento:"));
            QCOMPARE(w->vForma->text(), kForma);
            captura(w, QStringLiteral("correo_formato"));
            // The address dialog opens from bEnviar, so its handler must be in place before the
            // click below.
            enLaVentanaModal<TfDirCorreo>([](TfDirCorreo* d) {
                d->vCorreo->setText(QStringLiteral("compras@cliente.example"));
                captura(d, QStringLiteral("correo_direcciones"));
                d->bAceptar->click();
            });
            w->bEnviar->click();
        });
        v.bMail->trigger();
        QVERIFY(abierta);
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("El correo se envió al cliente satisfactoriamente")});
        // After the send the hand-over table zrt_datosrb is empty again, so the rows that carried
        // the document to the format do not remain.
        QCOMPARE(p.valor(QStringLiteral("select count(*) from zrt_datosrb")).toInt(), 0);

        // Exactly one message reached the mailbox; recibidos() lists the file names.
        QCOMPARE(servidor.recibidos(), QStringList{QStringLiteral("1.eml")});
        QFile eml(buzon + QStringLiteral("/1.eml"));
        QVERIFY(eml.open(QIODevice::ReadOnly));
        auto m = vmime::make_shared<vmime::message>();
        m->parse(eml.readAll().toStdString());
        const vmime::charset utf8(vmime::charsets::UTF_8);
        // Subject is the window title, a space, then the folio shown; for example the title plus "
        // R31".
        QCOMPARE(QString::fromStdString(m->getHeader()->Subject()->getValue<vmime::text>()->getConvertedText(utf8)),
                 v.windowTitle() + QStringLiteral(" R31"));
        vmime::messageParser partes(m);
        QCOMPARE(partes.getAttachmentCount(), size_t(1));
        // The attachment name joins the title and the folio with no space, then ".pdf".
        QCOMPARE(QString::fromStdString(partes.getAttachmentAt(0)->getName().getConvertedText(utf8)),
                 v.windowTitle() + QStringLiteral("R31.pdf"));
        std::string bytes;
        vmime::utility::outputStreamStringAdapter salida(bytes);
        // extract() writes the decoded attachment bytes into the string, which is then saved so
        // the PDF reader can open it.
        partes.getAttachmentAt(0)->getData()->extract(salida);
        const QString pdf = m_dir.filePath(QStringLiteral("adjunto.pdf"));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(bytes));
        f.close();
        // The format printed the document handed over: its type, id and folio.
        const QStringList paginas = leePdf(pdf).paginas;
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(paginas[0].contains(QStringLiteral("OVTA")), qPrintable(paginas[0]));
        QVERIFY2(paginas[0].contains(QStringLiteral("%1/R31").arg(id)), qPrintable(paginas[0]));
    }

    // No server is started: with an empty sender the window must stop before any connection.
    void sinRemitente()
    {
        CapturaPrueba p;
        prepara(p);
        p.sesion().registro().escribe(QStringLiteral("CorreoRem"), QString());
        int id = 0;
        auto o = ordenGuardada(p, &id);
        // A print window that opened anyway would be closed here and noted.
        bool abierta = false;
        // A zero-delay timer fires once the event loop runs, including inside a modal loop opened
        // by the trigger; rejecting the print window keeps the test from blocking forever.
        QTimer::singleShot(0, [&abierta] {
            if (auto* w = qobject_cast<TfImprimirFormat*>(QApplication::activeModalWidget())) {
                abierta = true;
                w->reject();
            }
        });
        o->ventana->bMail->trigger();
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Debe configurar los datos para él envió de la cotización ")});
        QCOMPARE(p.mensajes.mostrados[0].titulo, kAvisoSistema);
        // The wait lets the timer fire even when no modal opened, so abierta stays false only if
        // the print window never appeared.
        QTest::qWait(50);
        QVERIFY(!abierta);
    }

    // Only out of edit mode and with right 128.
    void habilitado()
    {
        CapturaPrueba p;
        prepara(p);
        Orden nueva(p);
        // A new order starts in edit mode, where bMail is always off.
        QVERIFY(nueva.ventana->captura().modoEdicion());
        QVERIFY(!nueva.ventana->bMail->isEnabled());
        int id = 0;
        testsupport::ErpFixture::DocumentoPv d;
        d.cliente = p.cliente();
        id = p.erp().documentoPv(d);
        ContextoCaptura c = p.contexto();
        c.NuevoD = false;
        c.ID = id;
        // Outside edit mode, clearing only bit 128 is enough to disable bMail.
        Orden sinDerecho(p, c, kTodosLosPermisos & ~128u, false);
        QVERIFY(!sinDerecho.ventana->bMail->isEnabled());
    }
};

QTEST_MAIN(TestTfovDetalleCorreo)
#include "test_tfov_detalle_correo.moc"
