/*
 * Rounds a double to fixed decimals using the digits of its shortest decimal text, not its binary
 * value, carrying by hand and adding the sign last.
 */
#include "printing/redondeo_decimal.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

QString RedondeaDecimal(double valor, int decimales)
{
    if (!std::isfinite(valor))
        throw std::runtime_error("No es un número: " + QString::number(valor).toStdString());
    // Negative decimals act as zero.
    decimales = std::max(decimales, 0);
    const QString texto = QString::number(std::fabs(valor), 'f', QLocale::FloatingPointShortest);
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    const QString entero = punto < 0 ? texto : texto.left(punto);
    // Padded to one digit past decimales so the deciding digit always exists: 2.5 with 2 decimals
    // gives "500".
    const QString fraccion = (punto < 0 ? QString() : texto.mid(punto + 1)).leftJustified(decimales + 1, QLatin1Char('0'));

    QString digitos = entero + fraccion.left(decimales);
    // Example: 9.96 with 1 decimal gives digits "99"; the '6' carries them to "100", hence "10.0".
    if (fraccion.at(decimales) >= QLatin1Char('5')) {
        qsizetype i = digitos.size() - 1;
        while (i >= 0 && digitos.at(i) == QLatin1Char('9'))
            digitos[i--] = QLatin1Char('0');
        if (i < 0)
            digitos.prepend(QLatin1Char('1'));
        else
            digitos[i] = QChar(digitos.at(i).unicode() + 1);
    }
    QString resultado = digitos.left(digitos.size() - decimales);
    if (decimales > 0)
        resultado += QLatin1Char('.') + digitos.right(decimales);
    // No "-0.00": a negative value that rounds to zero is zero.
    const bool cero = digitos.count(QLatin1Char('0')) == digitos.size();
    if (std::signbit(valor) && !cero)
        resultado.prepend(QLatin1Char('-'));
    return resultado;
}
