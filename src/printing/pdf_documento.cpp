/*
 * Hands the stored document over on the session's update transaction, runs the format on that
 * transaction with parameter 0, and saves the resulting pages as a PDF.
 */
#include "printing/pdf_documento.h"

#include "printing/dibujo_reporte.h"
#include "printing/motor_formas.h"
#include "shell/actualizacion.h"
#include "shell/sesion.h"

void GuardaPdfDocumento(Sesion& sesion, const QString& forma, const QByteArray& plantilla,
                        const DocumentoImpreso& documento, const QString& archivo)
{
    Actualizacion entrega(sesion); // never confirmed
    RetiraDocumentos(sesion.Query());
    EntregaDocumento(sesion.Query(), documento);
    const MotorFormas motor(sesion);
    DibujoReporte::guardaPdf(motor.genera(forma, plantilla, sesion.fbUpdateTrans, 0), archivo);
}
