/*
 * Builds quote headers and their lines with test defaults and writes them straight into
 * zrt_ov_cotiza and zrt_ov_cotiza_det through the fixture's ejecuta, binding every value as a
 * named parameter. Nothing is committed here, so callers add their rows and then call confirma
 * once.
 */
#pragma once

#include "capture/captura_prueba.h"

#include <QDate>
#include <QString>

// Quotes written straight into the system's tables, as the capture window
// leaves them, on the fixture's transaction (the test commits).
struct CotizacionPrueba {
    int folio = 0;
    QDate fecha;
    // Zero stands for the fixture's own client, which inserta puts in its place.
    int cliente = 0;
    double total = 0;
    QString observaciones{};
    QString estatus = QStringLiteral("A");
    int tipoPrecio = 1;
    QString usuario = QStringLiteral("CAJERO1");
};

inline void inserta(CapturaPrueba& p, const CotizacionPrueba& c)
{
    // The :cliente value falls back to p.cliente() when the quote leaves cliente at 0.
    p.ejecuta(QStringLiteral("insert into zrt_ov_cotiza (folio, fecha, cliente_id, total, u_modifica, observaciones, estatus,"
                             " tipo_precio) values (:folio, :fecha, :cliente, :total, :usuario, :obs, :estatus, :tipo)"),
              {{QStringLiteral("folio"), c.folio}, {QStringLiteral("fecha"), c.fecha},
               {QStringLiteral("cliente"), c.cliente ? c.cliente : p.cliente()}, {QStringLiteral("total"), c.total},
               {QStringLiteral("usuario"), c.usuario}, {QStringLiteral("obs"), c.observaciones},
               {QStringLiteral("estatus"), c.estatus}, {QStringLiteral("tipo"), c.tipoPrecio}});
}

struct LineaCotizacionPrueba {
    int articulo = 0;
    QString clave{};
    double cantidad = 1;
    double descuento = 0;
    double precio1 = 0;
    double precio2 = 0;
    // A rate, so 0.16 adds 16% to a price.
    double iva = 0.16;
};

inline void inserta(CapturaPrueba& p, int folio, int partida, const LineaCotizacionPrueba& l)
{
    // The :p1 parameter fills both precio1 and precio, so a line's precio equals its list-1 price,
    // and rol is always 'N'.
    p.ejecuta(QStringLiteral("insert into zrt_ov_cotiza_det (folio, partida, articulo_id, cantidad, descuento, precio1,"
                             " precio2, iva, clave_articulo, precio, rol)"
                             " values (:folio, :partida, :articulo, :cantidad, :descuento, :p1, :p2, :iva, :clave, :p1, 'N')"),
              {{QStringLiteral("folio"), folio}, {QStringLiteral("partida"), partida},
               {QStringLiteral("articulo"), l.articulo}, {QStringLiteral("cantidad"), l.cantidad},
               {QStringLiteral("descuento"), l.descuento}, {QStringLiteral("p1"), l.precio1},
               {QStringLiteral("p2"), l.precio2}, {QStringLiteral("iva"), l.iva}, {QStringLiteral("clave"), l.clave}});
}
