#pragma once

#include "comun/tabla_memoria.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Sesion;

// The article list without windows: the price lists it shows (mprecios),
// the whole catalog read into mArt once, and the word search over it.
class ListaArticulos {
public:
    // Fields of mArt before the price fields ("pr_" + list id).
    enum Campo { ID, Clave, Articulo, Linea, ClaveA, Localizacion, kPrimerPrecio };
    // What the search box looks in; Todo tries Clave, Articulo, Linea and ClaveA.
    enum class Eleccion { Clave, Linea, Nombre, Todo };

    struct PrecioMostrado {
        int id = 0;
        QString nombre_mostrar;
        int orden = 0;
        bool neto = false;
    };

    ListaArticulos(Sesion& sesion, int AlmID);
    ListaArticulos(const ListaArticulos&) = delete;
    ListaArticulos& operator=(const ListaArticulos&) = delete;

    TablaMemoria& mArt() { return m_tabla; }
    const TablaMemoria& mArt() const { return m_tabla; }
    const QList<PrecioMostrado>& mprecios() const { return m_precios; }

    // The shown price lists from their settings, read once; empties mArt and
    // gives it one money field per list. Throws db::Error.
    void CargaPrecios();
    // "Articulos baja": hide inactive articles from the next load on.
    void LeeNoBaja();
    bool NoBaja() const { return m_noBaja; }

    // The load's statement: the articles with their line.
    static QString Consulta(bool noBaja);
    // Read after it and matched by article id: the keys, the sales tax (only
    // when a shown list is "neto"), the location in the warehouse (:almacen)
    // and the prices of each shown list (:lista, on a second connection).
    static const QStringList& ConsultasPorArticulo();
    // Reads every article into mArt; avance gets the count at each refresh
    // of the loading panel. The search is emptied. Throws db::Error (mArt
    // is then left empty).
    void Carga(const std::function<void(int cuenta)>& avance = {});

    // A choice of the radio buttons: searched fields and order; the search
    // stays, the first row becomes current.
    void setEleccion(Eleccion eleccion);
    Eleccion eleccion() const { return m_eleccion; }
    // A change of the search box; the rows are filtered at once.
    void busca(const QString& texto);
    const QStringList& ListaP() const { return m_palabras; }
    // The field in which a record passed the search (Clave, Articulo, Linea
    // or ClaveA); -1 without words.
    int campoCoincidencia(int registro) const;

    int idActual() const;

private:
    void textosBusqueda();
    bool pasaFiltro(int registro) const;

    Sesion& m_sesion;
    int m_almacen;
    TablaMemoria m_tabla;
    QList<PrecioMostrado> m_precios;
    bool m_preciosCargados = false;
    bool m_noBaja = false;
    Eleccion m_eleccion = Eleccion::Todo;
    QStringList m_palabras;
    QString m_textoBuscado;
    bool m_restringe = false; // only the rows that passed the last search are tried
    // Clave, Articulo, Linea and ClaveA of each record as the search
    // compares them, in one text with a separator between them.
    std::vector<QString> m_textos;
    mutable std::vector<qint8> m_coincidencia;
};

// The counter of the loading panel: it refreshes every 350 articles for the
// first eleven times, then after 485 plus the refreshes made so far (496,
// 497, ... articles after the previous refresh).
class ContadorCarga {
public:
    // One more article; true when the panel refreshes now.
    bool avanza();
    int cuenta() const { return m_cuenta; }
    int refrescos() const { return m_refrescos; }

private:
    int m_cuenta = 0;
    int m_refrescos = 0;
    int m_ultimo = 0; // count at the last refresh
};
