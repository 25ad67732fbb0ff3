#pragma once

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;
struct DocumentoReporte;
struct PaginaReporte;

// Paints generated pages: on a paged device (a printer, a PDF writer), as
// a PDF file, or as the image of one page for a preview.
namespace DibujoReporte {

// The device takes the report's paper with no margins of its own; every
// page is painted, with a new page between them. Throws ErrorReporte when
// the device refuses to begin (a printer or output file that cannot be opened).
void pinta(const DocumentoReporte& documento, QPagedPaintDevice& dispositivo);
// Writes the PDF atomically: on a failure the file is not left half written.
// Throws ErrorReporte when the file cannot be written.
void guardaPdf(const DocumentoReporte& documento, const QString& archivo);
// The page at the given resolution, white paper.
QImage imagenPagina(const DocumentoReporte& documento, int pagina, int puntosPorPulgada);

} // namespace DibujoReporte
