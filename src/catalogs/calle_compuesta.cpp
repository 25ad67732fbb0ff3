/*
 * Joins an address's street, numbers, colony and reference into one CR LF-separated text, and
 * splits such a text back into three parts; the numbers stay inside the street part.
 */
#include "catalogs/calle_compuesta.h"

QString ComponeCalle(const QString& calle, const QString& numExterior, const QString& numInterior,
                     const QString& colonia, const QString& referencia)
{
    const QString fin = QStringLiteral("\r\n");
    return calle + QLatin1Char(' ') + numExterior + QLatin1Char(' ') + numInterior + fin + colonia + fin + referencia;
}

PartesCalle SeparaCalle(const QString& compuesta)
{
    QString resto = compuesta;
    // With line feeds removed, carriage returns alone mark the breaks, and a missing break leaves
    // the later parts empty.
    resto.remove(QLatin1Char('\n'));
    PartesCalle partes;
    const auto corta = [&resto] {
        const qsizetype cr = resto.indexOf(QLatin1Char('\r'));
        const QString parte = cr < 0 ? resto : resto.left(cr);
        resto = cr < 0 ? QString() : resto.mid(cr + 1);
        return parte;
    };
    partes.Calle = corta();
    partes.Colonia = corta();
    partes.Referencia = resto;
    return partes;
}
