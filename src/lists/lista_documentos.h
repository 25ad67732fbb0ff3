#pragma once

#include "comun/tabla_memoria.h"
#include "lists/periodo_lista.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

class Sesion;

// What the document lists (orders, quotes) share, without windows: the
// in-memory table mOyC, its reload over the viewing period, the status
// choice, the word search on folio, customer or reference, and the moves
// the capture window asks for. Each list says how it reads its rows and
// which rows its filter keeps besides the words.
class ListaDocumentos {
public:
    // Field order of mOyC; the capture window reads id and folio by position.
    enum Campo { docto_id, Folio, Fecha, Nombre, Importe_neto, Descripcion, Estatus, TipoDoc, Referencia };

    explicit ListaDocumentos(Sesion& sesion);
    virtual ~ListaDocumentos();
    ListaDocumentos(const ListaDocumentos&) = delete;
    ListaDocumentos& operator=(const ListaDocumentos&) = delete;

    Sesion& sesion() { return m_sesion; }
    TablaMemoria& mOyC() { return m_tabla; }
    const TablaMemoria& mOyC() const { return m_tabla; }
    PeriodoLista& periodo() { return m_periodo; }

    // Show: the list's settings and the period. Throws db::Error.
    virtual void muestra();

    // Reload (SetDate): the rows of the period and status; the search is
    // emptied and the current row is the same row number as before.
    // Throws db::Error.
    void SetDate();

    // Status letter ('P', 'A', 'S', 'T' all) and its menu caption.
    char cEstatus() const { return m_estatus; }
    void AplicaEstatus(char estatus);
    static QString tituloEstatus(char estatus);

    // Searched field: Folio, Nombre or Referencia. Empties the search.
    void setCampoBusqueda(int campo);
    int FieldIndex() const { return m_campoBusqueda; }
    // A change of the search box. Blanks in a row give no empty word.
    void busca(const QString& texto);
    const QStringList& ListaP() const { return m_palabras; }

    // Display texts of the status and type letters.
    virtual QString textoEstatus(const QString& letra) const = 0;
    virtual QString textoTipo(const QString& letra) const = 0;

    // A key typed in the grid that starts a search instead: letters and
    // ! # % + - . ? _ @ (digits do not).
    static bool IniciaBusqueda(QChar caracter);

    bool hayActual() const { return m_tabla.filaActual() >= 0; }
    int idActual() const;
    QString folioActual() const;
    // The current row is an order that became a sale (type 'V'), served
    // (status 'N') or cancelled (status 'C'); such rows are shown read-only.
    bool surtidaActual() const;
    bool canceladaActual() const;
    // Moves the current row; gives the id and folio of the row reached.
    // False when it cannot move that way.
    bool navega(int desplazamiento, int& id, QString& folio);

protected:
    // Fills mOyC (already empty, signals blocked) with the rows of the period.
    virtual void leeDocumentos() = 0;
    // What the list's filter keeps besides the words.
    virtual bool pasaFiltroLista(int registro) const = 0;
    // Adds one row in field order.
    void agrega(const QVariantList& valores) { m_tabla.agregaRegistro(valores); }

    Sesion& m_sesion;

private:
    void textosBusqueda();
    bool pasaFiltro(int registro) const;

    TablaMemoria m_tabla;
    PeriodoLista m_periodo;
    char m_estatus = 'P';
    int m_campoBusqueda = Folio;
    QStringList m_palabras;
    std::vector<QString> m_textos; // searched field of each record, as the search compares it
};
