#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// A generated report: pages of positioned drawing primitives, with every
// value already evaluated, so painting them can no longer fail.
// Lengths are millimetres from the top-left corner of the paper.
struct PrimitivaReporte {
    enum class Tipo { Texto, Linea, Caja, Imagen };

    Tipo tipo = Tipo::Texto;
    QRectF rect;
    QString texto;
    QString fuente;
    double puntos = 10;
    bool negrita = false;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    double grosor = 0.3;
    bool ajuste = false; // wraps between words at the rectangle's width, inside a longer word
    QImage imagen;
    bool pixelesNitidos = false; // a code scanned by machines: no smoothing when scaled
};

struct PaginaReporte {
    std::vector<PrimitivaReporte> primitivas;
};

struct DocumentoReporte {
    QString forma;
    QSizeF papel;
    std::vector<PaginaReporte> paginas;
};
