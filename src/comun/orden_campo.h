#pragma once

#include <QCollatorSortKey>
#include <QString>

#include <vector>

class TablaMemoria;

// The records of an in-memory table in the order of one field: Money,
// integers, doubles, dates and times by value; text in Spanish order
// ("Cárdenas" before "Contreras", "ñ" after "n"; case and accents only break
// ties). Nulls first; equal values keep their insertion order.
//
// Lists hold 100 000 records and filter on every keystroke: the keys of the
// records and their order are computed once, here, and a filtered view only
// walks that order. Build it again when the records change.
class OrdenCampo {
public:
    OrdenCampo(const TablaMemoria& tabla, int campo);

    int campo() const { return m_campo; }
    // Every record of the table, in order.
    const std::vector<int>& registros() const { return m_registros; }
    // Whether the record comes before a value typed by the user, in the same
    // order (text without regard to case or accents). False for every record
    // when the text cannot be a value of the field.
    bool antesDe(int registro, const QString& texto) const;

private:
    enum class Clase { Entero, Real, Texto };

    void calculaClaves();
    bool menor(int registroA, int registroB) const;

    const TablaMemoria& m_tabla;
    int m_campo;
    Clase m_clase;
    std::vector<char> m_nulos;
    std::vector<qint64> m_enteros;            // Money (raw), integers, dates and times
    std::vector<double> m_reales;             // doubles
    std::vector<QCollatorSortKey> m_textos;   // text
    std::vector<int> m_registros;
};
