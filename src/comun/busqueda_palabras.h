#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The word search shared by every list window. The search text is
// upper-cased and cut at blanks (SeparaPalabras); the words are then looked
// for in the upper-cased text of the searched field.

// True when every word occurs in the text. Words are sought in order and
// each found occurrence is cut out before the next one is sought, so a word
// given twice must occur twice. No words accept every text.
bool PasaFiltroPalabras(const QString& textoMayusculas, const QStringList& palabras);

// Where each word is painted in a cell: its first occurrence that no earlier
// word has taken (up to 10 further occurrences are tried). Words not found
// are left out.
struct Resaltado {
    qsizetype posicion;
    qsizetype longitud;
    bool operator==(const Resaltado&) const = default;
};
QList<Resaltado> PosicionesResaltado(const QString& textoMayusculas, const QStringList& palabras);
