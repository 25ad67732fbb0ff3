#pragma once

#include <QImage>
#include <QString>

// The QR code of a text (UTF-8, error correction level M), one pixel per
// module, black on white; a null image when the text is too long for a code.
QImage CodigoQr(const QString& texto);
