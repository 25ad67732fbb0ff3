#pragma once

#include <QImage>
#include <QString>

enum class CorreccionQr { Baja, Media };

// The QR code of a text (UTF-8), one pixel per module, black on white, with a
// quiet zone of `margen` modules around it; a null image when the text is
// too long for a code.
QImage CodigoQr(const QString& texto, CorreccionQr correccion = CorreccionQr::Media, int margen = 4);
