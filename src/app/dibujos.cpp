/*
 * Draws the program's icons, background tile, logo and splash picture with QPainter, so no image
 * files are needed. dibuja draws each icon on a 32 x 32 grid; PixmapDibujo scales the painter to
 * the requested side before calling it, and IconoDibujo collects several sizes into one QIcon. The
 * logo and the counter picture use their own grids of 100 x 100 and 200 x 120 in the same way.
 */
#include "app/dibujos.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Every icon is drawn on a 32 x 32 grid and scaled.
constexpr qreal kGrid = 32.0;

// A white sheet with a darker outline and four ruled lines at y 9, 13, 17 and 21; the order and
// quote icons both start from it.
void hoja(QPainter& p, const QColor& color)
{
    p.setPen(QPen(color.darker(160), 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(7, 3, 18, 25), 2, 2);
    p.setPen(QPen(color, 1.6));
    for (int y = 9; y <= 21; y += 4)
        p.drawLine(QPointF(10, y), QPointF(22, y));
}

// Eight teeth, each drawn at the top and then rotated 45 degrees about the centre; save and
// restore keep that translation and rotation away from the hub and the hole drawn after.
void engrane(QPainter& p, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.save();
    p.translate(16, 16);
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-2.5, -13, 5, 7), 1, 1);
        p.rotate(45);
    }
    p.restore();
    p.drawEllipse(QPointF(16, 16), 9, 9);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
}

void dibuja(QPainter& p, Dibujo dibujo)
{
    switch (dibujo) {
    case Dibujo::Ordenes:
        hoja(p, QColor(40, 100, 180));
        p.setBrush(QColor(40, 100, 180));
        p.setPen(Qt::NoPen);
        // A clip at the top edge of the sheet.
        p.drawRoundedRect(QRectF(12, 1, 8, 5), 1.5, 1.5);
        break;
    case Dibujo::Cotizaciones: {
        hoja(p, QColor(40, 140, 80));
        p.setBrush(QColor(40, 140, 80));
        p.setPen(Qt::NoPen);
        // A round badge over the lower right corner, with a white dollar sign centred on it.
        p.drawEllipse(QPointF(23, 23), 8, 8);
        QFont f = p.font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(15, 15, 16, 16), Qt::AlignCenter, QStringLiteral("$"));
        break;
    }
    case Dibujo::Cascada: {
        const QColor tonos[] = {QColor(245, 170, 60), QColor(230, 130, 40), QColor(200, 95, 30)};
        p.setPen(Qt::NoPen);
        // Three bars stepping down to the right, all ending at y 30: i 0 gives y 6 and height 24,
        // i 1 gives y 13 and height 17, and i 2 gives y 20 and height 10.
        for (int i = 0; i < 3; ++i) {
            p.setBrush(tonos[i]);
            p.drawRoundedRect(QRectF(3 + i * 9, 6 + i * 7, 8, 24 - i * 7), 1.5, 1.5);
        }
        break;
    }
    case Dibujo::Diseno:
        p.setPen(QPen(QColor(110, 70, 160), 1.6));
        p.setBrush(QColor(235, 225, 248));
        p.drawRoundedRect(QRectF(4, 5, 24, 22), 2, 2);
        p.drawLine(QPointF(4, 12), QPointF(28, 12));
        p.drawLine(QPointF(12, 12), QPointF(12, 27));
        break;
    case Dibujo::Permisos: {
        QPainterPath escudo;
        escudo.moveTo(16, 3);
        escudo.lineTo(27, 7);
        escudo.cubicTo(27, 19, 22, 25, 16, 29);
        escudo.cubicTo(10, 25, 5, 19, 5, 7);
        escudo.closeSubpath();
        p.setPen(QPen(QColor(150, 30, 30), 1.4));
        p.setBrush(QColor(205, 60, 50));
        p.drawPath(escudo);
        p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 16), QPointF(15, 20));
        p.drawLine(QPointF(15, 20), QPointF(21, 12));
        break;
    }
    case Dibujo::BaseDatos: {
        // A cylinder drawn in this order: the body with its bottom ellipse, then a slightly
        // narrower rectangle without pen that hides the ellipse's upper arc and the body's bottom
        // line inside it, then the lighter top ellipse.
        const QColor color(30, 130, 140);
        p.setPen(QPen(color.darker(150), 1.2));
        p.setBrush(color);
        p.drawRect(QRectF(6, 8, 20, 17));
        p.drawEllipse(QRectF(6, 20, 20, 8));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(6.6, 8, 18.8, 16));
        p.setPen(QPen(color.darker(150), 1.2));
        p.setBrush(color.lighter(150));
        p.drawEllipse(QRectF(6, 4, 20, 8));
        break;
    }
    case Dibujo::Configuracion:
        engrane(p, QColor(100, 110, 125));
        break;
    case Dibujo::AcercaDe: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 100, 180));
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
        p.drawRoundedRect(QRectF(14, 14, 4, 11), 1, 1);
        break;
    }
    case Dibujo::Salir:
        p.setPen(QPen(QColor(90, 90, 90), 1.4));
        p.setBrush(QColor(190, 150, 110));
        p.drawRect(QRectF(5, 4, 14, 24));
        p.setPen(QPen(QColor(200, 50, 40), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(15, 16), QPointF(28, 16));
        p.drawLine(QPointF(23, 11), QPointF(28, 16));
        p.drawLine(QPointF(23, 21), QPointF(28, 16));
        break;
    }
}

} // namespace

