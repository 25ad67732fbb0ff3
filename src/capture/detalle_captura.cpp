/*
 * Holds the document's lines and the cursor row, and turns each change into a signal. Insertions,
 * deletions and in-place edits raise the revision counter and announce the affected row. Every
 * cursor move goes through irA, which clamps the row and emits only when the row really changes.
 * reemplaza swaps all lines at once and announces a reset followed by the new cursor. The look-ups
 * at the end scan the lines in order without changing them.
 */
#include "capture/detalle_captura.h"

#include <algorithm>

DetalleCaptura::DetalleCaptura(QObject* parent)
    : QObject(parent)
{
}

int DetalleCaptura::agregaBlanco()
{
    return insertaBlanco(filas());
}

int DetalleCaptura::insertaBlanco(int fila)
{
    // A row past the end is appended and a negative row goes first: with 3 lines, insertaBlanco(7)
    // inserts at 3.
    fila = std::clamp(fila, 0, filas());
    m_lineas.insert(m_lineas.begin() + fila, LineaDetalle{});
    ++m_revision;
    // The insertion is announced before the cursor moves, so listeners shift their rows before
    // they receive filaActualCambiada.
    Q_EMIT lineaInsertada(fila);
    irA(fila);
    return fila;
}

void DetalleCaptura::elimina(int fila)
{
    if (fila < 0 || fila >= filas())
        return;
    m_lineas.erase(m_lineas.begin() + fila);
    ++m_revision;
    Q_EMIT lineaEliminada(fila);
    // The cursor stays on its line when a line above it goes, and on the
    // same position when its own line goes.
    const int destino = fila < m_filaActual ? m_filaActual - 1 : m_filaActual;
    m_filaActual = -2; // announce the position even when the number stays
    // Cursor on row 4 of 5 lines and row 4 deleted: destino 4, clamped to 3, the new last row. Row
    // 1 deleted instead: destino 3, the same line. When the last line goes, irA sets -1.
    irA(std::min(destino, filas() - 1));
}

void DetalleCaptura::reemplaza(std::vector<LineaDetalle> lineas)
{
    m_lineas = std::move(lineas);
    ++m_revision;
    // Unlike irA, the new cursor is announced even when it equals the old one.
    m_filaActual = m_lineas.empty() ? -1 : 0;
    Q_EMIT reiniciado();
    Q_EMIT filaActualCambiada(m_filaActual);
}

void DetalleCaptura::irA(int fila)
{
    // With no lines the cursor is -1, whatever row was asked for.
    const int nueva = m_lineas.empty() ? -1 : std::clamp(fila, 0, filas() - 1);
    if (nueva == m_filaActual)
        return;
    m_filaActual = nueva;
    Q_EMIT filaActualCambiada(nueva);
}

int DetalleCaptura::primeraFilaDe(int articuloId) const
{
    const auto it = std::find_if(m_lineas.begin(), m_lineas.end(),
                                 [&](const LineaDetalle& l) { return l.ID == articuloId; });
    return it == m_lineas.end() ? -1 : int(it - m_lineas.begin());
}

double DetalleCaptura::cantidadArticulo(int articuloId) const
{
    // An article split over several lines counts its whole quantity.
    double suma = 0;
    for (const LineaDetalle& l : m_lineas)
        if (l.ID == articuloId)
            suma += l.Cantidad;
    return suma;
}

int DetalleCaptura::filaInsertada() const
{
    const auto it = std::find_if(m_lineas.begin(), m_lineas.end(), [](const LineaDetalle& l) {
        return l.Partida == LineaDetalle::kPartidaInsertada;
    });
    return it == m_lineas.end() ? -1 : int(it - m_lineas.begin());
}

int DetalleCaptura::partidas() const
{
    // Blank rows and rows whose description is empty are not counted.
    return int(std::count_if(m_lineas.begin(), m_lineas.end(),
                             [](const LineaDetalle& l) { return !l.Articulo.isEmpty(); }));
}
