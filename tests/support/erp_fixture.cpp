/*
 * Inserts ERP catalogue and document rows for tests, such as articles, keys, kits, price lists,
 * discount policies, offers, stock movements, point-of-sale documents, customers and receivables,
 * all through the attachment and transaction given at construction. Each method builds its own
 * db::Query on that transaction and commits nothing, so the caller that owns the transaction keeps
 * or undoes everything together. Ids come from the ID_CATALOGOS and ID_DOCTOS generators, either
 * through nextId or by gen_id inside the statement. Most methods return the new id, so later calls
 * can link rows: articulo before precio or juego, documentoPv before lineaPv and liga, cargo
 * before abono.
 */
#include "support/erp_fixture.h"

#include "db/query.h"

namespace testsupport {

namespace {

// An id of 0 or below is written as null, so an optional reference left at 0 or a negative number
// becomes null.
QVariant idOrNull(int id)
{
    return id > 0 ? QVariant(id) : QVariant();
}

// An invalid date, such as a default-constructed QDate, becomes null.
QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Flag columns take 'S' for true and 'N' for false.
QString flag(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// Keeps references only; the attachment and the transaction must outlive the fixture.
ErpFixture::ErpFixture(db::Attachment& company, db::Transaction& transaction)
    : m_company(company)
    , m_transaction(transaction)
{
}

// Advances the named generator by one and returns the new value. The name is put into the SQL
// text, and callers pass only generator names written out in this file.
int ErpFixture::nextId(const char* sequence)
{
    db::Query q(m_company, m_transaction);
    // Selecting from rdb$database, which has one row, gives exactly one value.
    return q.scalar(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(QLatin1String(sequence))).toInt();
}

int ErpFixture::articulo(const Articulo& a)
{
    // The article id comes from ID_CATALOGOS, as the ids of its keys and tax rows do.
    const int id = nextId("ID_CATALOGOS");
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into articulos (articulo_id, nombre, estatus, es_almacenable, es_juego,"
                          "   linea_articulo_id, unidad_venta, fecha_hora_creacion)"
                          " values (:id, :nombre, :estatus, :almacenable, 'N', :linea, :unidad, current_timestamp)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("nombre"), a.nombre},
            {QStringLiteral("estatus"), a.estatus},
            {QStringLiteral("almacenable"), flag(a.almacenable)},
            {QStringLiteral("linea"), idOrNull(a.linea)},
            {QStringLiteral("unidad"), a.unidad}});
    // Every article gets a key of role 1. Without a given key it is PRB followed by the id, so id
    // 5012 gives "PRB5012".
    claveArticulo(id, a.clave.isEmpty() ? QStringLiteral("PRB%1").arg(id) : a.clave, 1);
    // An impuesto of 0 or below adds no tax row; the price-with-tax derivation in lineaPv then
    // finds a rate of 0.
    if (a.impuesto > 0)
        q.exec(QStringLiteral("insert into impuestos_articulos (impuesto_art_id, articulo_id, impuesto_id)"
                              " values (gen_id(ID_CATALOGOS, 1), :a, :i)"),
               {{QStringLiteral("a"), id}, {QStringLiteral("i"), a.impuesto}});
    return id;
}

// Inserts one key row for an article with the given role and returns its id.
int ErpFixture::claveArticulo(int articuloId, const QString& clave, int rol)
{
    const int id = nextId("ID_CATALOGOS");
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into claves_articulos (clave_articulo_id, clave_articulo, articulo_id,"
                          "   rol_clave_art_id) values (:id, :clave, :art, :rol)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("clave"), clave},
            {QStringLiteral("art"), articuloId},
            {QStringLiteral("rol"), rol}});
    return id;
}

int ErpFixture::claveEmpaque(int articuloId, const QString& clave, double contenido)
{
    // A package key is a key of role 3; its content is set by a second statement after the insert.
    const int id = claveArticulo(articuloId, clave, 3);
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("update claves_articulos set contenido_empaque = :c where clave_articulo_id = :id"),
           {{QStringLiteral("c"), contenido}, {QStringLiteral("id"), id}});
    return id;
}

