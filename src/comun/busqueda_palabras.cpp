#include "comun/busqueda_palabras.h"

#include "comun/texto.h"

#include <array>

namespace {

QChar letraBusqueda(QChar c)
{
    switch (c.unicode()) {
    case 0x00D1: // Ñ and ñ: a letter of Spanish, not an accented N
    case 0x00F1:
        return QChar(0x00D1);
    case 0x00D0: // Ð, ð and Ø, ø have no decomposition, yet the collation reads them as D and O
    case 0x00F0:
        return QLatin1Char('D');
    case 0x00D8:
    case 0x00F8:
        return QLatin1Char('O');
    default:
        break;
    }
    QChar letra = c.toUpper();
    while (letra.decompositionTag() == QChar::Canonical)
        letra = letra.decomposition().at(0);
    return letra;
}

// Every list keystroke runs the search over the whole table: the common
// characters come from a table.
const std::array<QChar, 256>& tablaLatin1()
{
    static const std::array<QChar, 256> tabla = [] {
        std::array<QChar, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = letraBusqueda(QChar(i));
        return t;
    }();
    return tabla;
}

} // namespace

QString TextoBusqueda(const QString& texto)
{
    const std::array<QChar, 256>& tabla = tablaLatin1();
    QString r(texto.size(), Qt::Uninitialized);
    QChar* destino = r.data();
    for (const QChar c : texto)
        *destino++ = c.unicode() < 256 ? tabla[c.unicode()] : letraBusqueda(c);
    return r;
}

QStringList PalabrasBusqueda(const QString& texto)
{
    QStringList palabras = SeparaPalabras(texto);
    for (QString& p : palabras)
        p = TextoBusqueda(p);
    return palabras;
}

bool PasaFiltroPalabras(const QString& textoBusqueda, const QStringList& palabras)
{
    // Most texts lack a word: they fail here without a copy of the text.
    for (const QString& palabra : palabras) {
        if (!textoBusqueda.contains(palabra))
            return false;
    }
    if (palabras.size() < 2)
        return true;
    QString resto = textoBusqueda;
    for (const QString& palabra : palabras) {
        const qsizetype p = resto.indexOf(palabra);
        if (p < 0)
            return false;
        resto.remove(p, palabra.size());
    }
    return true;
}

QList<Resaltado> PosicionesResaltado(const QString& textoBusqueda, const QStringList& palabras)
{
    constexpr int kIntentos = 10;
    QList<Resaltado> resaltados;
    QList<qsizetype> tomadas;
    for (const QString& palabra : palabras) {
        if (palabra.isEmpty())
            continue;
        qsizetype p = textoBusqueda.indexOf(palabra);
        for (int intento = 0; p >= 0 && tomadas.contains(p) && intento < kIntentos; ++intento)
            p = textoBusqueda.indexOf(palabra, p + 1);
        if (p < 0 || tomadas.contains(p))
            continue;
        tomadas.append(p);
        resaltados.append({p, palabra.size()});
    }
    return resaltados;
}
