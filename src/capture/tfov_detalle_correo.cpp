// E-mail from the capture window: the print window in e-mail mode over the
// document the capture model handed over.
#include "capture/tfov_detalle.h"

#include "capture/captura.h"
#include "printing/envia_documento.h"
#include "printing/tfimprimirformat.h"
#include "shell/sesion.h"

#include <QLineEdit>

void Tfov_detalle::bMailClick()
{
    // A refused cell value cancels the mailing; otherwise the buttons are refreshed after the
    // model's work.
    if (!confirmaCelda())
        return;
    m_captura->EnviaPorCorreo();
    habilitaBotones();
}

bool Tfov_detalle::muestraCorreo(int folderId, const QString& correoCliente)
{
    // The print window opens on the session's update transaction for the given folder and is
    // switched to e-mail mode before it is shown.
    TfImprimirFormat impresion(m_sesion, m_sesion.fbUpdateTrans, folderId, this);
    impresion.Sistema = QStringLiteral("Quilvas");
    impresion.Ventana = QStringLiteral("Ordenes Quilvas");
    impresion.Documento = windowTitle() + vFolio->text();
    impresion.CorreoCli = correoCliente;
    impresion.setWindowTitle(windowTitle());
    impresion.modoCorreo();
    const DatosCorreo datos{impresion.windowTitle(), impresion.Documento, correoCliente,
                            windowTitle() + QLatin1Char(' ') + vFolio->text(), vFolio->text()};
    // The callback holds impresion and datos by reference, and both live only until exec returns.
    impresion.alEnviar = [this, &impresion, &datos] {
        return EnviaDocumento(&impresion, m_sesion, datos,
                              [&impresion](const QString& ruta) { impresion.GeneraPdf(ruta); });
    };
    return impresion.exec() == QDialog::Accepted;
}