int ErpFixture::juego(const QString& nombre, const QString& clave, const QList<QPair<int, double>>& componentes)
{
    const int id = articulo({.nombre = nombre, .clave = clave, .linea = 23, .almacenable = false});
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("update articulos set es_juego = 'S' where articulo_id = :id"), {{QStringLiteral("id"), id}});
    // One detail row per component and unit count; each row's key is the component's first role-1
    // key, so components should come from articulo, which always adds one.
    for (const auto& [componente, unidades] : componentes) {
        q.exec(QStringLiteral("insert into juegos_det (juego_det_id, articulo_id, clave_articulo_id, componente_id,"
                              "   unidades, es_reemplazable, permitir_modif_unid)"
                              " values (gen_id(ID_CATALOGOS, 1), :juego,"
                              "   (select first 1 clave_articulo_id from claves_articulos"
                              "    where articulo_id = :comp and rol_clave_art_id = 1),"
                              "   :comp, :unidades, 'N', 'N')"),
               {{QStringLiteral("juego"), id}, {QStringLiteral("comp"), componente}, {QStringLiteral("unidades"), unidades}});
    }
    return id;
}

// An empty idInterno is written as null; the list's currency is always 1.
int ErpFixture::listaPrecios(const QString& nombre, int posicion, const QString& idInterno)
{
    const int id = nextId("ID_CATALOGOS");
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into precios_empresa (precio_empresa_id, nombre, posicion, id_interno, moneda_id)"
                          " values (:id, :nombre, :pos, :interno, 1)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("nombre"), nombre},
            {QStringLiteral("pos"), posicion},
            {QStringLiteral("interno"), idInterno.isEmpty() ? QVariant() : QVariant(idInterno)}});
    return id;
}

// Update or insert with no matching clause matches on the table's key. The coalesce reuses the id
// of an existing row for the same article, list and currency, so calling again changes that price
// instead of adding a row; otherwise a new id is drawn.
void ErpFixture::precio(int articuloId, int listaId, Money precio, int monedaId)
{
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("update or insert into precios_articulos (precio_articulo_id, articulo_id,"
                          "   precio_empresa_id, moneda_id, precio)"
                          " values (coalesce((select precio_articulo_id from precios_articulos"
                          "     where articulo_id = :art and precio_empresa_id = :lista and moneda_id = :moneda),"
                          "   gen_id(ID_CATALOGOS, 1)), :art, :lista, :moneda, :precio)"),
           {{QStringLiteral("art"), articuloId},
            {QStringLiteral("lista"), listaId},
            {QStringLiteral("moneda"), monedaId},
            {QStringLiteral("precio"), QVariant::fromValue(precio)}});
}

// Finds the branch's PRECIOS_EMPRESA catalogue header or creates it, then adds the list as a
// detail with the given use.
void ErpFixture::listaDeSucursal(int sucursalId, int listaId, const QString& uso)
{
    db::Query q(m_company, m_transaction);
    QVariant catalogo = q.scalar(QStringLiteral("select sucursal_catalogo_id from SUCURSALES_CATALOGOS"
                                                " where sucursal_id = :s and nom_tabla = 'PRECIOS_EMPRESA'"),
                                 {{QStringLiteral("s"), sucursalId}});
    // No header yet for this branch, so one is created with a new id.
    if (catalogo.isNull()) {
        catalogo = nextId("ID_CATALOGOS");
        q.exec(QStringLiteral("insert into SUCURSALES_CATALOGOS (sucursal_catalogo_id, sucursal_id, nom_tabla)"
                              " values (:id, :s, 'PRECIOS_EMPRESA')"),
               {{QStringLiteral("id"), catalogo}, {QStringLiteral("s"), sucursalId}});
    }
    // For use 'L', any earlier 'L' detail is deleted first, so a second call replaces the branch's
    // list; other uses are simply added.
    if (uso == QLatin1String("L")) // a branch has one list of its own
        q.exec(QStringLiteral("delete from SUCURSALES_CATALOGOS_DET where sucursal_catalogo_id = :c"
                              " and uso_elemento = 'L'"),
               {{QStringLiteral("c"), catalogo}});
    q.exec(QStringLiteral("insert into SUCURSALES_CATALOGOS_DET (sucursal_catalogo_det_id, sucursal_catalogo_id,"
                          "   elemento_id, uso_elemento) values (gen_id(ID_CATALOGOS, 1), :c, :lista, :uso)"),
           {{QStringLiteral("c"), catalogo}, {QStringLiteral("lista"), listaId}, {QStringLiteral("uso"), uso}});
}

