#pragma once

#include "comun/tabla_memoria.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Sesion;

// The list of cascading price policies (mPrecios) with the word search of
// the list windows on the name. Its current row is the policy the editor
// shows.
class ListaPoliticas {
public:
    enum Campo { Preccasc_id, Nombre, Vigencia, vigencia_ini, vigencia_fin, Aplica_desc, vig };

    // A policy as the editor reads it from the current row.
    struct Politica {
        int id = 0;
        QString nombre;
        bool activa = false;
        bool vigencia = false;
        QDate inicio;
        QDate fin;
    };

    explicit ListaPoliticas(Sesion& sesion);

    TablaMemoria& mPrecios() { return m_precios; }

    // Reads the policies again; the current row stays on the same policy
    // while it is listed.
    void RefreshGrid();

    // Filters the rows by the words of the text (upper-cased, split at
    // blanks; a word typed twice must occur twice in the name).
    void busca(const QString& texto);
    const QStringList& palabras() const { return m_palabras; }

    bool hayActual() const { return m_precios.filaActual() >= 0; }
    Politica actual() const;
    // Moves the current row; false when it cannot move that way.
    bool mueve(int filas);
    // False when the policy is not among the rows.
    bool irAPolitica(int id);

private:
    Sesion& m_sesion;
    TablaMemoria m_precios;
    QStringList m_palabras;
};
