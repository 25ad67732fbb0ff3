/*
 * Skips the leading run of capital letters, then the zeros after it, and joins the letters to what
 * remains.
 */
#include "lists/quita_ceros.h"

QString QuitaCeros(const QString& folio)
{
    qsizetype serie = 0;
    while (serie < folio.size() && folio.at(serie) >= QLatin1Char('A') && folio.at(serie) <= QLatin1Char('Z'))
        ++serie;
    qsizetype ceros = serie;
    while (ceros < folio.size() && folio.at(ceros) == QLatin1Char('0'))
        ++ceros;
    return folio.left(serie) + folio.mid(ceros);
}