// Optional client, article, line, branch and list become null when 0 or below, and invalid dates
// become null, so a policy can leave any of them open.
int ErpFixture::politicaDescuento(const PoliticaDescuento& p)
{
    const int id = nextId("ID_CATALOGOS");
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into politicas_dscto_art (politica_dscto_art_id, nombre, cliente_id, articulo_id,"
                          "   linea_articulo_id, sucursal_id, precio_empresa_id, pctje_dscto, es_exclusivo, tipo_dscto,"
                          "   unidades_minimas, dscto_vol_apl, fecha_ini, fecha_fin, habilitada)"
                          " values (:id, :nombre, :cli, :art, :linea, :suc, :lista, :dscto, :excl, :tipo, :minimas,"
                          "   :vol, :desde, :hasta, :hab)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("nombre"), p.nombre},
            {QStringLiteral("cli"), idOrNull(p.cliente)},
            {QStringLiteral("art"), idOrNull(p.articulo)},
            {QStringLiteral("linea"), idOrNull(p.linea)},
            {QStringLiteral("suc"), idOrNull(p.sucursal)},
            {QStringLiteral("lista"), idOrNull(p.lista)},
            {QStringLiteral("dscto"), p.descuento},
            {QStringLiteral("excl"), flag(p.exclusiva)},
            {QStringLiteral("tipo"), p.tipo},
            {QStringLiteral("minimas"), p.unidadesMinimas},
            {QStringLiteral("vol"), p.volumen},
            {QStringLiteral("desde"), dateOrNull(p.desde)},
            {QStringLiteral("hasta"), dateOrNull(p.hasta)},
            {QStringLiteral("hab"), flag(p.habilitada)}});
    return id;
}

// Same null rules as politicaDescuento for the article, line, branch and the two dates.
int ErpFixture::descuentoMaximo(const DescuentoMaximo& d)
{
    const int id = nextId("ID_CATALOGOS");
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into politicas_dscto_max (politica_dscto_max_id, nombre, articulo_id,"
                          "   linea_articulo_id, sucursal_id, dscto_maximo, fecha_ini, fecha_fin, habilitada)"
                          " values (:id, :nombre, :art, :linea, :suc, :maximo, :desde, :hasta, :hab)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("nombre"), d.nombre},
            {QStringLiteral("art"), idOrNull(d.articulo)},
            {QStringLiteral("linea"), idOrNull(d.linea)},
            {QStringLiteral("suc"), idOrNull(d.sucursal)},
            {QStringLiteral("maximo"), d.maximo},
            {QStringLiteral("desde"), dateOrNull(d.desde)},
            {QStringLiteral("hasta"), dateOrNull(d.hasta)},
            {QStringLiteral("hab"), flag(d.habilitada)}});
    return id;
}

// Deletes every maximum-discount row, including rows the company already had, so a test sees only
// the ones it adds.
void ErpFixture::sinDescuentosMaximos()
{
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("delete from politicas_dscto_max"));
}

// Deletes every article discount policy, so only the policies a test adds take part.
void ErpFixture::sinPoliticasDescuento()
{
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("delete from politicas_dscto_art"));
}

