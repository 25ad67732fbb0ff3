/*
 * Builds the byte sequences of the display's screens. Linea pads text to the 20-column width, and
 * Pantalla joins two lines with a carriage return and narrows each character to one byte. The
 * Pantalla functions fill both lines for each moment of a sale.
 */
#include "shell/display_pantalla.h"

#include "comun/formato_numerico.h"

namespace display {

namespace {

// The display's own line break is a carriage return, so breaks inside a
// text would split the screen.
QString enUnaLinea(QString texto)
{
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

} // namespace

QString Linea(const QString& izquierda, const QString& derecha)
{
    // For "Total" (5) and "$12.50" (6) this gives 9 blanks; a negative count is clamped to 0, so
    // overlong text is kept whole.
    const qsizetype blancos = kAncho - izquierda.size() - derecha.size();
    return izquierda + QString(qMax<qsizetype>(0, blancos), QLatin1Char(' ')) + derecha;
}

QByteArray Pantalla(const QString& linea1, const QString& linea2)
{
    const QString texto = linea1 + QLatin1Char('\r') + linea2;
    QByteArray bytes;
    bytes.reserve(texto.size());
    // Characters above 0xFF lose their high byte, e.g. U+0141 is sent as 0x41.
    for (QChar c : texto)
        bytes.append(char(c.unicode() & 0xFF));
    return bytes;
}

QByteArray PantallaLimpia()
{
    // Two lines of 20 blanks overwrite whatever the display showed before.
    return Pantalla(Linea({}, {}), Linea({}, {}));
}

QByteArray PantallaSaludo()
{
    return Pantalla(QStringLiteral("*** BIENVENIDOS *** "), QStringLiteral("***** BUEN DIA *****"));
}

QByteArray PantallaCierre()
{
    return Pantalla(QStringLiteral("*** Lo sentimos *** "), QStringLiteral("*** caja cerrada ***"));
}

QByteArray PantallaArticulo(const QString& nombre, double cantidad, const Money& neto)
{
    return Pantalla(Linea(enUnaLinea(nombre).left(kAncho), {}),
                    Linea(QString::number(cantidad, 'g', 15), FormatoImporte(QStringLiteral("$#,###.00"), neto)));
}

QByteArray PantallaTotal(const QString& total, const QString& observaciones)
{
    return Pantalla(Linea(QStringLiteral("Total"), total), Linea(enUnaLinea(observaciones).left(kAncho), {}));
}

} // namespace display
