/*
 * Reads an article's data for the capture window through statements prepared lazily on the
 * session's read transaction. Each public method has its own db::Query slot, prepares it on first
 * use, binds parameters and executes. It reads at most the first row, except buscaClave, which
 * walks the rows, then closes the cursor so the same prepared statement can run again. Nothing is
 * written. Null numeric columns read as 0 and null prices as an empty optional, so callers can
 * tell a missing price from a zero one.
 */
#include "capture/lectura_articulo.h"

#include "db/error.h"
#include "db/query.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"

#include <stdexcept>

namespace {

// The key itself, and whether it is a package key of the article.
constexpr long kTruncacionTexto = 335544914; // string right truncation

// Several rows may share a key; they come in key-id order, so the first row, the one with the
// lowest key id, decides the article.
const QString kClave = QStringLiteral(
    "SELECT c.articulo_id, c.contenido_empaque, r.es_clave_empaque\n"
    "FROM claves_articulos c\n"
    "  JOIN roles_claves_articulos r on r.rol_clave_art_id = c.rol_clave_art_id\n"
    "WHERE c.clave_articulo = :clave\n"
    "ORDER BY c.clave_articulo_id + 0"); // "+ 0": sorting by the key id must not walk its index

// Column order matters, since articulo() reads the columns by index 0 to 11. The principal key is
// the one whose role sorts highest by es_ppal, and the tax is the sum of the rates whose type has
// internal id V or P. A price missing from any of the three lists leaves its column null through
// the left joins.
const QString kArticulo = QStringLiteral(
    "SELECT (SELECT FIRST 1 c.clave_articulo\n"
    "          FROM claves_articulos c\n"
    "            JOIN roles_claves_articulos r on r.rol_clave_art_id = c.rol_clave_art_id\n"
    "          WHERE c.articulo_id = a.articulo_id\n"
    "          ORDER BY r.es_ppal DESC) AS clave,\n"
    "  a.nombre, a.unidad_venta, p1.precio AS precio1, p2.precio AS precio2,\n"
    "  (SELECT SUM(i.pctje_impuesto)\n"
    "     FROM impuestos_articulos ia\n"
    "       JOIN impuestos i on i.impuesto_id = ia.impuesto_id\n"
    "       JOIN tipos_impuestos t on t.tipo_impto_id = i.tipo_impto_id\n"
    "     WHERE ia.articulo_id = a.articulo_id AND t.id_interno IN ('V', 'P')) AS impuesto,\n"
    "  p3.precio AS precio3,\n"
    "  (SELECT FIRST 1 o.articulo_id FROM ZRT_ORDENES_ART o WHERE o.articulo_id = a.articulo_id) AS excepcion,\n"
    "  a.es_juego, a.ES_ALMACENABLE, a.Estatus,\n"
    "  (SELECT FIRST 1 pm.precio\n"
    "     FROM precios_articulos pm\n"
    "       JOIN precios_empresa em on em.precio_empresa_id = pm.precio_empresa_id\n"
    "     WHERE pm.articulo_id = a.articulo_id AND em.id_interno = 'M') AS minimo\n"
    "FROM articulos a\n"
    "  LEFT JOIN precios_articulos p1 on p1.articulo_id = a.articulo_id AND p1.precio_empresa_id = :p1\n"
    "  LEFT JOIN precios_articulos p2 on p2.articulo_id = a.articulo_id AND p2.precio_empresa_id = :p2\n"
    "  LEFT JOIN precios_articulos p3 on p3.articulo_id = a.articulo_id AND p3.precio_empresa_id = :p3\n"
    "WHERE a.articulo_id = :id");

const QString kExistencias =
    QStringLiteral("execute procedure ZRT_CALC_DISP_ARTALM :articulo, :almacen");

const QString kDescuento =
    QStringLiteral("execute procedure ZRT_DSCTO_ART :cli, :art, current_date, current_time, :unidades,:Sucursal ,:Precio");

// Null becomes an empty optional rather than zero.
std::optional<Money> precio(const db::Query& q, int columna)
{
    if (q.isNull(columna))
        return std::nullopt;
    return q.toMoney(columna);
}

} // namespace

LecturaArticulo::LecturaArticulo(Sesion& sesion)
    : m_sesion(sesion)
{
}

LecturaArticulo::~LecturaArticulo() = default;

db::Query& LecturaArticulo::prepara(std::unique_ptr<db::Query>& q, const QString& sql)
{
    // The statement is prepared only on the first call; later calls reuse it with new parameters.
    if (!q) {
        q = std::make_unique<db::Query>(m_sesion.fbDatabase, m_sesion.fbViewTrans);
        q->setTrimText(true);
        q->prepare(sql);
    }
    return *q;
}

