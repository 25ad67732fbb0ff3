// EnviaCorreo in SMTP mode against a real server on 127.0.0.1 (aiosmtpd
// with STARTTLS and a certificate made here): what arrives, what the log
// says, and each way a send fails.
#include "correo/servidor_prueba.h"
#include "printing/envia_correo.h"
#include "printing/error_correo.h"

#include <QPainter>
#include <QPdfWriter>

#include <vmime/vmime.hpp>

#include <optional>

namespace {
const QString kRemitente = QStringLiteral("ventas@ferreteria.example");
const QString kClave = QStringLiteral("s3creta-de-prueba");

QStringList lineasInicio(const DatosEnvio& d)
{
    // A line break typed in the addresses becomes blanks: one entry, one line.
    QString direcciones = d.direcciones;
    direcciones.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return {QStringLiteral("=-=-=-=-=-=-=-=-=-Inicia envío de reporte-=-=-=-=-=-=-=-=-=-="),
            QStringLiteral("Nombre del reporte: ") + d.asunto, QStringLiteral("Folio del envío: ") + d.folio,
            QStringLiteral("Destinatario: ") + direcciones};
}

QString texto(const vmime::text& t)
{
    return QString::fromStdString(t.getConvertedText(vmime::charset(vmime::charsets::UTF_8)));
}
} // namespace

