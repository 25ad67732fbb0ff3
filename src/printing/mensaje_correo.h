#pragma once

// The MIME message shared by both ways of sending (only their sources
// include this: VMime stays out of every other header).

#include "printing/cuenta_correo.h"
#include "printing/envia_correo.h"

#include <QStringList>

#include <vmime/vmime.hpp>

// The recipients typed, one address per entry; an entry that is not exactly
// one address throws ErrorCorreo, so that nothing in it can become a header
// or another recipient.
QStringList DireccionesEnvio(const QString& direcciones);

// Throws "No se encontró el reporte." when the PDF is not there; with
// registra, logs why first.
void VerificaAdjunto(const QString& archivoPdf, bool registra);

enum class ModoDestinatarios {
    Para,           // every address in To
    OcultosSalvoUno // every address in Bcc, but a single one in To
};

// Sender, subject, body, recipients and the PDF (which must exist).
vmime::shared_ptr<vmime::message> ConstruyeMensaje(const CuentaCorreo& cuenta, const DatosEnvio& datos,
                                                   ModoDestinatarios modo);
