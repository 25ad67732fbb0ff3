#pragma once

#include "catalogs/nivel_politica.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class EdicionPolitica;
class Sesion;

// Policies of the tests, entered through the editor as a user would.
struct NivelPrueba {
    Pestana pestana = Pestana::Grupos;
    int objetivo = 0;                 // group of lines, line or article id; 0 none
    int lista = 0;                    // price list id; 0 none
    std::optional<int> cantidad = 1;
};

struct PoliticaPrueba {
    QString nombre = QStringLiteral("POLÍTICA DE PRUEBA");
    bool activa = true;
    bool vigencia = false;
    QDate inicio = QDate::currentDate();
    QDate fin = QDate::currentDate().addDays(1);
    QList<NivelPrueba> niveles;
};

// Starts a new policy in the editor and fills it; the first row of each
// grid is the blank one the editor starts with.
void llenaPolitica(EdicionPolitica& edicion, const PoliticaPrueba& politica);
// Saves a new policy through the editor and returns its id; 0 when the
// editor refused it.
int creaPolitica(Sesion& sesion, const PoliticaPrueba& politica);
// Rows of a table, read in a transaction of their own.
int cuentaFilas(Sesion& sesion, const QString& tabla);
// Removes every policy (the trigger removes the tiers).
void borraPoliticas(Sesion& sesion);
