#pragma once

#include "catalogs/nivel_politica.h"
#include "comun/tabla_memoria.h"

#include <QList>
#include <QString>

class Sesion;

// One choice of a drop-down of the policy editor: an upper-case name and its id.
struct ElementoCatalogo {
    int id = 0;
    QString nombre;
};

// What the policy editor's drop-downs offer: the ERP's groups of lines and
// lines (by name), its price lists (by position), and the article pick list
// mArtNom (every article with its main key, by name), which is read the
// first time it is asked for.
class CatalogosPolitica {
public:
    enum CampoArticulo { ID, CLAVE, NOMBRE };

    explicit CatalogosPolitica(Sesion& sesion);

    void Carga();
    // The targets of a tab's "Nombre" drop-down (none for articles: they
    // come from the pick list).
    const QList<ElementoCatalogo>& objetivos(Pestana pestana) const;
    const QList<ElementoCatalogo>& precios() const { return m_precios; }

    TablaMemoria& mArtNom();

private:
    Sesion& m_sesion;
    QList<ElementoCatalogo> m_grupos;
    QList<ElementoCatalogo> m_lineas;
    QList<ElementoCatalogo> m_precios;
    QList<ElementoCatalogo> m_ninguno;
    TablaMemoria m_artNom;
    bool m_artNomLeida = false;
};
