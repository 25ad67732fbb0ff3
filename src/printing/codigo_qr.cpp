/*
 * Renders text as a QR code image, one pixel per module with a blank border of margen pixels; a
 * null image when encoding fails.
 */
#include "printing/codigo_qr.h"

#include <qrencode.h>

#include <memory>

QImage CodigoQr(const QString& texto, CorreccionQr correccion, int margen)
{
    const QRecLevel nivel = correccion == CorreccionQr::Baja ? QR_ECLEVEL_L : QR_ECLEVEL_M;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> codigo(
        QRcode_encodeString(texto.toUtf8().constData(), 0, nivel, QR_MODE_8, 1), &QRcode_free);
    if (!codigo)
        return {};
    // A 21-module code with margen 4 is 29 pixels square.
    const int lado = codigo->width + 2 * margen;
    QImage imagen(lado, lado, QImage::Format_Mono);
    imagen.setColor(0, qRgb(255, 255, 255));
    imagen.setColor(1, qRgb(0, 0, 0));
    imagen.fill(0);
    for (int y = 0; y < codigo->width; ++y)
        for (int x = 0; x < codigo->width; ++x)
            if (codigo->data[y * codigo->width + x] & 1)
                imagen.setPixel(x + margen, y + margen, 1);
    return imagen;
}
