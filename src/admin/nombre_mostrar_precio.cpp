/*
 * Builds a default caption from a price list's name. A leading "PRECIO " and then an optional "DE
 * " are dropped, both matched without case. Each word is then capitalized and "P." is put in
 * front.
 */
#include "admin/nombre_mostrar_precio.h"

#include <QStringList>

namespace {

QString capitaliza(const QString& palabra)
{
    // Example: "MAYOREO" gives "Mayoreo", and "lista" gives "Lista".
    return palabra.isEmpty() ? palabra : palabra.left(1).toUpper() + palabra.mid(1).toLower();
}

} // namespace

QString NombreMostrarPredeterminado(const QString& nombre)
{
    static const QString kPrecio = QStringLiteral("PRECIO ");
    static const QString kDe = QStringLiteral("DE ");
    if (!nombre.toUpper().startsWith(kPrecio))
        return nombre;
    QString resto = nombre.mid(kPrecio.size());
    if (resto.toUpper().startsWith(kDe))
        resto = resto.mid(kDe.size());
    // Splitting on single spaces keeps runs of spaces: the empty words come back unchanged and are
    // joined again in place.
    QStringList palabras = resto.split(QLatin1Char(' '));
    for (QString& p : palabras)
        p = capitaliza(p);
    return QStringLiteral("P.") + palabras.join(QLatin1Char(' '));
}
