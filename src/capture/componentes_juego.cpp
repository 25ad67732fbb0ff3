/*
 * Keeps the components of the kits added to the document. carga reads one kit's components from
 * the database, each row tagged with the kit's id, and contieneJuego lets a repeated carga for the
 * same kit return without reading. actualizaExistencias later fills in each component's stock for
 * a warehouse, read through a LecturaArticulo. vacia and reemplaza clear or swap the whole list.
 */
#include "capture/componentes_juego.h"

#include "capture/lectura_articulo.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <algorithm>

ComponentesJuego::ComponentesJuego(Sesion& sesion)
    : m_sesion(sesion)
{
}

bool ComponentesJuego::contieneJuego(int juegoId) const
{
    return std::any_of(m_filas.begin(), m_filas.end(),
                       [&](const ComponenteJuego& c) { return c.ID_ART_JGO == juegoId; });
}

void ComponentesJuego::carga(int juegoId)
{
    // Without this check, a kit added twice would list its components twice.
    if (contieneJuego(juegoId))
        return;
    db::Query q(m_sesion.fbDatabase, m_sesion.fbViewTrans);
    q.setTrimText(true);
    q.exec(QStringLiteral("SELECT j.articulo_id, j.clave_articulo_id, j.componente_id, j.unidades,\n"
                          "  j.es_reemplazable, j.permitir_modif_unid, c.clave_articulo, a.nombre\n"
                          "FROM juegos_det j\n"
                          "  LEFT JOIN claves_articulos c on c.clave_articulo_id = j.clave_articulo_id\n"
                          "  JOIN articulos a on a.articulo_id = j.componente_id\n"
                          "WHERE j.articulo_id = :juego\n"
                          "ORDER BY j.juego_det_id"),
           {{QStringLiteral("juego"), juegoId}});
    while (q.next()) {
        ComponenteJuego c;
        // The kit id is taken from the argument, so contieneJuego later matches exactly the id
        // that was asked for.
        c.ID_ART_JGO = juegoId;
        c.ID_ART = q.toInt(2);
        // A null unit count is kept as 0.
        c.UNIDADES = q.isNull(3) ? 0 : q.toDouble(3);
        c.ART_REMP = q.string(4);
        c.MOD_UNI = q.string(5);
        c.CLVA_ART = q.string(6);
        c.ArtNom = q.string(7);
        m_filas.push_back(c);
    }
}

void ComponentesJuego::actualizaExistencias(LecturaArticulo& lectura, int almacenId)
{
    // Every row is refreshed, including the rows of kits loaded earlier, all against the same
    // warehouse.
    for (ComponenteJuego& c : m_filas) {
        const Existencias e = lectura.existencias(c.ID_ART, almacenId);
        c.EXIT_ACTUAL = e.actual;
        c.EXIT_COMP = e.comprometidas;
        c.EXIT_DISP = e.disponibles;
    }
}
