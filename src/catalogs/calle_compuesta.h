#pragma once

#include <QString>

// The address of a customer as one text (the column calle of the ERP's
// addresses): street and numbers, colony and reference on three lines.
struct PartesCalle {
    QString Calle;
    QString Colonia;
    QString Referencia;
};

// street + " " + exterior + " " + interior, CR LF, colony, CR LF, reference.
QString ComponeCalle(const QString& calle, const QString& numExterior, const QString& numInterior,
                     const QString& colonia, const QString& referencia);

// The parts of a composed text: line feeds dropped, then the text up to the
// first carriage return is the street, up to the next one the colony, and
// the rest the reference.
PartesCalle SeparaCalle(const QString& compuesta);
