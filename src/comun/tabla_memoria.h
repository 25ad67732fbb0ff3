#pragma once

#include "comun/orden_campo.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

// An in-memory table: named typed fields, records of QVariant, and a view
// of them (the rows) that is ordered by one field and, while the table is
// filtered, limited to the records that a record filter accepts. The current
// row follows its record when the view changes.
//
// Records are numbered in insertion order; rows are positions in the view.
// Changes mark the view stale and emit vistaCambiada(); the view is rebuilt
// on the next read. Fill large tables before attaching a model, or under a
// QSignalBlocker.
class TablaMemoria : public QObject {
    Q_OBJECT

public:
    struct Campo {
        QString nombre;
        QMetaType::Type tipo;
    };
    using FiltroRegistro = std::function<bool(const TablaMemoria& tabla, int registro)>;

    explicit TablaMemoria(QObject* parent = nullptr);

    int agregaCampo(const QString& nombre, QMetaType::Type tipo);
    int numeroCampos() const { return int(m_campos.size()); }
    const Campo& campo(int indice) const { return m_campos.at(size_t(indice)); }
    int indiceCampo(const QString& nombre) const; // case-insensitive; -1 when absent
    static bool esNumerico(QMetaType::Type tipo);

    // Records, in insertion order.
    int agregaRegistro(const QVariantList& valores = {}); // missing values are null
    void asigna(int registro, int campo, const QVariant& valor);
    void eliminaRegistro(int registro);
    void vacia(); // removes every record, keeps the fields
    int numeroRegistros() const { return int(m_registros.size()); }
    const QVariant& valorRegistro(int registro, int campo) const;
    QString textoRegistro(int registro, int campo) const;

    // Rows of the view.
    int filas() const;
    int registroDeFila(int fila) const;
    const QVariant& valor(int fila, int campo) const { return valorRegistro(registroDeFila(fila), campo); }
    QString texto(int fila, int campo) const { return textoRegistro(registroDeFila(fila), campo); }

    // The current row: -1 only when the view is empty.
    int filaActual() const;
    int registroActual() const;
    void irAFila(int fila); // clamped to the view
    void mueve(int filas) { irAFila(filaActual() + filas); }
    void primero() { irAFila(0); }
    void ultimo() { irAFila(filas() - 1); }
    // The grid keys: Up/Down a row, PageUp/PageDown a page, Home/End the first
    // and last row. False, and nothing moved, for any other key.
    bool mueveConTecla(int tecla, int filasPorPagina);
    QVariant valorActual(const QString& campo) const;

    // Order of the view: by a field (ascending; see OrdenCampo), or -1 for
    // insertion order.
    void ordenaPor(int campo);
    int campoOrden() const { return m_campoOrden; }
    // Goes to the first row whose order field is not below the text.
    void localizaCercano(const QString& texto);

    void setFiltrado(bool filtrado);
    bool filtrado() const { return m_filtrado; }
    void setFiltroRegistro(FiltroRegistro filtro); // an empty one accepts every record
    // Applies the filter again (its criteria changed).
    void refresca();

    // The display text of a value: numbers without grouping, Money with two
    // decimals, dates as dd/MM/yyyy.
    static QString textoValor(const QVariant& valor);

Q_SIGNALS:
    void vistaCambiada();
    void filaActualCambiada(int fila);

private:
    void vistaObsoleta();
    void registrosCambiados(); // the order keys and the view
    void construyeVista() const;
    const OrdenCampo& orden() const;

    std::vector<Campo> m_campos;
    std::vector<QVariantList> m_registros;
    int m_campoOrden = -1;
    mutable std::optional<OrdenCampo> m_orden; // of m_campoOrden, while the records stay as they are
    bool m_filtrado = false;
    FiltroRegistro m_filtro;
    mutable int m_registroActual = -1; // moves to the first row when filtered out

    mutable bool m_vistaVigente = true;
    mutable std::vector<int> m_vista;       // row -> record
    mutable std::vector<int> m_filaDe;      // record -> row, -1 when filtered out
};