// The sign of unidades picks the direction, and 0 counts as an entry. Both the header and the
// detail are inserted already applied ('S').
void ErpFixture::movimiento(int articuloId, int almacenId, double unidades, Money costoUnitario, QDate fecha)
{
    const bool entrada = unidades >= 0;
    const int docto = nextId("ID_DOCTOS");
    const int concepto = entrada ? 5 : 4; // adjustment entry / shrinkage
    const QString tipo = entrada ? QStringLiteral("E") : QStringLiteral("S");
    db::Query q(m_company, m_transaction);
    // The folio is T followed by the document id padded to 8 digits, so id 123 gives "T00000123".
    q.exec(QStringLiteral("insert into doctos_in (docto_in_id, almacen_id, concepto_in_id, folio, fecha,"
                          "   naturaleza_concepto, descripcion, aplicado)"
                          " values (:id, :alm, :concepto, :folio, :fecha, :tipo, 'Prueba', 'S')"),
           {{QStringLiteral("id"), docto},
            {QStringLiteral("alm"), almacenId},
            {QStringLiteral("concepto"), concepto},
            {QStringLiteral("folio"), QStringLiteral("T%1").arg(docto, 8, 10, QLatin1Char('0'))},
            {QStringLiteral("fecha"), fecha},
            {QStringLiteral("tipo"), tipo}});
    // Quantities are stored as positive numbers, with the direction in tipo: -3 units at a cost of
    // 10 gives tipo 'S', 3 units and a total of 30.
    const double cantidad = entrada ? unidades : -unidades;
    // The detail id also comes from ID_DOCTOS, so detail ids and document ids share one sequence.
    q.exec(QStringLiteral("insert into doctos_in_det (docto_in_det_id, docto_in_id, almacen_id, concepto_in_id,"
                          "   clave_articulo, articulo_id, tipo_movto, unidades, costo_unitario, costo_total, fecha,"
                          "   aplicado)"
                          " values (gen_id(ID_DOCTOS, 1), :docto, :alm, :concepto, null, :art, :tipo, :unidades,"
                          "   :costo, :total, :fecha, 'S')"),
           {{QStringLiteral("docto"), docto},
            {QStringLiteral("alm"), almacenId},
            {QStringLiteral("concepto"), concepto},
            {QStringLiteral("art"), articuloId},
            {QStringLiteral("tipo"), tipo},
            {QStringLiteral("unidades"), cantidad},
            {QStringLiteral("costo"), QVariant::fromValue(costoUnitario)},
            {QStringLiteral("total"), QVariant::fromValue(costoUnitario * cantidad)},
            {QStringLiteral("fecha"), fecha}});
}

void ErpFixture::comprometidas(int articuloId, int almacenId, double unidades)
{
    db::Query q(m_company, m_transaction);
    // Update or insert with no matching clause matches on the table's key, so a matching row gets
    // this unit count instead of having it added.
    q.exec(QStringLiteral("update or insert into COMPROM_ARTICULOS (articulo_id, almacen_id, unidades_comprom)"
                          " values (:art, :alm, :u)"),
           {{QStringLiteral("art"), articuloId}, {QStringLiteral("alm"), almacenId}, {QStringLiteral("u"), unidades}});
}

// Invalid hours and an empty day list are written as null; the creation stamp comes from the
// caller, not from the server clock.
int ErpFixture::oferta(const Oferta& o)
{
    const int id = nextId("ID_CATALOGOS");
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into Ofertas_mm (oferta_mm_id, nombre, tipo, habilitada, es_permanente,"
                          "   fecha_ini_vigencia, fecha_fin_vigencia, aplicar_horario, hora_ini, hora_fin,"
                          "   aplicar_dias_semana, lista_dias_semana, unidades_compra, unidades_max, pctje_dscto,"
                          "   fecha_hora_creacion)"
                          " values (:id, :nombre, :tipo, :hab, :perm, :desde, :hasta, :horario, :hini, :hfin, :dias,"
                          "   :lista, :compra, :max, :dscto, :creada)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("nombre"), o.nombre},
            {QStringLiteral("tipo"), o.tipo},
            {QStringLiteral("hab"), flag(o.habilitada)},
            {QStringLiteral("perm"), flag(o.permanente)},
            {QStringLiteral("desde"), dateOrNull(o.desde)},
            {QStringLiteral("hasta"), dateOrNull(o.hasta)},
            {QStringLiteral("horario"), flag(o.horario)},
            {QStringLiteral("hini"), o.horaIni.isValid() ? QVariant(o.horaIni) : QVariant()},
            {QStringLiteral("hfin"), o.horaFin.isValid() ? QVariant(o.horaFin) : QVariant()},
            {QStringLiteral("dias"), o.diasSemana},
            {QStringLiteral("lista"), o.dias.isEmpty() ? QVariant() : QVariant(o.dias)},
            {QStringLiteral("compra"), o.unidadesCompra},
            {QStringLiteral("max"), o.unidadesMax},
            {QStringLiteral("dscto"), o.descuento},
            {QStringLiteral("creada"), o.creada}});
    return id;
}

