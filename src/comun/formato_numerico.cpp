/*
 * Formats Money by hand from a picture rather than through QLocale. FormatoImporte splits the
 * picture into a prefix, an integer digit pattern, decimal zeros and a suffix. It then scales the
 * amount to at most the 4 decimals Money holds and rebuilds the text with grouping and zero
 * padding. TextoMoneda only builds a picture for it, and FijaFormatoNumerico sets the default
 * locale used elsewhere.
 */
#include "comun/formato_numerico.h"

#include <QLocale>

namespace {

bool esDigitoDePatron(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',');
}

// Puts "," before each digit whose count of remaining digits is a multiple of 3: "1234567" becomes
// "1,234,567" and "123" stays as it is.
QString agrupaMiles(const QString& digitos)
{
    QString r;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += QLatin1Char(',');
        r += digitos.at(i);
    }
    return r;
}

} // namespace

void FijaFormatoNumerico()
{
    // Spanish (Mexico) writes 1,234.50 and uses "$", which is what the
    // system's texts expect.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
}

QString FormatoImporte(const QString& patron, const Money& importe)
{
    const qsizetype n = patron.size();
    qsizetype i = 0;
    // The prefix is everything before the first "#", "0", "," or ".". For "$#,##0.00", i = 1, the
    // integer pattern is "#,##0", decimales = 2 and k = 9, so there is no suffix.
    while (i < n && !esDigitoDePatron(patron.at(i)) && patron.at(i) != QLatin1Char('.'))
        ++i;
    qsizetype j = i;
    while (j < n && esDigitoDePatron(patron.at(j)))
        ++j;
    const QString parteEntera = patron.mid(i, j - i);
    int decimales = 0;
    qsizetype k = j;
    if (k < n && patron.at(k) == QLatin1Char('.')) {
        ++k;
        while (k < n && patron.at(k) == QLatin1Char('0')) {
            ++decimales;
            ++k;
        }
    }

    // Money holds 4 decimals: further ones are always zeros.
    const int exactos = qMin(decimales, 4);
    // Example: "$#,##0.00" with 1234.5 gives escalado 123450, unidad 100, entero 1234 and a
    // remainder of 50, so the result is "$1,234.50".
    const qint64 escalado = importe.toScaled(exactos);
    const qint64 absoluto = escalado < 0 ? -escalado : escalado;
    qint64 unidad = 1;
    for (int d = 0; d < exactos; ++d)
        unidad *= 10;

    const qint64 entero = absoluto / unidad;
    // A zero integer part produces no digits, so only the picture's "0"s write a zero: "#,##0.00"
    // gives "0.50" while "#,###.00" gives ".50".
    QString digitos = entero == 0 ? QString() : QString::number(entero);
    const int minimos = int(parteEntera.count(QLatin1Char('0')));
    if (digitos.size() < minimos)
        digitos = digitos.rightJustified(minimos, QLatin1Char('0'));
    if (parteEntera.contains(QLatin1Char(',')))
        digitos = agrupaMiles(digitos);

    QString texto = patron.left(i) + digitos;
    if (decimales > 0)
        texto += QLatin1Char('.') + QString::number(absoluto % unidad).rightJustified(exactos, QLatin1Char('0'))
            + QString(decimales - exactos, QLatin1Char('0'));
    texto += patron.mid(k);
    // The minus goes before the prefix, so -5 with "$#,##0" gives "-$5". An amount that scales to
    // 0 is written without a sign.
    return escalado < 0 ? QLatin1Char('-') + texto : texto;
}

QString TextoMoneda(int decimales, bool conSigno, const Money& importe)
{
    QString patron = conSigno ? QStringLiteral("$#,##0") : QStringLiteral("#,##0");
    if (decimales > 0)
        patron += QLatin1Char('.') + QString(decimales, QLatin1Char('0'));
    return FormatoImporte(patron, importe);
}
