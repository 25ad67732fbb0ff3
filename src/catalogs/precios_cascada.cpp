/*
 * Builds the per-article tier cache used in price capture. The first article asked for prepares
 * the query on the session's view transaction; each later new article only re-binds and executes
 * it. Each result is stored in mOferta, even when it is empty. Rows arrive sorted by tier code,
 * then quantity, and CargaPreciosCascada keeps only the rows of the first level present.
 */
#include "catalogs/precios_cascada.h"

#include "comun/texto.h"
#include "db/query.h"
#include "shell/sesion.h"

namespace {

// The tier codes sort 'A' < 'L' < 'ZG', so the rows come most specific level
// first. The target is compared by id only, whatever the tier's kind.
const QString kNivelesDelArticulo = QStringLiteral(
    "SELECT e.tipo, e.precio_id, e.cantidad, p.precio, em.aplica_desc\n"
    "FROM zrt_precio_cas em\n"
    "        join zrt_precio_cas_det e on em.zrt_precio_cas_id=e.zrt_precio_cas_id\n"
    "        JOIN precios_articulos p on e.precio_id=p.precio_empresa_id\n"
    "        JOIN articulos a on a.articulo_id= :ARTICULO_ID\n"
    "        left JOIN lineas_articulos l on l.linea_articulo_id = a.linea_articulo_id\n"
    "WHERE ((current_date BETWEEN em.vigencia_ini AND em.vigencia_fin) OR (em.vig='N'))\n"
    "  AND (e.tipo_precio_id = l.grupo_linea_id OR e.tipo_precio_id = a.linea_articulo_id\n"
    "       OR e.tipo_precio_id = a.articulo_id)\n"
    "  AND p.articulo_id = :ARTICULO_ID\n"
    "  AND em.aplica_desc = 'S'\n"
    "ORDER BY e.tipo,e.cantidad");

} // namespace

PreciosCascada::PreciosCascada(Sesion& sesion)
    : m_sesion(sesion)
{
}

PreciosCascada::~PreciosCascada() = default;

void PreciosCascada::CargaPreciosCascada(int articuloId)
{
    // Cached articles return at once, including those that were stored with no tiers.
    if (mOferta.contains(articuloId))
        return;
    if (!m_consulta) {
        m_consulta = std::make_unique<db::Query>(m_sesion.fbDatabase, m_sesion.fbViewTrans);
        m_consulta->prepare(kNivelesDelArticulo);
    }
    db::Query& q = *m_consulta;
    q.setParam(QStringLiteral("ARTICULO_ID"), articuloId);
    q.execute();
    std::vector<NivelCascada> niveles;
    bool hayArticulo = false;
    bool hayLinea = false;
    while (q.next()) {
        // Trimmed before it is compared with the tier codes.
        const QString tipo = QuitaEspacios(q.string(0));
        // 'A' rows come first, so once one is taken, later 'L' and 'ZG' rows are skipped. Rows L,
        // L, ZG keep the two L rows only.
        const bool toma = tipo == QLatin1String("A") || (tipo == QLatin1String("L") && !hayArticulo)
                          || (tipo == QLatin1String("ZG") && !hayArticulo && !hayLinea);
        if (!toma)
            continue;
        hayArticulo = hayArticulo || tipo == QLatin1String("A");
        hayLinea = hayLinea || tipo == QLatin1String("L");
        niveles.push_back({articuloId, q.toInt(1), q.toDouble(2), q.toMoney(3)});
    }
    // Closed so the same prepared query can run again for the next article.
    q.close();
    mOferta.insert(articuloId, std::move(niveles));
}

const std::vector<NivelCascada>& PreciosCascada::niveles(int articuloId) const
{
    // A shared empty vector, so a reference can be returned for an article that is not cached.
    static const std::vector<NivelCascada> ninguno;
    const auto encontrado = mOferta.constFind(articuloId);
    return encontrado == mOferta.constEnd() ? ninguno : *encontrado;
}
