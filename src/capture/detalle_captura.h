#pragma once

#include "capture/linea_detalle.h"

#include <QObject>

#include <vector>

// The lines of the document under capture (mDetalle) and the row the cursor
// stands on. Every change is announced so that the grid follows it.
class DetalleCaptura : public QObject {
    Q_OBJECT

public:
    explicit DetalleCaptura(QObject* parent = nullptr);

    int filas() const { return int(m_lineas.size()); }
    bool vacio() const { return m_lineas.empty(); }
    const LineaDetalle& linea(int fila) const { return m_lineas.at(size_t(fila)); }
    const std::vector<LineaDetalle>& lineas() const { return m_lineas; }

    // Changes a line in place and announces it.
    template <typename Cambio>
    void modifica(int fila, Cambio&& cambio)
    {
        cambio(m_lineas.at(size_t(fila)));
        ++m_revision;
        Q_EMIT lineaCambiada(fila);
    }
    // Grows with every change of the lines (not with cursor moves): two
    // equal readings mean the lines are as they were.
    quint64 revision() const { return m_revision; }

    int agregaBlanco();            // appends a blank row and moves to it
    int insertaBlanco(int fila);   // a blank row before fila; moves to it
    void elimina(int fila);        // the cursor stays on its line (or its position, when that line goes)
    void reemplaza(std::vector<LineaDetalle> lineas);

    // The cursor: -1 only when there are no lines.
    int filaActual() const { return m_filaActual; }
    void irA(int fila);            // clamped
    const LineaDetalle* actual() const { return m_filaActual < 0 ? nullptr : &m_lineas[size_t(m_filaActual)]; }

    // The first line of the article; -1 when it has none.
    int primeraFilaDe(int articuloId) const;
    // Units of the article over all lines.
    double cantidadArticulo(int articuloId) const;
    // The row made with the Insert key that still waits for an article; -1 when none.
    int filaInsertada() const;
    // Lines that show a description (the "Partidas" count).
    int partidas() const;

Q_SIGNALS:
    void reiniciado();
    void lineaCambiada(int fila);
    void lineaInsertada(int fila);
    void lineaEliminada(int fila);
    void filaActualCambiada(int fila);

private:
    std::vector<LineaDetalle> m_lineas;
    int m_filaActual = -1;
    quint64 m_revision = 0;
};
