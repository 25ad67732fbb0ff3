#pragma once

#include "comun/tabla_memoria.h"

#include <QDate>
#include <QStringList>

#include <utility>

class Sesion;
namespace db {
class Query;
}

// What the quote search and the document search share, without their
// windows: a table of documents searched by words of one field, the lines of
// the focused document underneath, and whether it can be picked. Each search
// loads its own documents and reads the lines of one.
class BusquedaConLineas {
public:
    // The fields both documents tables start with, in this order; each
    // search adds its own. The lines start with the seven agregaLineas fills.
    struct Comun {
        enum Campo { FOLIO, FECHA, NOMBRE, TOTAL, USUARIO, OBSERVACIONES, ESTATUS, TIPO_PRECIO };
    };

    virtual ~BusquedaConLineas();
    BusquedaConLineas(const BusquedaConLineas&) = delete;
    BusquedaConLineas& operator=(const BusquedaConLineas&) = delete;

    TablaMemoria& documentos() { return m_documentos; }
    const TablaMemoria& documentos() const { return m_documentos; }
    TablaMemoria& lineas() { return m_lineas; }
    const TablaMemoria& lineas() const { return m_lineas; }
    bool cIVA() const { return m_cIVA; }

    // The documents dated within the range; the last row is focused and
    // the search words still apply. Throws db::Error.
    virtual void carga(const std::pair<QDate, QDate>& rango) = 0;
    // Focuses a row (clamped) and shows its lines. Throws db::Error.
    void enfoca(int fila);

    // Searched field (FOLIO, NOMBRE or OBSERVACIONES): the table is sorted
    // by it and the words are cleared. Throws db::Error.
    void setCampoBusqueda(int campo);
    int FieldIndex() const { return m_campoBusqueda; }
    // A change of the search box. Blanks in a row give no empty word.
    // Throws db::Error.
    void busca(const QString& texto);
    const QStringList& ListaP() const { return m_palabras; }

    // A document is focused and it is not served (status 'S').
    bool aceptarHabilitado() const;

protected:
    // Reads "precio captura con iva" (throws db::Error). The documents'
    // folio is of the given type; sorted by folio.
    BusquedaConLineas(Sesion& sesion, QMetaType::Type tipoFolio);

    // After the documents were replaced: sorted, the last row focused and
    // its lines read; the search words still apply. Throws db::Error.
    void documentosCargados();
    // The lines of a record, added to the empty lines table when it has some.
    virtual void leeLineas(int registro) = 0;
    // The field the rows are sorted by while the searched one is FieldIndex().
    virtual int campoOrden() const { return m_campoBusqueda; }
    // Adds the rows of a lines query: key, name, unit, quantity, discount,
    // price and tax from column `desde`; the price shown includes the tax
    // with cIVA. Columns before `desde` are added after the tax, in order.
    void agregaLineas(db::Query& q, int desde);

    Sesion& m_sesion;

private:
    bool pasaFiltro(int registro) const;
    // Reads the lines of the focused record when another one is focused.
    void sincronizaLineas();

    TablaMemoria m_documentos;
    TablaMemoria m_lineas;
    bool m_cIVA = false;
    int m_campoBusqueda = Comun::FOLIO;
    QStringList m_palabras;
    static constexpr int kLineasPorLeer = -2;
    int m_registroLineas = kLineasPorLeer; // record whose lines are shown; -1: none
};
