/*
 * Builds a CatalogoOfertas for a list of articles. For each distinct article it records the offers
 * whose details reach that article, directly or through its classification values, and then the
 * article's own classification pairs. An offer seen for the first time is stored once in c.ofertas
 * and afterwards completed with its validity and, when in force, its details. Each statement is
 * prepared once per reader on the read transaction and closed after each read so it can run again.
 */
#include "capture/lectura_ofertas.h"

#include "db/query.h"
#include "shell/sesion.h"

namespace {

// Offer details that name the article itself or one of its classification
// values (a detail without a value takes any value of its classifier), with
// something to give.
const QString kOfertasArticulo = QStringLiteral(
    "SELECT om.oferta_mm_id, om.tipo, omd.es_requisito, omd.unidades_minimas, omd.unidades_maximas,\n"
    "  omd.tipo_dscto, omd.precio_especial, omd.pctje_dscto, om.unidades_compra, om.unidades_max,\n"
    "  om.pctje_dscto AS pctje_oferta\n"
    "FROM ofertas_mm_det omd\n"
    "  JOIN ofertas_mm om on om.oferta_mm_id = omd.oferta_mm_id\n"
    "WHERE (omd.articulo_id = :articulo\n"
    "       OR EXISTS (SELECT 1\n"
    "                  FROM elementos_cat_clasif e\n"
    "                    JOIN clasificadores_cat_valores v on v.valor_clasif_id = e.valor_clasif_id\n"
    "                  WHERE e.elemento_id = :articulo AND v.clasif_id = omd.clasif_id\n"
    "                    AND (omd.valor_clasif_id IS NULL OR omd.valor_clasif_id = e.valor_clasif_id)))\n"
    "  AND (omd.precio_especial > 0 OR omd.pctje_dscto > 0 OR om.pctje_dscto > 0)\n"
    "ORDER BY om.fecha_hora_creacion, om.oferta_mm_id");

// The article's classifier and value pairs, read into c.clasificaciones in this column order.
const QString kClasificaciones = QStringLiteral(
    "SELECT v.clasif_id, e.valor_clasif_id\n"
    "FROM elementos_cat_clasif e\n"
    "  JOIN clasificadores_cat_valores v on v.valor_clasif_id = e.valor_clasif_id\n"
    "WHERE e.elemento_id = :articulo");

// All details of one offer, requisites included, in detail-id order.
const QString kDetalles = QStringLiteral(
    "SELECT articulo_id, clasif_id, valor_clasif_id, es_requisito, unidades_minimas, tipo_dscto,\n"
    "  precio_especial, pctje_dscto\n"
    "FROM ofertas_mm_det\n"
    "WHERE oferta_mm_id = :oferta\n"
    "ORDER BY oferta_mm_det_id");

// Today's weekday comes from the server, whose clock the validity procedure uses.
const QString kVigencia = QStringLiteral(
    "SELECT valida, aplicar_dias_semana, lista_dias_semana, EXTRACT(WEEKDAY FROM CURRENT_DATE) + 1 AS hoy\n"
    "FROM ZRT_VER_FECHA_OFERTA(:oferta)");

// Null columns read as 0, or as empty Money, so an unset detail field is zero.
int entero(const db::Query& q, int columna)
{
    return q.isNull(columna) ? 0 : q.toInt(columna);
}

double numero(const db::Query& q, int columna)
{
    return q.isNull(columna) ? 0 : q.toDouble(columna);
}

Money dinero(const db::Query& q, int columna)
{
    return q.isNull(columna) ? Money() : q.toMoney(columna);
}

} // namespace

LecturaOfertas::LecturaOfertas(Sesion& sesion)
    : m_sesion(sesion)
{
}

LecturaOfertas::~LecturaOfertas() = default;

db::Query& LecturaOfertas::prepara(std::unique_ptr<db::Query>& q, const QString& sql)
{
    if (!q) {
        q = std::make_unique<db::Query>(m_sesion.fbDatabase, m_sesion.fbViewTrans);
        q->setTrimText(true);
        q->prepare(sql);
    }
    return *q;
}

CatalogoOfertas LecturaOfertas::lee(const std::vector<int>& articulos)
{
    CatalogoOfertas c;
    for (int articulo : articulos) {
        // Ids of 0 or less are skipped, and so are articles already in porArticulo, which were
        // read earlier in this call.
        if (articulo <= 0 || c.porArticulo.count(articulo))
            continue;
        leeOfertasDe(articulo, c);
        leeClasificaciones(articulo, c);
    }
    return c;
}

void LecturaOfertas::leeOfertasDe(int articulo, CatalogoOfertas& c)
{
    db::Query& q = prepara(m_ofertas, kOfertasArticulo);
    q.setParam(QStringLiteral("articulo"), articulo);
    q.execute();
    // operator[] creates the entry even when no offer reaches the article, and that entry is what
    // marks the article as read for lee.
    std::vector<OfertaDeArticulo>& lista = c.porArticulo[articulo];
    std::vector<int> nuevas;
    while (q.next()) {
        // Each row is one matching detail, so an offer appears here once per detail that reaches
        // the article.
        lista.push_back({q.toInt(0), numero(q, 3)});
        OfertaErp o;
        o.id = q.toInt(0);
        o.tipo = entero(q, 1);
        o.unidadesCompra = numero(q, 8);
        o.pctjeDscto = numero(q, 10);
        // emplace keeps the first copy of an offer shared with an earlier article, so each offer
        // is completed once per catalogue.
        if (c.ofertas.emplace(o.id, o).second)
            nuevas.push_back(o.id);
    }
    q.close();
    // Completion runs after this cursor is closed, on the other statements.
    for (int id : nuevas)
        completa(c.ofertas[id]);
}

void LecturaOfertas::leeClasificaciones(int articulo, CatalogoOfertas& c)
{
    db::Query& q = prepara(m_clasificaciones, kClasificaciones);
    q.setParam(QStringLiteral("articulo"), articulo);
    q.execute();
    std::vector<std::pair<int, int>>& valores = c.clasificaciones[articulo];
    while (q.next())
        valores.emplace_back(q.toInt(0), q.toInt(1));
    q.close();
}

// Its validity now and, when in force, its details: once per offer and evaluation.
void LecturaOfertas::completa(OfertaErp& o)
{
    db::Query& v = prepara(m_vigencia, kVigencia);
    v.setParam(QStringLiteral("oferta"), o.id);
    v.execute();
    // ofertaEnVigor decides from the procedure's flags, the weekday list and today's weekday. With
    // no row, enVigor is left untouched.
    if (v.next())
        o.enVigor = ofertaEnVigor(v.string(0), v.string(1), v.string(2), v.toInt(3));
    v.close();
    // An offer out of force keeps no details, which saves running the detail statement.
    if (!o.enVigor)
        return;

    db::Query& q = prepara(m_detalles, kDetalles);
    q.setParam(QStringLiteral("oferta"), o.id);
    q.execute();
    while (q.next()) {
        DetalleOfertaErp d;
        d.articuloId = entero(q, 0);
        d.clasifId = entero(q, 1);
        d.valorClasifId = entero(q, 2);
        // Only the text S marks a requisite; any other value, null included, reads as false.
        d.requisito = q.string(3) == QLatin1String("S");
        d.unidadesMinimas = numero(q, 4);
        d.tipoDscto = q.string(5);
        d.precioEspecial = dinero(q, 6);
        d.pctjeDscto = numero(q, 7);
        o.detalles.push_back(d);
    }
    q.close();
}