// Optional article, classifier and classification value become null when 0 or below; the special
// price is passed as Money.
int ErpFixture::detalleOferta(int ofertaId, const DetalleOferta& d)
{
    const int id = nextId("ID_CATALOGOS");
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into Ofertas_mm_det (oferta_mm_det_id, oferta_mm_id, articulo_id, clasif_id,"
                          "   valor_clasif_id, es_requisito, unidades_minimas, unidades_maximas, tipo_dscto,"
                          "   precio_especial, pctje_dscto)"
                          " values (:id, :oferta, :art, :clasif, :valor, :req, :min, :max, :tipo, :precio, :dscto)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("oferta"), ofertaId},
            {QStringLiteral("art"), idOrNull(d.articulo)},
            {QStringLiteral("clasif"), idOrNull(d.clasificador)},
            {QStringLiteral("valor"), idOrNull(d.valorClasificacion)},
            {QStringLiteral("req"), flag(d.requisito)},
            {QStringLiteral("min"), d.unidadesMinimas},
            {QStringLiteral("max"), d.unidadesMaximas},
            {QStringLiteral("tipo"), d.tipoDescuento},
            {QStringLiteral("precio"), QVariant::fromValue(d.precioEspecial)},
            {QStringLiteral("dscto"), d.descuento}});
    return id;
}

// Links an article to a classification value with a new row; calling it twice adds two links.
void ErpFixture::clasifica(int articuloId, int valorClasificacion)
{
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into elementos_cat_clasif (elem_cat_clasif_id, valor_clasif_id, elemento_id)"
                          " values (gen_id(ID_CATALOGOS, 1), :valor, :art)"),
           {{QStringLiteral("valor"), valorClasificacion}, {QStringLiteral("art"), articuloId}});
}

int ErpFixture::documentoPv(const DocumentoPv& d)
{
    const int id = nextId("ID_DOCTOS");
    // A client of 0 or below falls back to the public client that clientePublico finds.
    const int clienteId = d.cliente > 0 ? d.cliente : clientePublico();
    db::Query q(m_company, m_transaction);
    // The document's client key is the client's first key row, or null if the client has none;
    // hora, the creator and the creation stamp come from the server.
    q.exec(QStringLiteral("insert into doctos_pv (docto_pv_id, caja_id, tipo_docto, folio, fecha, hora, cajero_id,"
                          "   clave_cliente, cliente_id, almacen_id, estatus, aplicado, persona, unid_comprom,"
                          "   vendedor_id, sucursal_id, usuario_creador, fecha_hora_creacion)"
                          " values (:id, :caja, :tipo, :folio, :fecha, current_time, :cajero,"
                          "   (select first 1 k.clave_cliente from claves_clientes k where k.cliente_id = :cli),"
                          "   :cli, :alm, :estatus, 'S', :ref, :comp, :vend, :suc, current_user, current_timestamp)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("caja"), d.caja},
            {QStringLiteral("tipo"), d.tipo},
            {QStringLiteral("folio"), d.folio.isEmpty() ? QStringLiteral("T%1").arg(id, 8, 10, QLatin1Char('0')) : d.folio},
            {QStringLiteral("fecha"), d.fecha},
            {QStringLiteral("cajero"), d.cajero},
            {QStringLiteral("cli"), clienteId},
            {QStringLiteral("alm"), d.almacen},
            {QStringLiteral("estatus"), d.estatus},
            {QStringLiteral("ref"), d.referencia},
            {QStringLiteral("comp"), flag(d.comprometeUnidades)},
            {QStringLiteral("vend"), idOrNull(d.vendedor)},
            {QStringLiteral("suc"), idOrNull(d.sucursal)}});
    return id;
}

