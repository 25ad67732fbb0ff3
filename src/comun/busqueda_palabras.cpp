#include "comun/busqueda_palabras.h"

bool PasaFiltroPalabras(const QString& textoMayusculas, const QStringList& palabras)
{
    QString resto = textoMayusculas;
    for (const QString& palabra : palabras) {
        const qsizetype p = resto.indexOf(palabra);
        if (p < 0)
            return false;
        resto.remove(p, palabra.size());
    }
    return true;
}

QList<Resaltado> PosicionesResaltado(const QString& textoMayusculas, const QStringList& palabras)
{
    constexpr int kIntentos = 10;
    QList<Resaltado> resaltados;
    QList<qsizetype> tomadas;
    for (const QString& palabra : palabras) {
        if (palabra.isEmpty())
            continue;
        qsizetype p = textoMayusculas.indexOf(palabra);
        for (int intento = 0; p >= 0 && tomadas.contains(p) && intento < kIntentos; ++intento)
            p = textoMayusculas.indexOf(palabra, p + 1);
        if (p < 0 || tomadas.contains(p))
            continue;
        tomadas.append(p);
        resaltados.append({p, palabra.size()});
    }
    return resaltados;
}
