/*
 * Small conversions that format scripts call: fixed-decimal padding, masking of card digits,
 * rounding to a step read from Min's text, the shortest text of a money value, splitting a
 * currency legend, and amounts in words. Each is a free function with no shared state.
 */
#include "printing/funciones_texto.h"

#include "comun/importe_con_letra.h"
#include "comun/importe_fuera_de_rango.h"
#include "comun/texto.h"
#include "printing/redondeo_decimal.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

QString NumStr(double cantidad, int ancho, int decimales)
{
    // rightJustified does not truncate, so a rounded text longer than ancho comes back whole, and
    // a shorter one gets blanks on the left up to ancho characters.
    return RedondeaDecimal(cantidad, decimales).rightJustified(ancho, QLatin1Char(' '));
}

QString ProtegeNumTarjeta(const QString& numero, QChar proteccion, int longTerminacion)
{
    // A negative terminación counts as zero and hides every character; "1234567812345678" with 4
    // gives twelve copies of proteccion followed by "5678".
    const qsizetype visibles = std::max(longTerminacion, 0);
    if (visibles >= numero.size())
        return numero;
    return RepiteCaracter(proteccion, int(numero.size() - visibles)) + numero.right(visibles);
}

double RoundMin(double cant, double min)
{
    double m = 1;
    // The general form: fixed from 10^-4 to 10^15, otherwise an exponent
    // without sign or leading zeros ("1.5E-5", "2E20").
    const double magnitud = std::fabs(min);
    const bool fijo = magnitud == 0 || (magnitud >= 1e-4 && magnitud < 1e15);
    QString t = QString::number(min, fijo ? 'f' : 'E', QLocale::FloatingPointShortest);
    static const QRegularExpression exponente(QStringLiteral("E\\+?(-?)0*(\\d)"));
    t.replace(exponente, QStringLiteral("E\\1\\2"));
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    // Min = 1 has no decimals: an integer, as 0.5 and 5 give (never a
    // multiplier of 0, which would divide 0 by 0).
    if (min != 1 && punto >= 0) {
        // Keeps the integer digits, drops the point and the first decimal. For example, "0.005"
        // becomes "0" + "05" = "005", three characters, so m is 10^2; 1.236 then gives 123.6,
        // rounded to 124, which is 1.24.
        const QString resto = t.left(punto) + t.mid(punto + 2);
        if (resto.size() > 2)
            m = std::pow(10.0, double(resto.size() - 1));
    }
    return std::nearbyint(cant * m) / m; // the default rounding mode: ties to even
}

QString CurrToStr(const Money& valor)
{
    QString texto = valor.toString(4);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char('.')))
        texto.chop(1);
    // Trailing zeros go first, then a bare point: "12.5000" gives "12.5" and "3.0000" gives "3". A
    // text of "-0.0000" ends as "-0" and is returned as "0".
    return texto == QLatin1String("-0") ? QStringLiteral("0") : texto;
}

void DesglTextoImpteLetra(const QString& texto, QString* leyendaMoneda, QString* leyendaAlFinal)
{
    const qsizetype diagonal = texto.indexOf(QLatin1Char('/'));
    if (diagonal < 0) {
        leyendaMoneda->clear();
        return;
    }
    *leyendaMoneda = texto.left(diagonal);
    *leyendaAlFinal = texto.mid(diagonal + 1);
}

QString GetCantidadStr(double numero, const QString& leyendaMoneda, const QString& leyendaFinal)
{
    // The negated test also rejects NaN, for which every comparison is false; 1e15 itself is out
    // of range.
    if (!(numero >= 0.0) || numero >= 1e15)
        throw ImporteFueraDeRango(QString::number(numero, 'f', 2));
    const QString centavos = RedondeaDecimal(numero, 2);
    Money importe;
    if (Money::parse(centavos, &importe))
        return ImporteConLetraLeyendas(leyendaMoneda, leyendaFinal, importe);
    // Beyond Money's range (10^14) a double carries no exact cents anyway.
    return ImporteConLetraLeyendas(leyendaMoneda, leyendaFinal, centavos.toDouble());
}