QPixmap PixmapDibujo(Dibujo dibujo, int lado)
{
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A side of 48 gives a factor of 1.5, so grid point 32 lands on pixel 48; the transparent fill
    // keeps uncovered pixels clear.
    p.scale(lado / kGrid, lado / kGrid);
    dibuja(p, dibujo);
    return pm;
}

QIcon IconoDibujo(Dibujo dibujo)
{
    QIcon icono;
    // Four ready sizes, so QIcon can pick the one closest to where the icon is shown instead of
    // scaling a single pixmap.
    for (int lado : {16, 24, 32, 48})
        icono.addPixmap(PixmapDibujo(dibujo, lado));
    return icono;
}

QPixmap MosaicoFondo()
{
    QPixmap pm(96, 96);
    pm.fill(QColor(226, 232, 240));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(214, 221, 231), 1));
    // Starting at -96 lets the 45 degree lines cover the whole tile, and because the 12 pixel step
    // divides 96 the stripes carry on across the edges of neighbouring tiles.
    for (int i = -96; i < 96; i += 12)
        p.drawLine(QPointF(i, 96), QPointF(i + 96, 0));
    return pm;
}

QPixmap LogoQuilvas(int lado)
{
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The logo is drawn on a 100 x 100 grid.
    p.scale(lado / 100.0, lado / 100.0);
    QLinearGradient fondo(0, 0, 100, 100);
    fondo.setColorAt(0, QColor(40, 110, 190));
    fondo.setColorAt(1, QColor(20, 60, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(QRectF(4, 4, 92, 92), 18, 18);
    // A "Q" whose tail is a receipt leaving the counter.
    p.setPen(QPen(Qt::white, 11, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(46, 46), 24, 24);
    p.drawLine(QPointF(60, 60), QPointF(78, 78));
    p.setPen(QPen(QColor(250, 200, 60), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(37, 40), QPointF(55, 40));
    p.drawLine(QPointF(37, 50), QPointF(51, 50));
    return pm;
}

QPixmap DibujoMostrador(const QSize& tamano)
{
    QPixmap pm(tamano);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Width and height scale separately, so a size that does not keep the 200:120 ratio stretches
    // the picture.
    p.scale(tamano.width() / 200.0, tamano.height() / 120.0);
    // Counter.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 105, 70));
    p.drawRect(QRectF(0, 78, 200, 42));
    p.setBrush(QColor(175, 130, 90));
    p.drawRect(QRectF(0, 72, 200, 8));
    // Pole display facing the customer.
    p.setBrush(QColor(70, 70, 80));
    p.drawRect(QRectF(38, 30, 4, 42));
    p.drawRoundedRect(QRectF(14, 12, 54, 22), 3, 3);
    p.setBrush(QColor(60, 200, 120));
    p.drawRect(QRectF(18, 16, 46, 14));
    // Cash register.
    p.setBrush(QColor(90, 95, 110));
    p.drawRoundedRect(QRectF(110, 44, 70, 28), 4, 4);
    p.setBrush(QColor(200, 220, 240));
    p.drawRoundedRect(QRectF(120, 20, 40, 22), 3, 3);
    p.setBrush(QColor(230, 230, 235));
    // Two rows of five keys, 12 units apart across and 10 units apart down.
    for (int fila = 0; fila < 2; ++fila)
        for (int col = 0; col < 5; ++col)
            p.drawRect(QRectF(117 + col * 12, 49 + fila * 10, 8, 6));
    return pm;
}
