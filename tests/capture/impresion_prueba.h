#pragma once

// An order to print from the capture window: its article, the folios of its
// cash register and the format the print window offers first.
#include "ventana_captura_prueba.h"

#include "shell/formatos_instalados.h"
#include "shell/registro.h"
#include "support/formas_prueba.h"

inline const QString kForma = QStringLiteral("Prueba entrega");

// Cash register 1 numbers the orders R7, R8, ...; a format in "Formas" that
// prints the hand-over row; the user's last choice is `forma` (kForma unless given).
inline void prepara(CapturaPrueba& p, const QString& ultimaForma = kForma)
{
    p.ejecuta(QStringLiteral("update folios_cajas set serie = 'R', consecutivo = 7 where caja_id = 1 and tipo_docto = 'O'"));
    p.articulo(Money::fromDouble(100), {}, kClave);
    Sesion& s = p.sesion();
    formasprueba::agrega(s, CarpetaFormas(s.qConfig()), kForma,
                         formasprueba::plantilla(QStringLiteral("ENTREGA"),
                                                 QStringLiteral("select tipo as A, folio || '/' || foldoc as B "
                                                                "from zrt_datosrb")));
    QString forma = ultimaForma;
    s.registro().ValorRegistro(QStringLiteral("Quilvas"), QStringLiteral("Órdenes Quilvas"), s.Usuario,
                               QStringLiteral("Forma"), forma, false);
}

// A line of two of the article, typed.
inline void capturaLinea(const Orden& o)
{
    o.escribe(0, ColumnaDetalle::Clave, kClave);
    o.escribe(0, ColumnaDetalle::Cantidad, QStringLiteral("2"));
}

