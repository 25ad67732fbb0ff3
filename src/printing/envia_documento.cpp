/*
 * Drives the print window's e-mail send. The caller's callback writes the PDF into a folder made
 * for this call only, the address dialog confirms the recipients, and EnviaCorreo sends using the
 * account read from the session's settings. textoDe takes the user text out of each exception kind
 * this path can raise. Every exception from any step is rethrown as one ErrorCorreo. The hourglass
 * covers PDF generation and the send, but it is released while the modal dialog is open.
 */
#include "printing/envia_documento.h"

#include "db/error.h"
#include "printing/cuenta_correo.h"
#include "printing/envia_correo.h"
#include "printing/error_correo.h"
#include "printing/error_reporte.h"
#include "printing/tfdircorreo.h"
#include "shell/sesion.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {
// Checks the most specific known types first and returns the text meant for the user; any other
// exception falls back to what(), decoded as UTF-8.
QString textoDe(const std::exception& e)
{
    if (auto c = dynamic_cast<const ErrorCorreo*>(&e))
        return c->texto();
    if (auto r = dynamic_cast<const ErrorReporte*>(&e))
        return r->texto();
    if (auto d = dynamic_cast<const db::Error*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

// The hourglass for as long as it lives, but not over the address dialog.
struct Reloj {
    Reloj() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Reloj() { QApplication::restoreOverrideCursor(); }
};
} // namespace

bool EnviaDocumento(QWidget* padre, Sesion& sesion, const DatosCorreo& datos,
                    const std::function<void(const QString&)>& generaPdf, const NavegadorAutorizacion& navegador)
{
    // A folder of this send only, so that two sends never share a file; it
    // goes with the PDF when this returns.
    QTemporaryDir carpeta;
    try {
        if (!carpeta.isValid())
            throw ErrorCorreo(carpeta.errorString());
        QString nombre = datos.Documento;
        // A slash of either kind would make filePath point into a subfolder, so each one becomes a
        // dash. For example, "F/12\3" gives "F-12-3.pdf".
        nombre.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
        const QString pdf = carpeta.filePath(nombre + QStringLiteral(".pdf"));
        {
            // Scoped to this block so the normal cursor is back before the dialog opens.
            Reloj reloj;
            generaPdf(pdf);
        }
        TfDirCorreo dialogo(datos.CorreoCli, padre);
        // Cancelling returns false without sending; the PDF still goes away with the folder.
        if (dialogo.exec() != QDialog::Accepted)
            return false;
        Reloj reloj;
        const CuentaCorreo cuenta = LeeCuentaCorreo(sesion.registro());
        return EnviaCorreo(cuenta, {datos.remitenteNombre, pdf, datos.folio, dialogo.direcciones(), datos.asunto},
                           navegador);
    } catch (const std::exception& e) {
        // This also catches the ErrorCorreo thrown above and by EnviaCorreo, so their text gets
        // the same prefix.
        throw ErrorCorreo(QStringLiteral("Error al crear archivo PDF:") + QLatin1Char('\r') + textoDe(e));
    }
}
