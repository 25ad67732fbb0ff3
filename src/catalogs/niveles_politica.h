#pragma once

#include "catalogs/nivel_politica.h"

#include <QList>
#include <QObject>

#include <vector>

// One tier grid of the policy editor: its rows in grid order and the
// changes the grid may make. Choosing a target or a price list fills its
// name and id together; clearing a choice empties both.
class NivelesPolitica : public QObject {
    Q_OBJECT

public:
    explicit NivelesPolitica(Pestana pestana, QObject* parent = nullptr);

    Pestana pestana() const { return m_pestana; }
    QString tipo() const; // the tier code stored in TIPO
    bool conClave() const { return m_pestana == Pestana::Articulos; }
    // The grid's columns, left to right.
    QList<ColumnaNivel> columnas() const;

    int filas() const { return int(m_filas.size()); }
    const NivelPolitica& fila(int fila) const { return m_filas.at(size_t(fila)); }
    bool vacio() const { return m_filas.empty(); }

    void carga(std::vector<NivelPolitica> filas);
    int agregaEnBlanco(); // returns the new row
    void elimina(int fila);
    void vacia();
    void quitaEnBlanco();

    void asignaObjetivo(int fila, int id, const QString& nombre); // id 0 clears
    void asignaArticulo(int fila, int id, const QString& clave, const QString& nombre);
    void asignaPrecio(int fila, int id, const QString& nombre);   // id 0 clears
    void asignaCantidad(int fila, std::optional<int> cantidad);

    // The first row that repeats an earlier row's target and price list; -1
    // when there is none.
    int duplicada() const;

Q_SIGNALS:
    void cambiada();               // rows added or removed
    void filaModificada(int fila); // values of one row

private:
    Pestana m_pestana;
    std::vector<NivelPolitica> m_filas;
};
