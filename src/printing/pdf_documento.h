#pragma once

#include "shell/entrega_documento.h"

#include <QByteArray>
#include <QString>

class Sesion;

// A format printed to a PDF file for one stored document as capture prints
// it: the document handed over on the session's update transaction and the
// engine of the print window. Nothing stays behind: the hand-over is rolled
// back. Throws ErrorReporte with the engine's message, or db::Error.
void GuardaPdfDocumento(Sesion& sesion, const QString& forma, const QByteArray& plantilla,
                        const DocumentoImpreso& documento, const QString& archivo);
