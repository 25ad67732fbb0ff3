/*
 * Builds the outgoing mail with VMime. Recipient lists are checked and split, the sender comes
 * from the account, the body is the fixed kCuerpoCorreo text, and the report PDF is attached.
 * VerificaAdjunto checks a PDF path on its own; ConstruyeMensaje does not call it.
 */
#include "printing/mensaje_correo.h"

#include "comun/correos.h"
#include "comun/texto.h"
#include "printing/error_correo.h"
#include "printing/registro_correo.h"

#include <QFileInfo>

#include <vmime/platforms/posix/posixHandler.hpp>

namespace {
const vmime::charset kUtf8(vmime::charsets::UTF_8);

std::string utf8(const QString& s)
{
    // QString::toStdString yields UTF-8, the charset that every text part here declares.
    return s.toStdString();
}

void preparaVmime()
{
    // VMime needs a platform handler before it builds messages. The function-local static installs
    // it on the first call, and C++ runs that initialisation only once, even across threads.
    static const bool listo = [] {
        vmime::platform::setHandler<vmime::platforms::posix::posixHandler>();
        return true;
    }();
    (void)listo;
}
} // namespace

QStringList DireccionesEnvio(const QString& direcciones)
{
    QString invalido;
    if (!CorreosValidos(direcciones, &invalido))
        throw ErrorCorreo(MensajeCorreoInvalido(invalido));
    QStringList lista;
    // The whole string was validated first, so each ';'-separated piece is one address, only
    // passed through QuitaEspacios.
    for (const QString& parte : direcciones.split(QLatin1Char(';')))
        lista << QuitaEspacios(parte);
    return lista;
}

void VerificaAdjunto(const QString& archivoPdf, bool registra)
{
    const QString noEncontrado = QStringLiteral("No se encontró el reporte.");
    // An empty path and a path that is not a regular file throw the same message; only the logged
    // text differs.
    if (archivoPdf.isEmpty()) {
        if (registra)
            RegistraCorreo(QStringLiteral("No se encontró el reporte o no existe."));
        throw ErrorCorreo(noEncontrado);
    }
    if (!QFileInfo(archivoPdf).isFile()) {
        if (registra)
            RegistraCorreo(noEncontrado);
        throw ErrorCorreo(noEncontrado);
    }
}

vmime::shared_ptr<vmime::message> ConstruyeMensaje(const CuentaCorreo& cuenta, const DatosEnvio& datos,
                                                   ModoDestinatarios modo)
{
    preparaVmime();
    if (EsVacio(cuenta.CorreoRem))
        throw ErrorCorreo(QStringLiteral("No hay un correo remitente configurado."));
    // The configuration accepts several sender addresses; the first one sends.
    const QString remitente = DireccionesEnvio(cuenta.CorreoRem).constFirst();
    const QStringList direcciones = DireccionesEnvio(datos.direcciones);

    vmime::messageBuilder mb;
    mb.setExpeditor(vmime::mailbox(vmime::text(utf8(datos.nombreRemitente), kUtf8),
                                   vmime::emailAddress(utf8(remitente))));
    mb.setSubject(vmime::text(utf8(datos.asunto), kUtf8));
    // With OcultosSalvoUno and several addresses, every address goes to Bcc and To stays empty. A
    // single address always goes to To, as with Para.
    const bool ocultos = modo == ModoDestinatarios::OcultosSalvoUno && direcciones.size() > 1;
    for (const QString& d : direcciones) {
        auto buzon = vmime::make_shared<vmime::mailbox>(vmime::emailAddress(utf8(d)));
        if (ocultos)
            mb.getBlindCopyRecipients().appendAddress(buzon);
        else
            mb.getRecipients().appendAddress(buzon);
    }
    auto texto = vmime::dynamicCast<vmime::plainTextPart>(mb.getTextPart());
    texto->setCharset(kUtf8);
    texto->setText(vmime::make_shared<vmime::stringContentHandler>(utf8(kCuerpoCorreo)));

    auto adjunto = vmime::make_shared<vmime::fileAttachment>(
        datos.archivoPdf.toLocal8Bit().toStdString(), vmime::mediaType(vmime::mediaTypes::APPLICATION, "pdf"));
    adjunto->getFileInfo().setFilename(vmime::word(utf8(QFileInfo(datos.archivoPdf).fileName()), kUtf8));
    mb.appendAttachment(adjunto);
    return mb.construct();
}
