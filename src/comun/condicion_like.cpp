#include "comun/condicion_like.h"

#include <algorithm>

namespace {

// The longest VARCHAR of a one-byte character set: the field is read as one,
// and so is each pattern.
constexpr int kLargoTexto = 32765;
// A pattern holds every word, escaped, with a "%" around each: a text cut to
// this length always fits. Only a pasted text is that long: the cut keeps it from failing.
constexpr int kLargoBusqueda = kLargoTexto / 3 - 1;

QString escapaComodines(QString palabra)
{
    palabra.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    palabra.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return palabra;
}

bool cabeEnLatin1(const QString& texto)
{
    return std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 256; });
}

} // namespace

CondicionLike ConstruyeCondicionLike(const QString& campo, const QString& texto)
{
    // The databases hold Latin-1 only: no field has such a character.
    if (!cabeEnLatin1(texto))
        return {QStringLiteral("1 = 0"), {}};
    // Not upper-cased: the collation ignores case, and upper case of ÿ or µ is outside Latin-1.
    const QStringList palabras = texto.left(kLargoBusqueda).split(QLatin1Char('%'), Qt::SkipEmptyParts);
    CondicionLike condicion;
    QStringList terminos;
    for (qsizetype i = 0; i < palabras.size(); ++i) {
        QString patron = QStringLiteral("%") + escapaComodines(palabras.at(i)) + QLatin1Char('%');
        for (qsizetype j = 0; j < palabras.size(); ++j) {
            if (j != i)
                patron += escapaComodines(palabras.at(j)) + QLatin1Char('%');
        }
        const QString nombre = QStringLiteral("w%1").arg(i);
        condicion.valores.insert(nombre, patron);
        terminos << QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET ISO8859_1) COLLATE ES_ES_CI_AI LIKE :%3 "
                                   "ESCAPE '\\'")
                        .arg(campo, QString::number(kLargoTexto), nombre);
    }
    condicion.sql = terminos.join(QStringLiteral(" OR "));
    return condicion;
}
