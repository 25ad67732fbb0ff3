/*
 * Reads the policy editor's drop-down contents. Carga loads groups, lines and price lists eagerly
 * through one reader that upper-cases names. The article pick list goes into a filtered in-memory
 * table on the first mArtNom call only. objetivos maps a tab to its list and gives an empty list
 * for articles.
 */
#include "catalogs/catalogos_politica.h"

#include "comun/carga_tabla_memoria.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <QSignalBlocker>

namespace {

QList<ElementoCatalogo> leeCatalogo(Sesion& sesion, const QString& sql)
{
    db::Query q(sesion.fbDatabase, sesion.fbViewTrans);
    q.setTrimText(true);
    q.prepare(sql);
    q.execute();
    QList<ElementoCatalogo> elementos;
    while (q.next())
        elementos.append({q.toInt(0), q.string(1).toUpper()});
    return elementos;
}

// The main key is the article's first key, the main role's first.
const QString kArticulos = QStringLiteral(
    "SELECT a.articulo_id,\n"
    "       (SELECT FIRST 1 c.clave_articulo\n"
    "          FROM claves_articulos c\n"
    "          JOIN roles_claves_articulos r on r.rol_clave_art_id = c.rol_clave_art_id\n"
    "         WHERE c.articulo_id = a.articulo_id\n"
    "         ORDER BY r.es_ppal desc) as clave,\n"
    "       a.nombre\n"
    "FROM articulos a\n"
    "ORDER BY a.nombre");

} // namespace

CatalogosPolitica::CatalogosPolitica(Sesion& sesion)
    : m_sesion(sesion)
{
    // Columns follow the order of CampoArticulo and of the query's select list, so ID, CLAVE and
    // NOMBRE index both.
    m_artNom.agregaCampo(QStringLiteral("ID"), QMetaType::Int);
    m_artNom.agregaCampo(QStringLiteral("CLAVE"), QMetaType::QString);
    m_artNom.agregaCampo(QStringLiteral("NOMBRE"), QMetaType::QString);
    m_artNom.setFiltrado(true);
}

void CatalogosPolitica::Carga()
{
    m_grupos = leeCatalogo(m_sesion, QStringLiteral("SELECT grupo_linea_id, nombre\nFROM grupos_lineas\nORDER BY nombre"));
    m_lineas = leeCatalogo(m_sesion,
                           QStringLiteral("SELECT linea_articulo_id, nombre\nFROM lineas_articulos\nORDER BY nombre"));
    m_precios = leeCatalogo(m_sesion,
                            QStringLiteral("SELECT precio_empresa_id,nombre\nFROM precios_empresa\nORDER BY posicion"));
}

const QList<ElementoCatalogo>& CatalogosPolitica::objetivos(Pestana pestana) const
{
    switch (pestana) {
    case Pestana::Grupos:
        return m_grupos;
    case Pestana::Lineas:
        return m_lineas;
    case Pestana::Articulos:
        break;
    }
    // Articles, and any value outside the enum, fall through to the empty m_ninguno member;
    // returning a member keeps the returned reference valid.
    return m_ninguno;
}

TablaMemoria& CatalogosPolitica::mArtNom()
{
    // Read once per object; later calls return the table as loaded, without reading it again.
    if (!m_artNomLeida) {
        db::Query q(m_sesion.fbDatabase, m_sesion.fbViewTrans);
        q.setTrimText(true);
        q.prepare(kArticulos);
        CargaTablaMemoria(m_artNom, q);
        // Signals are blocked while the names are upper-cased row by row, and refresca is called
        // once after the loop.
        const QSignalBlocker silencio(m_artNom);
        for (int r = 0; r < m_artNom.numeroRegistros(); ++r)
            m_artNom.asigna(r, NOMBRE, m_artNom.valorRegistro(r, NOMBRE).toString().toUpper());
        m_artNom.refresca();
        m_artNomLeida = true;
    }
    return m_artNom;
}
