#pragma once

#include <QString>

// The caption a price list gets in the search list until one is chosen:
// "Precio de lista" -> "P.Lista", "Precio mayoreo" -> "P.Mayoreo"; a name
// that does not start with "Precio " stays as it is.
QString NombreMostrarPredeterminado(const QString& nombre);
