/*
 * Splits a key into its leading capital letters and the remainder, then pads with zeros between
 * them. For example, SiguienteClave("C00099", 6) turns 99 into 100 and adds 6-1-3=2 zeros to give
 * "C00100". SiguienteClave("C", 6) finds no number and gives "C00001".
 */
#include "comun/clave_serie.h"

namespace {

qsizetype largoSerie(const QString& clave)
{
    qsizetype n = 0;
    while (n < clave.size() && clave.at(n) >= QLatin1Char('A') && clave.at(n) <= QLatin1Char('Z'))
        ++n;
    return n;
}

QString conCeros(const QString& serie, const QString& numero, int ancho)
{
    const qsizetype ceros = ancho - serie.size() - numero.size();
    return serie + QString(qMax<qsizetype>(0, ceros), QLatin1Char('0')) + numero;
}

} // namespace

QString RellenaClave(const QString& clave, int ancho)
{
    const qsizetype serie = largoSerie(clave);
    return conCeros(clave.left(serie), clave.mid(serie), ancho);
}

QString SiguienteClave(const QString& clave, int ancho)
{
    const qsizetype serie = largoSerie(clave);
    bool esNumero = false;
    const qulonglong numero = clave.mid(serie).toULongLong(&esNumero);
    return conCeros(clave.left(serie), QString::number(esNumero ? numero + 1 : 1), ancho);
}