int ErpFixture::lineaPv(int doctoId, int articuloId, double unidades, Money precio, double descuento,
                        Money precioConImpuesto, const QString& rol)
{
    db::Query q(m_company, m_transaction);
    // With no price with tax given, it is derived from the sum of the article's tax percentages: a
    // price of 100 with taxes of 16 gives 116. A price with tax that really is zero is therefore
    // always replaced.
    if (precioConImpuesto.isZero()) {
        q.exec(QStringLiteral("select coalesce(sum(i.pctje_impuesto), 0)"
                              " from impuestos_articulos ia"
                              "   join impuestos i on i.impuesto_id = ia.impuesto_id"
                              " where ia.articulo_id = :a"),
               {{QStringLiteral("a"), articuloId}});
        const double tasa = q.next() ? q.toDouble(0) : 0.0; // a percentage: the double, not Money
        // Closed before the same query is reused for the position count.
        q.close();
        precioConImpuesto = precio * (1 + tasa / 100);
    }
    const int id = nextId("ID_DOCTOS");
    // The position is one more than the lines already in the document, so lines get 1, 2, 3 in the
    // order they are added.
    const int posicion = q.scalar(QStringLiteral("select count(*) + 1 from doctos_pv_det where docto_pv_id = :d"),
                                  {{QStringLiteral("d"), doctoId}})
                             .toInt();
    // The line's key is the article key with the lowest role, and the net total is inserted as 0.
    q.exec(QStringLiteral("insert into doctos_pv_det (docto_pv_det_id, docto_pv_id, clave_articulo, articulo_id,"
                          "   unidades, precio_unitario, precio_unitario_impto, pctje_dscto, precio_total_neto, rol,"
                          "   posicion)"
                          " values (:id, :docto,"
                          "   (select first 1 clave_articulo from claves_articulos where articulo_id = :art"
                          "    order by rol_clave_art_id),"
                          "   :art, :unidades, :precio, :impto, :dscto, 0, :rol, :pos)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("docto"), doctoId},
            {QStringLiteral("art"), articuloId},
            {QStringLiteral("unidades"), unidades},
            {QStringLiteral("precio"), QVariant::fromValue(precio)},
            {QStringLiteral("impto"), QVariant::fromValue(precioConImpuesto)},
            {QStringLiteral("dscto"), descuento},
            {QStringLiteral("rol"), rol},
            {QStringLiteral("pos"), posicion}});
    return id;
}

// Records the order as the source document and the sale as the destination.
void ErpFixture::liga(int ordenId, int ventaId)
{
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into doctos_pv_ligas (docto_pv_liga_id, docto_pv_fte_id, docto_pv_dest_id)"
                          " values (gen_id(ID_DOCTOS, 1), :o, :v)"),
           {{QStringLiteral("o"), ordenId}, {QStringLiteral("v"), ventaId}});
}

// Inserts the client, its key and a main address used for shipping and invoicing, and returns the
// client id.
int ErpFixture::cliente(const Cliente& c)
{
    const int id = nextId("ID_CATALOGOS");
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into clientes (cliente_id, nombre, estatus, limite_credito, moneda_id, cond_pago_id,"
                          "   tipo_cliente_id, zona_cliente_id, cobrar_impuestos, vendedor_id, usuario_creador)"
                          " values (:id, :nombre, :estatus, :limite, :moneda, :cond, :tipo, :zona, :impuestos, :vend,"
                          "   current_user)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("nombre"), c.nombre},
            {QStringLiteral("estatus"), c.estatus},
            {QStringLiteral("limite"), QVariant::fromValue(c.limiteCredito)},
            {QStringLiteral("moneda"), c.moneda},
            {QStringLiteral("cond"), idOrNull(c.condicion)},
            {QStringLiteral("tipo"), idOrNull(c.tipo)},
            {QStringLiteral("zona"), idOrNull(c.zona)},
            {QStringLiteral("impuestos"), flag(c.cobrarImpuestos)},
            {QStringLiteral("vend"), idOrNull(c.vendedor)}});
    // Without a given key, the key is T followed by the id with no padding, so id 7001 gives
    // "T7001".
    q.exec(QStringLiteral("insert into claves_clientes (clave_cliente_id, clave_cliente, cliente_id, rol_clave_cli_id)"
                          " values (-1, :clave, :id, 1)"),
           {{QStringLiteral("clave"), c.clave.isEmpty() ? QStringLiteral("T%1").arg(id) : c.clave},
            {QStringLiteral("id"), id}});
    q.exec(QStringLiteral("insert into dirs_clientes (dir_cli_id, cliente_id, nombre_consig, calle, rfc_curp,"
                          "   es_dir_ppal, usar_para_envios, usar_para_facturar, ciudad_id, estado_id, pais_id)"
                          " values (-1, :id, 'Dirección principal', 'Calle de prueba 1', :rfc, 'S', 'S', 'S', 1, 1, 1)"),
           {{QStringLiteral("id"), id}, {QStringLiteral("rfc"), c.rfc}});
    return id;
}

