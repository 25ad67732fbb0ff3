#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Text helpers shared by every window. "Blank" is the plain space U+0020.

QString QuitaEspacios(const QString& texto);          // removes every blank
bool EsVacio(const QString& texto);                   // nothing but blanks
QString QuitaEspaciosDerecha(const QString& texto);   // trailing blanks only
QString QuitaEspaciosIzquierda(const QString& texto); // leading blanks only

// Upper-cases a-z only; accented letters and everything else stay as they are.
QString MayusculasAscii(const QString& texto);

// Upper-cases the text and cuts it at each separator. Two separators in a row
// give an empty entry; a trailing empty part adds nothing.
QStringList SeparaPalabras(const QString& texto, QChar separador = QLatin1Char(' '));

QString DosDigitos(int n);                  // 0-9 with a leading "0"
QString RepiteCaracter(QChar c, int veces); // n copies of c

// A Mexican tax id reduced to its valid characters, with a final letter that
// looks like a digit corrected on ids of up to 12 characters.
QString NormalizaRFC(const QString& texto);

// A folio as the lists show it: the zeros between the series letters (A-Z)
// and the number are dropped. A00000123 -> A123, 000045 -> 45, B0000000 -> B.
QString QuitaCeros(const QString& folio);
