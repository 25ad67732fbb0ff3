#include "comun/texto.h"

namespace {

const QChar kBlanco = QLatin1Char(' ');

bool esCaracterRFC(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'&' || u == u'@' || u == u'Ñ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z');
}

} // namespace

QString QuitaEspacios(const QString& texto)
{
    QString r = texto;
    r.remove(kBlanco);
    return r;
}

bool EsVacio(const QString& texto)
{
    return QuitaEspacios(texto).isEmpty();
}

QString QuitaEspaciosDerecha(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == kBlanco)
        --n;
    return texto.left(n);
}

QString QuitaEspaciosIzquierda(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == kBlanco)
        ++i;
    return texto.mid(i);
}

QString MayusculasAscii(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return r;
}

QStringList SeparaPalabras(const QString& texto, QChar separador)
{
    QStringList palabras = texto.toUpper().split(separador);
    if (palabras.last().isEmpty())
        palabras.removeLast();
    return palabras;
}

QString DosDigitos(int n)
{
    return (n >= 0 && n < 10 ? QStringLiteral("0") : QString()) + QString::number(n);
}

QString RepiteCaracter(QChar c, int veces)
{
    return veces > 0 ? QString(veces, c) : QString();
}

QString NormalizaRFC(const QString& texto)
{
    QString rfc = MayusculasAscii(texto);
    for (qsizetype i = rfc.size() - 1; i >= 0; --i) {
        if (!esCaracterRFC(rfc.at(i)))
            rfc.remove(i, 1);
    }
    if (!rfc.isEmpty() && rfc.size() <= 12) {
        static const QString letras = QStringLiteral("BIOS");
        static const QString digitos = QStringLiteral("8105");
        const qsizetype k = letras.indexOf(rfc.back());
        if (k >= 0)
            rfc.back() = digitos.at(k);
    }
    return rfc;
}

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
