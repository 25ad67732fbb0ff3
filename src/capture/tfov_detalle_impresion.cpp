// Printing from the capture window: the print window over the document the
// capture model handed over on the update transaction.
#include "capture/tfov_detalle.h"

#include "capture/captura.h"
#include "comun/ejecuta_con_aviso.h"
#include "printing/tfimprimirformat.h"
#include "shell/sesion.h"

#include <QApplication>
#include <QLineEdit>

void Tfov_detalle::bPrintClick()
{
    if (!confirmaCelda())
        return;
    EjecutaConAviso([this] { m_captura->Imprime(); });
    habilitaBotones();
}

// Quick printing presses "Imprimir" on the window never shown, under the
// hourglass; otherwise the user chooses in it. Its failures go to the caller.
void Tfov_detalle::muestraImpresion(int folderId, bool rapida)
{
    TfImprimirFormat impresion(m_sesion, m_sesion.fbUpdateTrans, folderId, this);
    impresion.Sistema = QStringLiteral("Quilvas");
    impresion.Ventana = QStringLiteral("Órdenes Quilvas");
    impresion.Documento = windowTitle() + vFolio->text();
    impresion.setWindowTitle(windowTitle());
    if (!rapida) {
        impresion.exec();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        impresion.Imprimir();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}
