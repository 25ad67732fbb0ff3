#pragma once

#include "printing/autenticador_google.h"

#include <QString>

#include <functional>

class QWidget;
class Sesion;

// The document the print window sends in e-mail mode.
struct DatosCorreo {
    QString remitenteNombre; // the print window's caption
    QString Documento;       // names the PDF file
    QString CorreoCli;       // the address offered
    QString asunto;          // capture's caption + " " + folio
    QString folio;
};

// "Enviar" of the print window: the PDF made by generaPdf in a private
// temporary folder, the address dialog, then EnviaCorreo with the account of
// the settings. True when the message was handed to the server. The PDF is
// always deleted. Failures throw ErrorCorreo with "Error al crear archivo
// PDF:" + CR + their text.
bool EnviaDocumento(QWidget* padre, Sesion& sesion, const DatosCorreo& datos,
                    const std::function<void(const QString& rutaPdf)>& generaPdf,
                    const NavegadorAutorizacion& navegador = NavegadorAutorizacion());
