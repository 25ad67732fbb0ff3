/*
 * Holds one tab's tier rows in a vector and reports changes through two signals. cambiada covers
 * adding, removing or replacing rows; filaModificada covers the setters that touch one row. The
 * setters index through at(), so an out-of-range row throws std::out_of_range. elimina needs a
 * valid index.
 */
#include "catalogs/niveles_politica.h"

#include <QPair>
#include <QSet>

#include <algorithm>

NivelesPolitica::NivelesPolitica(Pestana pestana, QObject* parent)
    : QObject(parent)
    , m_pestana(pestana)
{
}

QString NivelesPolitica::tipo() const
{
    switch (m_pestana) {
    case Pestana::Grupos:
        return QStringLiteral("ZG");
    case Pestana::Lineas:
        return QStringLiteral("L");
    case Pestana::Articulos:
        break;
    }
    // Articulos leaves the switch and gets "A".
    return QStringLiteral("A");
}

QList<ColumnaNivel> NivelesPolitica::columnas() const
{
    QList<ColumnaNivel> c{ColumnaNivel::Nombre, ColumnaNivel::Precio, ColumnaNivel::Unidades};
    if (conClave())
        c.prepend(ColumnaNivel::Clave);
    return c;
}

void NivelesPolitica::carga(std::vector<NivelPolitica> filas)
{
    m_filas = std::move(filas);
    // Loading replaces every row, so views reset completely.
    Q_EMIT cambiada();
}

int NivelesPolitica::agregaEnBlanco()
{
    m_filas.emplace_back();
    Q_EMIT cambiada();
    // The index of the new last row; for example, with three rows before the call, it returns 3.
    return filas() - 1;
}

void NivelesPolitica::elimina(int fila)
{
    m_filas.erase(m_filas.begin() + fila);
    Q_EMIT cambiada();
}

void NivelesPolitica::vacia()
{
    m_filas.clear();
    Q_EMIT cambiada();
}

void NivelesPolitica::quitaEnBlanco()
{
    const auto antes = m_filas.size();
    // Emits only when some blank row was actually removed.
    std::erase_if(m_filas, [](const NivelPolitica& n) { return n.enBlanco(); });
    if (m_filas.size() != antes)
        Q_EMIT cambiada();
}

void NivelesPolitica::asignaObjetivo(int fila, int id, const QString& nombre)
{
    NivelPolitica& n = m_filas.at(size_t(fila));
    n.IDCBO = id;
    // Clearing the target (id 0) also empties the name, so enBlanco can treat the row as blank.
    n.NOMBRE = id != 0 ? nombre : QString();
    Q_EMIT filaModificada(fila);
}

void NivelesPolitica::asignaArticulo(int fila, int id, const QString& clave, const QString& nombre)
{
    NivelPolitica& n = m_filas.at(size_t(fila));
    n.IDCBO = id;
    n.CLAVE = clave;
    // Unlike asignaObjetivo, all three values are stored exactly as given.
    n.NOMBRE = nombre;
    Q_EMIT filaModificada(fila);
}

void NivelesPolitica::asignaPrecio(int fila, int id, const QString& nombre)
{
    NivelPolitica& n = m_filas.at(size_t(fila));
    n.IDPREC = id;
    n.PRECIO = id != 0 ? nombre : QString();
    Q_EMIT filaModificada(fila);
}

void NivelesPolitica::asignaCantidad(int fila, std::optional<int> cantidad)
{
    m_filas.at(size_t(fila)).CANTIDAD = cantidad;
    Q_EMIT filaModificada(fila);
}

int NivelesPolitica::duplicada() const
{
    // Keys are pairs of target id and price list id. Rows (5,2), (7,2), (5,2) return 2, and two
    // rows with nothing chosen, both (0,0), also count as a repeat.
    QSet<QPair<int, int>> vistas;
    for (int i = 0; i < filas(); ++i) {
        const QPair<int, int> llave(m_filas[size_t(i)].IDCBO, m_filas[size_t(i)].IDPREC);
        if (vistas.contains(llave))
            return i;
        vistas.insert(llave);
    }
    return -1;
}
