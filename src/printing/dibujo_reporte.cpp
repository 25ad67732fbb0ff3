/*
 * Turns a generated report into painted output. A page painter scales each millimetre rectangle to
 * device pixels and draws text, lines, boxes and images. pinta drives it over every page of a
 * printer or PDF device after setting paper and margins. guardaPdf wraps pinta in a PDF writer on
 * an atomically saved file, and imagenPagina paints one page onto a white image.
 */
#include "printing/dibujo_reporte.h"

#include "printing/documento_reporte.h"
#include "printing/error_reporte.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// Paints one page in device pixels: millimetres are scaled here rather than
// through the painter, so that font sizes stay in points.
void pintaPagina(QPainter& painter, const PaginaReporte& pagina, double pixelesPorMm)
{
    // Example: at 300 dpi, 300 / 25.4 ≈ 11.81 pixels per mm, so a 10 × 5 mm rectangle at (20, 30)
    // becomes about 118 × 59 pixels at (236, 354).
    auto aDispositivo = [pixelesPorMm](const QRectF& mm) {
        return QRectF(mm.x() * pixelesPorMm, mm.y() * pixelesPorMm, mm.width() * pixelesPorMm,
                      mm.height() * pixelesPorMm);
    };
    for (const PrimitivaReporte& p : pagina.primitivas) {
        const QRectF r = aDispositivo(p.rect);
        // Stroke width is in millimetres too; the brush is cleared so boxes stay unfilled.
        painter.setPen(QPen(Qt::black, p.grosor * pixelesPorMm));
        painter.setBrush(Qt::NoBrush);
        switch (p.tipo) {
        case PrimitivaReporte::Tipo::Texto: {
            QFont fuente;
            if (!p.fuente.isEmpty())
                fuente.setFamily(p.fuente);
            fuente.setPointSizeF(p.puntos);
            fuente.setBold(p.negrita);
            painter.setFont(fuente);
            painter.drawText(r, int(p.alineacion) | (p.ajuste ? Qt::TextWordWrap : Qt::TextSingleLine), p.texto);
            break;
        }
        case PrimitivaReporte::Tipo::Linea:
            // A line runs corner to corner of its rectangle, so a zero-height rectangle gives a
            // horizontal line.
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PrimitivaReporte::Tipo::Caja:
            painter.drawRect(r);
            break;
        case PrimitivaReporte::Tipo::Imagen: {
            // The image keeps its proportions and sits at the rectangle's top-left: a 100 × 50
            // image in a 40 × 40 mm box fills 40 × 20 mm.
            const QSizeF lado = QSizeF(p.imagen.size()).scaled(r.size(), Qt::KeepAspectRatio);
            const QRectF destino(r.topLeft(), lado);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, !p.pixelesNitidos);
            painter.drawImage(destino, p.imagen);
            break;
        }
        }
    }
}

} // namespace

namespace DibujoReporte {

void pinta(const DocumentoReporte& documento, QPagedPaintDevice& dispositivo)
{
    dispositivo.setPageLayout(QPageLayout(QPageSize(documento.papel, QPageSize::Millimeter), QPageLayout::Portrait,
                                          QMarginsF(), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&dispositivo))
        throw ErrorReporte(QStringLiteral("No se pudo empezar a imprimir: la impresora o el archivo de salida no "
                                          "acepta el documento"));
    const double pixelesPorMm = dispositivo.logicalDpiX() / 25.4;
    // A printer may keep margins it cannot print on; the painter starts inside
    // them, and the report's positions are measured from the paper's edge.
    const QMarginsF margenes = dispositivo.pageLayout().margins(QPageLayout::Millimeter);
    // Example: at 600 dpi (about 23.6 pixels per mm), 5 mm margins shift the painter back by about
    // 118 pixels on each axis.
    painter.translate(-margenes.left() * pixelesPorMm, -margenes.top() * pixelesPorMm);
    for (size_t i = 0; i < documento.paginas.size(); ++i) {
        // newPage is called only between pages, so no blank page trails the document.
        if (i > 0)
            dispositivo.newPage();
        pintaPagina(painter, documento.paginas[i], pixelesPorMm);
    }
}

void guardaPdf(const DocumentoReporte& documento, const QString& archivo)
{
    QSaveFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly))
        throw ErrorReporte(QStringLiteral("No se puede crear el archivo %1: %2").arg(archivo, salida.errorString()));
    {
        // The writer lives in this block so it is gone before commit. If painting throws, the save
        // file is dropped uncommitted and the target file is not replaced.
        QPdfWriter pdf(&salida);
        pdf.setCreator(QStringLiteral("Quilvas"));
        pdf.setTitle(documento.forma);
        pinta(documento, pdf);
    }
    if (!salida.commit())
        throw ErrorReporte(QStringLiteral("No se puede escribir el archivo %1: %2").arg(archivo, salida.errorString()));
}

QImage imagenPagina(const DocumentoReporte& documento, int pagina, int puntosPorPulgada)
{
    const double pixelesPorMm = puntosPorPulgada / 25.4;
    // Example: 210 × 297 mm paper at 300 dpi gives about 2480 × 3508 pixels, recorded as 11811
    // dots per metre.
    QImage imagen(QSizeF(documento.papel * pixelesPorMm).toSize(), QImage::Format_RGB32);
    imagen.setDotsPerMeterX(qRound(pixelesPorMm * 1000));
    imagen.setDotsPerMeterY(qRound(pixelesPorMm * 1000));
    imagen.fill(Qt::white);
    QPainter painter(&imagen);
    painter.setRenderHint(QPainter::Antialiasing);
    // at() throws std::out_of_range for a page number outside the document.
    pintaPagina(painter, documento.paginas.at(size_t(pagina)), pixelesPorMm);
    return imagen;
}

} // namespace DibujoReporte
