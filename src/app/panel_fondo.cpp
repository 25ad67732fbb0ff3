/*
 * Paints the tiled background with the company name, and keeps the hosted module windows filling
 * the panel on every resize.
 */
#include "app/panel_fondo.h"

#include "app/dibujos.h"
#include "shell/tmform.h"

#include <QPainter>
#include <QtMath>

PanelFondo::PanelFondo(QWidget* parent)
    : QWidget(parent)
    , BackImage(MosaicoFondo())
{
}

void PanelFondo::setNomEmp(const QString& nombre)
{
    m_nomEmp = nombre;
    update();
}

void PanelFondo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PintaFondo(p);
}

void PanelFondo::PintaFondo(QPainter& p)
{
    if (!BackImage.isNull()) {
        // One more than the rounded count always covers the side: a height of 700 over 96 rounds
        // to 7, and adding 1 gives 8 rows, or 768 pixels.
        const int filas = qRound(double(height()) / BackImage.height()) + 1;
        const int columnas = qRound(double(width()) / BackImage.width()) + 1;
        for (int f = 0; f < filas; ++f)
            for (int c = 0; c < columnas; ++c)
                p.drawPixmap(c * BackImage.width(), f * BackImage.height(), BackImage);
    }
    QFont letra(QStringLiteral("Tahoma"), 22);
    p.setFont(letra);
    p.setBrush(Qt::NoBrush);
    // The name is drawn twice, a grey copy one pixel down and to the right of the black one, as a
    // shadow.
    const QRect area = rect().adjusted(0, 0, -10, -10);
    p.setPen(QColor(128, 128, 128));
    p.drawText(area.translated(11, 11), Qt::AlignLeft | Qt::AlignTop, m_nomEmp);
    p.setPen(Qt::black);
    p.drawText(area.translated(10, 10), Qt::AlignLeft | Qt::AlignTop, m_nomEmp);
}

void PanelFondo::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    const QList<TMForm*> ventanas = findChildren<TMForm*>(Qt::FindDirectChildrenOnly);
    for (TMForm* v : ventanas) {
        // Only hosted windows, whose Tag is not -1, are resized; top-level ones keep their own
        // geometry.
        if (v->Tag != -1)
            v->setGeometry(rect());
    }
}
