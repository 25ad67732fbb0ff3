#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The word search shared by every list window. The search text is cut at
// blanks into words, and the words are looked for in the text of the
// searched field; both sides compare as TextoBusqueda gives them.

// The text as the search compares it: upper case and without accents, the
// way the databases' Spanish case- and accent-insensitive collation compares
// (Á, Ä, Ç, Ø, Ÿ... count as A, A, C, O, Y; Ñ stays a letter of its own).
// One character for each character of the text, so a position found in the
// result is the same position in the text.
QString TextoBusqueda(const QString& texto);

// The words of a search text (SeparaPalabras), as TextoBusqueda gives them.
QStringList PalabrasBusqueda(const QString& texto);

// True when every word occurs in the text (both as TextoBusqueda gives them).
// Words are sought in order and each found occurrence is cut out before the
// next one is sought, so a word given twice must occur twice. No words
// accept every text.
bool PasaFiltroPalabras(const QString& textoBusqueda, const QStringList& palabras);

// Where each word is painted in a cell: its first occurrence that no earlier
// word has taken (up to 10 further occurrences are tried). Words not found
// are left out.
struct Resaltado {
    qsizetype posicion;
    qsizetype longitud;
    bool operator==(const Resaltado&) const = default;
};
QList<Resaltado> PosicionesResaltado(const QString& textoBusqueda, const QStringList& palabras);