class TestEnvioSmtp : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    CertificadoPrueba m_cert;
    QString m_pdf;
    int m_corrida = 0;

    CuentaCorreo cuenta(int puerto) const
    {
        CuentaCorreo c;
        c.CorreoRem = kRemitente;
        c.Password = kClave;
        c.Host = QStringLiteral("127.0.0.1");
        c.Puerto = QString::number(puerto);
        c.archivoCA = m_cert.cert;
        return c;
    }

    DatosEnvio datos(const QString& direcciones) const
    {
        return {QStringLiteral("Cotización"), m_pdf, QStringLiteral("A123"), direcciones,
                QStringLiteral("Cotización A123")};
    }

    QString carpetaNueva() { return m_dir.filePath(QStringLiteral("buzon%1").arg(++m_corrida)); }

    QStringList argumentosServidor(bool tls, bool autenticacion) const
    {
        QStringList a;
        if (tls)
            a << QStringLiteral("--cert") << m_cert.cert << QStringLiteral("--llave") << m_cert.llave;
        if (autenticacion)
            a << QStringLiteral("--usuario") << kRemitente << QStringLiteral("--clave") << kClave;
        return a;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_cert.crea(m_dir.path()), "openssl no pudo crear el certificado");
        m_pdf = m_dir.filePath(QStringLiteral("Cotización A123.pdf"));
        QPdfWriter pdf(m_pdf);
        QPainter p(&pdf);
        p.drawText(QPointF(200, 200), QStringLiteral("Cotización A123"));
    }

    void init() { borraRegistro(); }

    void enviaConTlsYAutenticacion()
    {
        ServidorSmtp servidor;
        const QString buzon = carpetaNueva();
        QVERIFY(servidor.inicia(buzon, argumentosServidor(true, true)));
        const DatosEnvio d = datos(QStringLiteral("compras@cliente.example;pagos@cliente.example"));
        QVERIFY(EnviaCorreo(cuenta(servidor.puerto), d));
        QCOMPARE(servidor.recibidos(), QStringList{QStringLiteral("1.eml")});

        // The envelope: the sender logged in, one recipient per address.
        QFile sobre(buzon + QStringLiteral("/1.json"));
        QVERIFY(sobre.open(QIODevice::ReadOnly));
        const QJsonObject s = QJsonDocument::fromJson(sobre.readAll()).object();
        QCOMPARE(s.value(QStringLiteral("usuario")).toString(), kRemitente);
        QCOMPARE(s.value(QStringLiteral("de")).toString(), kRemitente);
        QCOMPARE(s.value(QStringLiteral("para")).toVariant().toStringList(),
                 (QStringList{QStringLiteral("compras@cliente.example"), QStringLiteral("pagos@cliente.example")}));

        // The message as it arrived.
        QFile eml(buzon + QStringLiteral("/1.eml"));
        QVERIFY(eml.open(QIODevice::ReadOnly));
        vmime::message m;
        m.parse(eml.readAll().toStdString());
        auto de = m.getHeader()->From()->getValue<vmime::mailbox>();
        QCOMPARE(texto(de->getName()), QStringLiteral("Cotización"));
        QCOMPARE(QString::fromStdString(de->getEmail().toString()), kRemitente);
        QCOMPARE(texto(*m.getHeader()->Subject()->getValue<vmime::text>()), QStringLiteral("Cotización A123"));
        auto para = m.getHeader()->To()->getValue<vmime::addressList>()->toMailboxList();
        QCOMPARE(para->getMailboxCount(), size_t(2));
        QCOMPARE(QString::fromStdString(para->getMailboxAt(0)->getEmail().toString()), QStringLiteral("compras@cliente.example"));
        QCOMPARE(QString::fromStdString(para->getMailboxAt(1)->getEmail().toString()), QStringLiteral("pagos@cliente.example"));
        QVERIFY(!m.getHeader()->hasField(vmime::fields::BCC));

        vmime::messageParser partes(vmime::make_shared<vmime::message>(m));
        QCOMPARE(partes.getTextPartCount(), size_t(1));
        std::string cuerpo;
        vmime::utility::outputStreamStringAdapter salida(cuerpo);
        partes.getTextPartAt(0)->getText()->extract(salida);
        QCOMPARE(QString::fromStdString(cuerpo).trimmed(), kCuerpoCorreo);
        QCOMPARE(partes.getAttachmentCount(), size_t(1));
        auto adjunto = partes.getAttachmentAt(0);
        QCOMPARE(QString::fromStdString(adjunto->getType().generate()), QStringLiteral("application/pdf"));
        QCOMPARE(QString::fromStdString(adjunto->getName().getConvertedText(vmime::charset(vmime::charsets::UTF_8))),
                 QStringLiteral("Cotización A123.pdf"));
        std::string bytes;
        vmime::utility::outputStreamStringAdapter salidaPdf(bytes);
        adjunto->getData()->extract(salidaPdf);
        QFile original(m_pdf);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(QByteArray::fromStdString(bytes), original.readAll());

        // A second send of the day appends to the same log.
        QVERIFY(EnviaCorreo(cuenta(servidor.puerto), d));
        const QString fin = QStringLiteral("=-=-=-=-=-=-=-=-=-=-Mensaje enviado correctamente.-=-=-=-=-=-=-=-=-=-=-=");
        QCOMPARE(lineasRegistro(), lineasInicio(d) + QStringList{fin} + lineasInicio(d) + QStringList{fin});
        const QString todo = lineasRegistro().join(QLatin1Char('\n'));
        QVERIFY2(!todo.contains(kClave), "la contraseña no debe quedar en el registro");
    }

    void fallas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("tls");          // the server offers STARTTLS
        QTest::addColumn<QString>("rechaza");   // recipient the server refuses
        QTest::addColumn<QString>("direcciones");
        QTest::addColumn<QString>("error");     // start of the error thrown; empty: false without error
        QTest::addColumn<QStringList>("registro"); // log lines after the start lines
        const QString conexion = QStringLiteral("Error al conectar con el servidor.");
        const QString envio = QStringLiteral("Error al enviar el mensaje.");
        const QString segura = QStringLiteral("No se pudo establecer una conexión segura (STARTTLS)");
        const QString uno = QStringLiteral("compras@cliente.example");
        QTest::newRow("clave incorrecta") << "clave" << true << "" << uno << envio + "\r" << QStringList{envio};
        QTest::newRow("servidor que no responde") << "sin servidor" << true << "" << uno << "" << QStringList{conexion};
        QTest::newRow("servidor sin STARTTLS") << "" << false << "" << uno << segura << QStringList{conexion};
        QTest::newRow("certificado no confiable") << "sin CA" << true << "" << uno << segura << QStringList{conexion};
        QTest::newRow("destinatario rechazado")
            << "" << true << "nadie@cliente.example" << uno + ";nadie@cliente.example" << envio + "\r" << QStringList{envio};
        QTest::newRow("puerto que no es numero")
            << "puerto" << true << "" << uno << "\"25x\" no es un número de puerto válido." << QStringList{};
        QTest::newRow("remitente vacio") << "remitente" << true << "" << uno << "No hay un correo remitente configurado."
                                         << QStringList{};
        QTest::newRow("sin nombre de reporte") << "sin pdf" << true << "" << uno << "No se encontró el reporte."
                                               << QStringList{QStringLiteral("No se encontró el reporte o no existe.")};
        QTest::newRow("reporte que no existe") << "pdf borrado" << true << "" << uno << "No se encontró el reporte."
                                               << QStringList{QStringLiteral("No se encontró el reporte.")};
        QTest::newRow("cabecera inyectada")
            << "" << true << "" << "a@b.example\r\nBcc: x@y.example"
            << "El correo: \"a@b.example\r\nBcc: x@y.example\" no tiene un formato válido" << QStringList{};
        QTest::newRow("dos direcciones con coma")
            << "" << true << "" << "a@b.example,x@y.example" << "El correo: \"a@b.example,x@y.example\"" << QStringList{};
    }

    void fallas()
    {
        QFETCH(QString, caso);
        QFETCH(bool, tls);
        QFETCH(QString, rechaza);
        QFETCH(QString, direcciones);
        QFETCH(QString, error);
        QFETCH(QStringList, registro);

        ServidorSmtp servidor;
        QStringList argumentos = argumentosServidor(tls, tls);
        if (!rechaza.isEmpty())
            argumentos << QStringLiteral("--rechaza") << rechaza;
        QVERIFY(servidor.inicia(carpetaNueva(), argumentos));
        CuentaCorreo c = cuenta(caso == QLatin1String("sin servidor") ? puertoSinServidor() : servidor.puerto);
        DatosEnvio d = datos(direcciones);
        if (caso == QLatin1String("clave"))
            c.Password = QStringLiteral("otra-clave");
        if (caso == QLatin1String("sin CA"))
            c.archivoCA.clear();
        if (caso == QLatin1String("puerto"))
            c.Puerto = QStringLiteral("25x");
        if (caso == QLatin1String("remitente"))
            c.CorreoRem = QStringLiteral("  ");
        if (caso == QLatin1String("sin pdf"))
            d.archivoPdf.clear();
        if (caso == QLatin1String("pdf borrado"))
            d.archivoPdf = m_dir.filePath(QStringLiteral("no-existe.pdf"));

        std::optional<bool> resultado;
        QString lanzado;
        try {
            resultado = EnviaCorreo(c, d);
        } catch (const ErrorCorreo& e) {
            lanzado = e.texto();
        }
        if (error.isEmpty()) {
            QCOMPARE(resultado, std::optional<bool>(false));
        } else {
            QVERIFY2(!resultado, "se esperaba un error");
            QVERIFY2(lanzado.startsWith(error), qPrintable(lanzado));
        }
        QCOMPARE(lineasRegistro(), lineasInicio(d) + registro);
        QVERIFY(servidor.recibidos().isEmpty());
        QVERIFY(!lanzado.contains(c.Password) || c.Password.isEmpty());
    }
};

QTEST_MAIN(TestEnvioSmtp)
#include "test_envio_smtp.moc"
