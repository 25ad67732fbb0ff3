#pragma once

#include "comun/columna_lista.h"
#include "comun/modelo_tabla_memoria.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TablaMemoria;
namespace db {
class Attachment;
class Transaction;
} // namespace db

// Column list of the next lookup list, filled by the caller before each call.
extern QStringList ColumnasLista;
// The first and second field of the row accepted in the last lookup list.
extern QString ResultadoClave;
extern QString ResultadoNombre;

// What the lookup list window does, without the window: the columns, the
// quick-search choice, the search as the user types and the accepted row.
//
// Memory mode works on the caller's table: sorted by the search field, and,
// when the table is filtered, limited by the word filter (installed here,
// removed on destruction); an unfiltered table moves to the nearest row.
// SQL mode without a condition loads the table into a filtered copy of its
// own; with a condition every search asks the database, the typed words
// travelling as parameters. In SQL mode the constructor, seleccionaElemento
// and busca throw db::Error when the database fails.
//
// Searching ignores case and accents (TextoBusqueda): "maria" finds "María".
class ListaBusqueda {
public:
    ListaBusqueda(const QStringList& definiciones, TablaMemoria& tabla);
    ListaBusqueda(const QStringList& definiciones, db::Attachment& base, db::Transaction& transaccion,
                  const QString& tablaSql, const QString& condicion);
    ~ListaBusqueda();
    ListaBusqueda(const ListaBusqueda&) = delete;
    ListaBusqueda& operator=(const ListaBusqueda&) = delete;

    const QList<ColumnaLista>& columnas() const { return m_columnas; }
    QList<ModeloTablaMemoria::Columna> columnasModelo() const;
    QStringList elementosBusqueda() const; // titles of the searchable columns, with "&"
    // The quick-search item to start with: indice when >= 0; -1 chooses the
    // only searchable column, or the second of several; -1 when none.
    int elementoInicial(int indice) const;
    int anchoVentana(int anchoPantalla) const;

    // Chooses the quick-search item, empties the search and goes to the first row.
    void seleccionaElemento(int elemento);
    int elemento() const { return m_elemento; }
    const QString& campoActual() const { return m_campoActual; } // search field
    int indiceCampo() const { return m_indiceCampo; }            // its position in the data
    int columnaResaltada() const;                                 // grid column of that field, or -1

    void busca(const QString& texto);
    const QStringList& palabras() const { return m_palabras; }

    bool aceptarHabilitado() const;
    // Copies the first two fields of the current row into the results.
    void acepta();

    TablaMemoria& tabla() const { return *m_tabla; }

private:
    void preparaColumnas(const QStringList& definiciones, bool modoSql);
    int campoDeDatos(const QString& nombre) const; // throws when absent
    void consulta(const QString& texto);

    QList<ColumnaLista> m_columnas;
    TablaMemoria* m_tabla = nullptr;
    std::unique_ptr<TablaMemoria> m_propia;
    bool m_deLlamador = false;

    db::Attachment* m_base = nullptr;
    db::Transaction* m_transaccion = nullptr;
    QString m_tablaSql;
    QString m_condicion; // not empty: every search queries the database

    int m_elemento = -1;
    QString m_campoActual;
    int m_indiceCampo = -1;
    QStringList m_palabras;
};
