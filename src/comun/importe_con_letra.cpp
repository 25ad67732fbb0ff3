/*
 * Writes an amount in Spanish words for documents. Both overloads reduce the amount to whole
 * cents, and conLetra splits those cents into pesos and a two-digit remainder. palabrasDelEntero
 * reads the pesos as five groups of three digits, from billions down to units. Each group is
 * spelled by centenas, decenas and unidades, followed by its scale word. The word pieces carry no
 * accents and end in a space, which is trimmed from the last word. Negative or too-large amounts
 * throw ImporteFueraDeRango with the amount's text.
 */
#include "comun/importe_con_letra.h"

#include "comun/importe_fuera_de_rango.h"
#include "comun/texto.h"

#include <cmath>
#include <limits>

namespace {

// 10^17 cents is 10^15 pesos, so palabrasDelEntero never receives more than 15 digits.
constexpr qint64 kCentavosMaximos = 100'000'000'000'000'000; // 10^15 pesos

const char* const kUnidades[] = {"", "un ", "dos ", "tres ", "cuatro ", "cinco ", "seis ", "siete ", "ocho ", "nueve "};
const char* const kDieces[] = {"diez ", "once ", "doce ", "trece ", "catorce ", "quince ",
                               "dieciseis ", "diecisiete ", "dieciocho ", "diecinueve "};
// Tens 1 and 2 are left empty because decenas and unidades spell them.
const char* const kDecenas[] = {"", "", "", "treinta ", "cuarenta ", "cincuenta ", "sesenta ", "setenta ", "ochenta ", "noventa "};
const char* const kCentenas[] = {"", "", "doscient", "trescient", "cuatrocient", "quinient",
                                 "seiscient", "setecient", "ochocient", "novecient"};

QString centenas(int h, int t, int u)
{
    // A hundred on its own is "cien", and with anything after it "ciento": 100 gives "cien", 101
    // gives "ciento un".
    if (h == 1)
        return QString::fromLatin1(t == 0 && u == 0 ? "cien " : "ciento ");
    // The stem takes its ending here: "quinient" + "os " gives "quinientos ".
    if (h >= 2)
        return QString::fromLatin1(kCentenas[h]) + QStringLiteral("os ");
    return QString();
}

QString decenas(int t, int u)
{
    switch (t) {
    case 0:
        return QString();
    case 1:
        // For 11 to 19 nothing is written here; unidades takes kDieces[u].
        return u == 0 ? QStringLiteral("diez ") : QString();
    case 2:
        // "veinti" joins the unit with no space: 23 gives "veintitres ".
        return u == 0 ? QStringLiteral("veinte ") : QStringLiteral("veinti");
    default:
        // 45 gives "cuarenta " + "y " + "cinco ".
        return QString::fromLatin1(kDecenas[t]) + (u != 0 ? QStringLiteral("y ") : QString());
    }
}

// nivel: 1 units, 2 thousands, 3 millions, 4 thousands of millions, 5 billions.
QString unidades(int t, int u, int grupo, int nivel)
{
    if (t == 1 && u >= 1)
        return QString::fromLatin1(kDieces[u]);
    if (u == 0)
        return QString();
    // grupo == 1 means the whole group is exactly one. At thousand levels only "mil" is then
    // written, while 21000 still gives "veintiun mil".
    if (u == 1 && grupo == 1 && (nivel == 2 || nivel == 4))
        return QString(); // "mil", not "un mil"
    return QString::fromLatin1(kUnidades[u]);
}

QString palabrasDelEntero(qint64 entero)
{
    // 1234567 is padded to "000000001234567", giving level 3 = 1, level 2 = 234 and level 1 = 567.
    // That reads "un millón doscientos treinta y cuatro mil quinientos sesenta y siete".
    const QString digitos = QString::number(entero).rightJustified(15, QLatin1Char('0'));
    int grupos[6] = {}; // by level
    for (int nivel = 5; nivel >= 1; --nivel)
        grupos[nivel] = digitos.mid((5 - nivel) * 3, 3).toInt();

    QString palabras;
    for (int nivel = 5; nivel >= 1; --nivel) {
        const int grupo = grupos[nivel];
        const int h = grupo / 100;
        const int t = grupo / 10 % 10;
        const int u = grupo % 10;
        palabras += centenas(h, t, u) + decenas(t, u) + unidades(t, u, grupo, nivel);
        switch (nivel) {
        case 2:
        case 4:
            if (grupo != 0)
                palabras += QStringLiteral("mil ");
            break;
        case 3:
            // Level 4 holds thousands of millions, so "millones" follows it even when level 3 is
            // zero: 5,000,000,000 gives "cinco mil millones". The singular form depends on level 3
            // alone.
            if (grupo != 0 || grupos[4] != 0)
                palabras += grupo == 1 ? QStringLiteral("millón ") : QStringLiteral("millones ");
            break;
        case 5:
            if (grupo != 0)
                palabras += grupo == 1 ? QStringLiteral("billón ") : QStringLiteral("billones ");
            break;
        default:
            break;
        }
    }
    return QuitaEspaciosDerecha(palabras);
}

QString conLetra(const QString& leyendaMoneda, const QString& leyendaFinal, qint64 centavos, const QString& importe)
{
    // This bound refuses the -1 sent by the Money overload as well as 10^17 cents or more.
    if (centavos < 0 || centavos >= kCentavosMaximos)
        throw ImporteFueraDeRango(importe);
    const QString textoCentavos = QString::number(centavos % 100).rightJustified(2, QLatin1Char('0'));
    // "cero" only for an amount that is zero once written with two decimals.
    const QString palabras = centavos == 0 ? QStringLiteral("cero") : palabrasDelEntero(centavos / 100);
    // Example: 1234.56 with "PESOS" and "M.N." gives "Son: (mil doscientos treinta y cuatro PESOS
    // 56/100 M.N.)".
    return QStringLiteral("Son: (") + palabras + QLatin1Char(' ') + leyendaMoneda + QLatin1Char(' ') + textoCentavos
        + QStringLiteral("/100 ") + leyendaFinal + QLatin1Char(')');
}

// importe * 100 rounded half away from zero, computed on the exact binary
// value of the double: importe = mantisa * 2^-corrimiento, and below 10^15
// (< 2^50) the 53-bit mantissa always leaves corrimiento > 0.
qint64 centavosExactos(double importe)
{
    int exponente = 0;
    // frexp returns a fraction in [0.5, 1) with importe = fraccion * 2^exponente, and scaling it
    // by 2^53 gives the integer mantissa.
    const double fraccion = std::frexp(importe, &exponente);
    constexpr int bits = std::numeric_limits<double>::digits;
    const quint64 mantisa = quint64(std::ldexp(fraccion, bits));
    const quint64 cien = mantisa * 100; // < 2^60
    // importe * 100 = cien * 2^-corrimiento. Example: 0.125 has exponente -2 and mantisa 2^52, so
    // corrimiento is 55 and cien >> 55 is 12 with a remainder of exactly one half.
    const int corrimiento = bits - exponente;
    // This also keeps the shifts below 64 bits. Zero gives mantisa 0, which produces 0 further on.
    if (corrimiento >= 64)
        return 0; // below 2^-11
    const quint64 cociente = cien >> corrimiento;
    const quint64 resto = cien & ((quint64(1) << corrimiento) - 1);
    // A remainder of at least half rounds up, so the 0.125 example gives 13 cents.
    return qint64(cociente + (resto >= (quint64(1) << (corrimiento - 1)) ? 1 : 0));
}

} // namespace

QString ImporteConLetraLeyendas(const QString& leyendaMoneda, const QString& leyendaFinal, const Money& importe)
{
    // A negative amount that rounds to zero cents is still refused.
    const qint64 centavos = importe.raw() < 0 ? -1 : importe.toScaled(2);
    return conLetra(leyendaMoneda, leyendaFinal, centavos, importe.toString(4));
}

QString ImporteConLetraLeyendas(const QString& leyendaMoneda, const QString& leyendaFinal, double importe)
{
    const QString texto = QString::number(importe, 'f', 2);
    // The negated test also refuses NaN, and 1e15 matches the 10^17-cent bound that conLetra
    // enforces.
    if (!(importe >= 0.0) || importe >= 1e15)
        throw ImporteFueraDeRango(texto);
    return conLetra(leyendaMoneda, leyendaFinal, centavosExactos(importe), texto);
}
