/*
 * Parses one comma-separated column definition, with any missing part read as empty. For example,
 * "Nombre,,&Nombre,0" gives indice "Nombre", titulo "&Nombre" and width 100, because widths of
 * zero or below fall back to the default.
 */
#include "comun/columna_lista.h"

#include <QStringList>

namespace {

constexpr int kAnchoPorOmision = 100;

} // namespace

QString ColumnaLista::tituloGrid() const
{
    QString t = titulo;
    t.remove(QLatin1Char('&'));
    return t;
}

ColumnaLista ColumnaLista::interpreta(const QString& definicion, bool modoSql)
{
    const QStringList partes = definicion.split(QLatin1Char(','));
    const auto parte = [&](int i) { return i < partes.size() ? partes.at(i).trimmed() : QString(); };

    ColumnaLista c;
    c.expresion = parte(0);
    c.campo = c.expresion;
    c.titulo = parte(2).isEmpty() ? c.expresion : parte(2);
    const QString indice = parte(1);
    // A "--" index leaves indice empty, and in SQL mode campo becomes the title without "&".
    if (indice == QLatin1String("--")) {
        if (modoSql)
            c.campo = c.tituloGrid();
    } else if (indice != QLatin1String("-")) {
        c.indice = indice.isEmpty() ? c.expresion : indice;
    }
    const int ancho = parte(3).toInt();
    c.ancho = ancho > 0 ? ancho : kAnchoPorOmision;
    return c;
}
