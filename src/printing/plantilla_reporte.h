#pragma once

#include <QByteArray>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

// A report format as written in rb_item.template (JSON; see docs/formatos.md).
// Lengths are millimetres, from the top-left corner of the band.
struct ElementoReporte {
    enum class Tipo { Texto, Campo, Expresion, Imagen, Linea, Caja, Qr };

    Tipo tipo = Tipo::Texto;
    QString nombre;      // for messages: given, or "<banda> <n>"
    QRectF rect;         // a line goes from the top-left to the bottom-right corner
    // Where the value comes from: literal text, a field or a script expression.
    QString texto;
    QString campo;
    QString vista;       // the data view of campo; empty: the detail view
    QString expresion;
    bool suma = false;   // campo: the sum over the band's rows instead of one row's value
    QString formato;     // display format of numbers and dates
    QString fuente;
    double puntos = 10;
    bool negrita = false;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    double grosor = 0.3; // pen of lines and boxes
    bool ajuste = false; // text over several lines (a seal, longer than a line, is broken inside)
    QImage imagen;       // a fixed picture; with an expression, the picture it gives
};

struct BandaReporte {
    QString nombre;
    double alto = 0;
    std::vector<ElementoReporte> elementos;
};

struct GrupoReporte {
    QString campo;
    std::optional<BandaReporte> encabezado;
    std::optional<BandaReporte> pie;
};

struct VistaReporte {
    QString nombre;
    QString sql;
};

struct PlantillaReporte {
    // The values a report has before its template says otherwise: letter paper, 6.35 mm margins.
    QString forma;                       // the format's name, for messages
    QSizeF papel{215.9, 279.4};
    QMarginsF margenes{6.35, 6.35, 6.35, 6.35};
    std::vector<VistaReporte> vistas;
    QString script;
    std::optional<BandaReporte> titulo;
    std::optional<BandaReporte> encabezadoPagina;
    std::optional<BandaReporte> detalle;
    QString vistaDetalle;
    std::vector<GrupoReporte> grupos;   // outermost first
    std::optional<BandaReporte> resumen;
    std::optional<BandaReporte> piePagina;

    // Every band the template has.
    std::vector<const BandaReporte*> bandas() const;

    // Reads a template; throws ErrorReporte naming the format and the element at fault.
    static PlantillaReporte lee(const QString& forma, const QByteArray& json);
};
