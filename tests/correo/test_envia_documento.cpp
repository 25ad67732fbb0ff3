// "Enviar" of the print window on the demo ERP: the account read from the
// settings, the PDF made for the send and always deleted, the address
// dialog, and the mail as the local SMTP server receives it.
#include "correo/servidor_prueba.h"
#include "printing/envia_documento.h"
#include "printing/error_correo.h"
#include "printing/tfdircorreo.h"
#include "shell/registro.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"
#include "support/ventana_modal.h"

#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>

#include <vmime/vmime.hpp>

namespace {
const QString kCaption = QStringLiteral("Cotización");

DatosCorreo datos()
{
    return {kCaption, QStringLiteral("CotizaciónA123"), QStringLiteral("cliente@taller.example"),
            QStringLiteral("Cotización A123"), QStringLiteral("A123")};
}
} // namespace

class TestEnviaDocumento : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    CertificadoPrueba m_cert;
    std::unique_ptr<SesionDemo> m_demo;
    QString m_pdf; // the path EnviaDocumento gave the PDF

    std::function<void(const QString&)> generaPdf()
    {
        return [this](const QString& ruta) {
            m_pdf = ruta;
            QPdfWriter pdf(ruta);
            QPainter p(&pdf);
            p.drawText(QPointF(200, 200), QStringLiteral("Cotización A123"));
        };
    }

    void configura(int puerto)
    {
        Registro& r = m_demo->sesion().registro();
        r.escribe(QStringLiteral("TipoAutorizacion"), QString());
        r.escribe(QStringLiteral("CorreoRem"), QStringLiteral("ventas@ferreteria.example"));
        r.escribe(QStringLiteral("Password"), QStringLiteral("clave-demo"));
        r.escribe(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        r.escribe(QStringLiteral("Puerto"), QString::number(puerto));
        r.escribe(QStringLiteral("CorreoCA"), m_cert.cert);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_cert.crea(m_dir.path()));
        m_demo = std::make_unique<SesionDemo>();
    }

    void enviaConLasDireccionesDelDialogo()
    {
        ServidorSmtp servidor;
        const QString buzon = m_dir.filePath(QStringLiteral("buzon"));
        QVERIFY(servidor.inicia(buzon, {QStringLiteral("--cert"), m_cert.cert, QStringLiteral("--llave"), m_cert.llave,
                                        QStringLiteral("--usuario"), QStringLiteral("ventas@ferreteria.example"),
                                        QStringLiteral("--clave"), QStringLiteral("clave-demo")}));
        configura(servidor.puerto);
        bool pdfDuranteElDialogo = false;
        enLaVentanaModal<TfDirCorreo>([&](TfDirCorreo* d) {
            pdfDuranteElDialogo = QFile::exists(m_pdf);
            QCOMPARE(d->windowTitle(), QStringLiteral("Envío de documento por correo electrónico."));
            QCOMPARE(d->vCorreo->text(), QStringLiteral("cliente@taller.example"));
            d->vCorreo->setText(QStringLiteral("cliente@taller.example ; pagos@taller.example"));
            d->bAceptar->click();
        });
        QVERIFY(EnviaDocumento(nullptr, m_demo->sesion(), datos(), generaPdf()));
        QVERIFY(pdfDuranteElDialogo);
        QVERIFY2(!QFile::exists(m_pdf), "el PDF se borra después del envío");
        QCOMPARE(servidor.recibidos(), QStringList{QStringLiteral("1.eml")});

        QFile eml(buzon + QStringLiteral("/1.eml"));
        QVERIFY(eml.open(QIODevice::ReadOnly));
        auto m = vmime::make_shared<vmime::message>();
        m->parse(eml.readAll().toStdString());
        const vmime::charset utf8(vmime::charsets::UTF_8);
        QCOMPARE(QString::fromStdString(m->getHeader()->Subject()->getValue<vmime::text>()->getConvertedText(utf8)),
                 QStringLiteral("Cotización A123"));
        QCOMPARE(m->getHeader()->To()->getValue<vmime::addressList>()->getAddressCount(), size_t(2));
        vmime::messageParser partes(m);
        QCOMPARE(partes.getAttachmentCount(), size_t(1));
        QCOMPARE(QString::fromStdString(partes.getAttachmentAt(0)->getName().getConvertedText(utf8)),
                 QStringLiteral("CotizaciónA123.pdf"));
        std::string bytes;
        vmime::utility::outputStreamStringAdapter salida(bytes);
        partes.getAttachmentAt(0)->getData()->extract(salida);
        QVERIFY(QByteArray::fromStdString(bytes).startsWith("%PDF"));
    }

    void cancelarNoEnvia()
    {
        enLaVentanaModal<TfDirCorreo>([](TfDirCorreo* d) { d->bCancelar->click(); });
        QVERIFY(!EnviaDocumento(nullptr, m_demo->sesion(), datos(), generaPdf()));
        QVERIFY(!m_pdf.isEmpty());
        QVERIFY(!QFile::exists(m_pdf));
    }

    void errorAlGenerarElPdf()
    {
        QString lanzado;
        try {
            EnviaDocumento(nullptr, m_demo->sesion(), datos(),
                           [](const QString&) { throw std::runtime_error("La forma ya no existe"); });
        } catch (const ErrorCorreo& e) {
            lanzado = e.texto();
        }
        QCOMPARE(lanzado, QStringLiteral("Error al crear archivo PDF:\rLa forma ya no existe"));
    }

    void servidorQueNoResponde()
    {
        configura(puertoSinServidor());
        enLaVentanaModal<TfDirCorreo>([](TfDirCorreo* d) { d->bAceptar->click(); });
        ScriptedMensaje mensajes;
        QVERIFY(!EnviaDocumento(nullptr, m_demo->sesion(), datos(), generaPdf()));
        QVERIFY(mensajes.mostrados.isEmpty());
        QVERIFY(!QFile::exists(m_pdf));
    }

    void dialogo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje"); // empty: accepted
        QTest::newRow("solo espacios") << "   " << "Es necesario especificar una dirección de correo válida.";
        QTest::newRow("una letra tras punto y coma")
            << "cliente@taller.example; x" << "El correo: \"x\" no tiene un formato válido, favor de verificar.";
        QTest::newRow("dos con espacios") << " cliente@taller.example ;pagos@taller .example" << "";
    }

    void dialogo()
    {
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        ScriptedMensaje mensajes;
        TfDirCorreo d(QString{});
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.vCorreo->setText(texto);
        d.vCorreo->setFocus();
        QTest::keyClick(d.vCorreo, Qt::Key_Return);
        QVERIFY2(d.isVisible(), "Enter en el campo solo pasa a Aceptar");
        QCOMPARE(d.focusWidget(), d.bAceptar);
        QTest::keyClick(d.bAceptar, Qt::Key_Return);
        if (mensaje.isEmpty()) {
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(d.direcciones(), QStringLiteral("cliente@taller.example;pagos@taller.example"));
            QVERIFY(mensajes.mostrados.isEmpty());
        } else {
            QVERIFY(d.isVisible());
            QCOMPARE(mensajes.textos(), QStringList{mensaje});
        }
    }
};

QTEST_MAIN(TestEnviaDocumento)
#include "test_envia_documento.moc"