std::optional<ClaveArticulo> LecturaArticulo::buscaClave(const QString& clave)
{
    db::Query& q = prepara(m_clave, kClave);
    q.setParam(QStringLiteral("clave"), clave);
    try {
        q.execute();
    } catch (const db::Error& e) {
        // Longer than the key column: no article has it.
        if (e.hasFurtherCode(kTruncacionTexto))
            return std::nullopt;
        throw;
    }
    std::optional<ClaveArticulo> encontrada;
    while (q.next()) {
        // The first row fixes the article. For example, rows (5, -, N) and (5, 12, S) give article
        // 5 with content 12, and rows of any other article are ignored.
        if (!encontrada)
            encontrada = ClaveArticulo{q.toInt(0), std::nullopt};
        // Only a row of that same article with a true package flag supplies the content. The loop
        // stops at the first such row, and without one contenidoEmpaque stays empty.
        if (q.toInt(0) == encontrada->articuloId && !q.isNull(2) && q.value(2).toBool()) {
            encontrada->contenidoEmpaque = q.toDouble(1);
            break;
        }
    }
    q.close();
    return encontrada;
}

DatosArticulo LecturaArticulo::articulo(int articuloId, int precio1, int precio2, int precioLista)
{
    db::Query& q = prepara(m_articulo, kArticulo);
    q.setParams({{QStringLiteral("p1"), precio1},
                 {QStringLiteral("p2"), precio2},
                 {QStringLiteral("p3"), precioLista},
                 {QStringLiteral("id"), articuloId}});
    q.execute();
    if (!q.next())
        throw std::runtime_error("El artículo no existe.");
    DatosArticulo a;
    a.id = articuloId;
    a.clave = q.string(0);
    a.nombre = q.string(1);
    a.unidad = q.string(2);
    a.precioContado = precio(q, 3);
    a.precioCredito = precio(q, 4);
    a.tasaImpuesto = q.isNull(5) ? 0 : q.toDouble(5);
    a.precioLista = precio(q, 6);
    a.excepcion = !q.isNull(7);
    a.esJuego = q.string(8);
    a.esAlmacenable = q.string(9);
    a.estatus = q.string(10);
    a.precioMinimo = precio(q, 11);
    q.close();
    return a;
}

Existencias LecturaArticulo::existencias(int articuloId, int almacenId)
{
    db::Query& q = prepara(m_existencias, kExistencias);
    q.setParams({{QStringLiteral("articulo"), articuloId}, {QStringLiteral("almacen"), almacenId}});
    q.execute();
    Existencias e;
    // When the procedure returns no row, or null values, the quantities stay 0.
    if (q.next()) {
        e.actual = q.isNull(0) ? 0 : q.toDouble(0);
        e.comprometidas = q.isNull(1) ? 0 : q.toDouble(1);
        e.disponibles = q.isNull(2) ? 0 : q.toDouble(2);
    }
    q.close();
    return e;
}

DescuentoArticulo LecturaArticulo::descuento(int clienteId, int articuloId, double unidades, int sucursalId, int listaId)
{
    db::Query& q = prepara(m_descuento, kDescuento);
    q.setParams({{QStringLiteral("cli"), clienteId},
                 {QStringLiteral("art"), articuloId},
                 {QStringLiteral("unidades"), unidades},
                 {QStringLiteral("Sucursal"), sucursalId},
                 {QStringLiteral("Precio"), listaId}});
    q.execute();
    DescuentoArticulo d;
    // Only column 0 (the price) and column 2 (the discount) are read. With no row the price is
    // empty and the discount 0.
    if (q.next()) {
        d.precio = precio(q, 0);
        d.descuento = q.isNull(2) ? 0 : q.toDouble(2);
    }
    q.close();
    return d;
}

int LecturaArticulo::almacenUsuario(const QString& usuarioId, const QString& usuario)
{
    // The m_almacen slot lives with the other statements and is handed to leeAlmacenUsuario.
    return leeAlmacenUsuario(m_sesion, usuarioId, usuario, m_almacen);
}

double LecturaArticulo::comisionArticulo(int vendedorId, int articuloId)
{
    db::Query& q = prepara(m_comision, QStringLiteral("execute procedure GET_COMIS_VEN_ART :vend, :art"));
    q.setParams({{QStringLiteral("vend"), vendedorId}, {QStringLiteral("art"), articuloId}});
    q.execute();
    // A missing row or a null commission gives 0.
    const double comision = q.next() && !q.isNull(0) ? q.toDouble(0) : 0;
    q.close();
    return comision;
}

bool LecturaArticulo::esExcepcion(int articuloId)
{
    db::Query& q = prepara(m_excepcion,
                           QStringLiteral("select first 1 articulo_id from ZRT_ORDENES_ART where articulo_id = :art"));
    q.setParam(QStringLiteral("art"), articuloId);
    q.execute();
    // Any row at all marks the article as an exception; the statement fetches at most one.
    const bool excepcion = q.next();
    q.close();
    return excepcion;
}