// Looks the client up by its name; a missing row gives 0, which is what toInt returns for a null
// value.
int ErpFixture::clientePublico()
{
    db::Query q(m_company, m_transaction);
    return q.scalar(QStringLiteral("select first 1 cliente_id from clientes where nombre = 'Público en General'"))
        .toInt();
}

// Inserts a charge (concept 1, nature 'C') and its amount row, and returns the charge id for
// abono.
int ErpFixture::cargo(int clienteId, Money importe, Money impuesto, QDate fecha, QDate vencimiento)
{
    const int id = nextId("ID_DOCTOS");
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into doctos_cc (docto_cc_id, concepto_cc_id, folio, fecha, cliente_id,"
                          "   naturaleza_concepto, descripcion) values (:id, 1, :folio, :fecha, :cli, 'C', 'Prueba')"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("folio"), QStringLiteral("T%1").arg(id, 8, 10, QLatin1Char('0'))},
            {QStringLiteral("fecha"), fecha},
            {QStringLiteral("cli"), clienteId}});
    // The amount row names the charge itself as the document it applies to, the same column abono
    // fills with the charge id.
    q.exec(QStringLiteral("insert into importes_doctos_cc (impte_docto_cc_id, docto_cc_id, docto_cc_acr_id, fecha,"
                          "   fecha_vencimiento, tipo_impte, importe, impuesto)"
                          " values (gen_id(ID_DOCTOS, 1), :id, :id, :fecha, :venc, 'C', :importe, :impuesto)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("fecha"), fecha},
            {QStringLiteral("venc"), vencimiento},
            {QStringLiteral("importe"), QVariant::fromValue(importe)},
            {QStringLiteral("impuesto"), QVariant::fromValue(impuesto)}});
    return id;
}

// The payment copies its client from the charge through insert-select; if cargoId matches no
// document, no header row is inserted.
int ErpFixture::abono(int cargoId, Money importe, QDate fecha)
{
    const int id = nextId("ID_DOCTOS");
    db::Query q(m_company, m_transaction);
    q.exec(QStringLiteral("insert into doctos_cc (docto_cc_id, concepto_cc_id, folio, fecha, cliente_id,"
                          "   naturaleza_concepto, descripcion)"
                          " select :id, 2, :folio, :fecha, cliente_id, 'R', 'Cobro de prueba' from doctos_cc"
                          " where docto_cc_id = :cargo"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("folio"), QStringLiteral("T%1").arg(id, 8, 10, QLatin1Char('0'))},
            {QStringLiteral("fecha"), fecha},
            {QStringLiteral("cargo"), cargoId}});
    // The payment's amount row points at the charge and carries no tax.
    q.exec(QStringLiteral("insert into importes_doctos_cc (impte_docto_cc_id, docto_cc_id, docto_cc_acr_id, fecha,"
                          "   tipo_impte, importe, impuesto)"
                          " values (gen_id(ID_DOCTOS, 1), :id, :cargo, :fecha, 'R', :importe, 0)"),
           {{QStringLiteral("id"), id},
            {QStringLiteral("cargo"), cargoId},
            {QStringLiteral("fecha"), fecha},
            {QStringLiteral("importe"), QVariant::fromValue(importe)}});
    return id;
}

} // namespace testsupport
