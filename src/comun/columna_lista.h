#pragma once

#include <QString>

// One entry of the column list of the lookup list: "campo,indice,titulo,ancho".
//   campo   field shown (in SQL mode also what goes into the select list)
//   indice  field searched and sorted when the column is chosen for quick
//           search; empty = campo; "-" = not searchable; "--" = not
//           searchable and, in SQL mode, the column shows the field named
//           by the title (campo is then an expression with that alias)
//   titulo  "&" marks the accelerator of the quick-search choice; empty = campo
//   ancho   pixels; empty or 0 = 100
struct ColumnaLista {
    QString expresion; // campo as written
    QString campo;     // field of the data shown in the grid
    QString indice;    // search field; empty when not searchable
    QString titulo;    // with "&"
    int ancho = 100;

    bool buscable() const { return !indice.isEmpty(); }
    QString tituloGrid() const; // the title without "&"

    static ColumnaLista interpreta(const QString& definicion, bool modoSql);
};
