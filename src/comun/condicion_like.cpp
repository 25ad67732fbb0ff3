#include "comun/condicion_like.h"

#include "comun/texto.h"

namespace {

QString escapaComodines(QString palabra)
{
    palabra.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    palabra.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return palabra;
}

} // namespace

CondicionLike ConstruyeCondicionLike(const QString& campo, const QString& texto)
{
    QStringList palabras = SeparaPalabras(texto, QLatin1Char('%'));
    palabras.removeAll(QString());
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
        terminos << QStringLiteral("UPPER(%1) LIKE :%2 ESCAPE '\\'").arg(campo, nombre);
    }
    condicion.sql = terminos.join(QStringLiteral(" OR "));
    return condicion;
}
