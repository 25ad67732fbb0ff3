/*
 * Writes the order under capture into the point-of-sale tables (doctos_pv and its detail) and into
 * the zrt_ shadow tables that hold the capture's own fields. escribe runs the steps in a fixed
 * order: header, shadow header, offer records, lines with shadow rows, kit components and offer
 * details. ofertas must come before lineas, because it stamps offer record ids into the lines'
 * OFERTA1..3 and lineas reads them back. The header goes in unapplied and is marked applied only
 * after every row exists; then the totals procedure runs and the client key is set.
 */
#include "capture/escritura_orden.h"

#include "capture/captura.h"
#include "capture/componentes_juego.h"
#include "capture/estado_ofertas.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/esquema.h"
#include "shell/sesion.h"

#include <QRandomGenerator>

#include <map>
#include <set>

namespace {

// encabezado fills %1 and %2 with the sucursal_id column and its parameter, or with nothing when
// the table lacks that column. The fixed values make it an 'O' document with status 'P', not yet
// applied.
const QString kEncabezado = QStringLiteral(
    "insert into doctos_pv (docto_pv_id, caja_id, tipo_docto, folio, fecha, hora, cajero_id, clave_cliente,\n"
    "  cliente_id, almacen_id, moneda_id, impuesto_incluido, tipo_cambio, tipo_dscto, dscto_pctje, dscto_importe,\n"
    "  estatus, aplicado, importe_neto, total_impuestos, importe_donativo, total_fpgc, ticket_emitido,\n"
    "  forma_global_emitida, forma_emitida, contabilizado, sistema_origen, cargar_sun, persona, unid_comprom,\n"
    "  es_cfd, enviado, usuario_creador, fecha_hora_creacion, usuario_ult_modif, fecha_hora_ult_modif,\n"
    "  vendedor_id%1)\n"
    "values (:id, :caja, 'O', :folio, :fecha, :hora, :cajero, :clave_cliente,\n"
    "  :cliente, :almacen, 1, 'N', 1, 'P', 0, 0,\n"
    "  'P', 'N', :importe_neto, :total_impuestos, 0, 0, 'N',\n"
    "  'N', 'N', 'N', 'PV', 'S', :persona, :unid_comprom,\n"
    "  'N', 'N', current_user, current_timestamp, current_user, current_timestamp,\n"
    "  :vendedor%2)");

// A plain or kit row of the order. Its docto_pv_det_id comes from nuevoIdDoctos and is reused for
// the shadow row and the offer details.
const QString kLinea = QStringLiteral(
    "insert into doctos_pv_det (docto_pv_det_id, docto_pv_id, clave_articulo, articulo_id, unidades, unidades_dev,\n"
    "  tipo_contab_unid, precio_unitario, precio_unitario_impto, pctje_dscto, precio_total_neto, precio_modificado,\n"
    "  pctje_comis, rol, es_tran_elect, posicion, notas, vendedor_id)\n"
    "values (:det, :id, :clave, :articulo, :unidades, 0,\n"
    "  '0', :precio, :precio_impto, :dscto, :total_neto, :modificado,\n"
    "  :comision, :rol, 'N', :posicion, :notas, :vendedor)");

// The returned docto_pv_det_id is the one the database gave the row. It links the component to its
// kit in Sub_Movtos_pv and names its shadow row. Prices, discount and position are zero.
const QString kComponente = QStringLiteral(
    "insert into doctos_pv_det (docto_pv_det_id, docto_pv_id, clave_articulo, articulo_id, unidades, unidades_dev,\n"
    "  tipo_contab_unid, precio_unitario, precio_unitario_impto, pctje_dscto, precio_total_neto, precio_modificado,\n"
    "  pctje_comis, rol, es_tran_elect, posicion)\n"
    "values (-1, :id, :clave, :articulo, :unidades, 0,\n"
    "  '0', 0, 0, 0, 0, 'N',\n"
    "  0, 'C', 'N', 0)\n"
    "returning docto_pv_det_id");

// The shadow detail row shares docto_pv_det_id with its row in doctos_pv_det. It adds both list
// prices, the edited flag, the offer state and the origin line.
const QString kLineaSombra = QStringLiteral(
    "insert into ZRT_DOCTOS_PV_DET (ZRT_DOCTO_PV_DET_ID, ZRT_DOCTO_PV_ID, ARTICULO_ID, CANTIDAD, DESCUENTO, PRECIO,\n"
    "  IVA, PRECIO1, PRECIO2, POSICION, NOTAS, ROL, DESC_EDITADO, OFERTA_ID, OFERTA_TIPO, TIPO_DSCTO,\n"
    "  DESCUENTO_ORIGINAL, PRECIO_ORIGINAL, PARTIDA_ORIGEN)\n"
    "values (:det, :id, :articulo, :cantidad, :descuento, :precio,\n"
    "  :iva, :precio1, :precio2, :posicion, :notas, :rol, :editado, :ofertaId, :ofertaTipo, :tipoDscto,\n"
    "  :descuentoOriginal, :precioOriginal, :partidaOrigen)");

// docto_pv_det_id and docto_pv_det_orig_id both take the line's own id.
const QString kOfertaDetalle = QStringLiteral(
    "insert into DOCTOS_PV_OFERTAS_MM_DET (docto_pv_oferta_mm_det_id, docto_pv_oferta_mm_id, docto_pv_det_id,\n"
    "  docto_pv_det_orig_id, tipo_dscto, pctje_dscto, precio_especial, unidades, pctje_dscto_orig,\n"
    "  precio_unitario_orig, precio_unitario_impto_orig)\n"
    "values (:nuevo, :oferta, :det, :det, :tipo, :dscto, :especial, :unidades, :dscto_orig,\n"
    "  :precio_orig, :precio_impto_orig)");

// Seller ids below 1 are stored as null.
QVariant vendedor(int id)
{
    return id >= 1 ? QVariant(id) : QVariant();
}

} // namespace

EscrituraOrden::EscrituraOrden(Captura& captura)
    : m_captura(captura)
{
}

EscrituraOrden::~EscrituraOrden() = default;

// Each call increments the ID_DOCTOS generator by one and returns the new value. The query is
// prepared on first use and kept in m_generador, and it is closed after each read so it can run
// again.
int EscrituraOrden::nuevoIdDoctos()
{
    if (!m_generador) {
        m_generador = m_captura.sesion().creaQuery(false);
        m_generador->setAutoCommit(false);
        m_generador->prepare(QStringLiteral("select gen_id(ID_DOCTOS, 1) from rdb$database"));
    }
    m_generador->execute();
    m_generador->next();
    const int id = m_generador->toInt(0);
    m_generador->close();
    return id;
}

db::Query& EscrituraOrden::consulta()
{
    return m_captura.sesion().Query();
}

void EscrituraOrden::escribe(int id, const QString& folio)
{
    // Whether DOCTOS_PV has SUCURSAL_ID is checked on every write, before encabezado builds its
    // statement from the answer.
    m_sucursal = ExisteCampo(m_captura.sesion(), QStringLiteral("DOCTOS_PV"), QStringLiteral("SUCURSAL_ID"));
    encabezado(id, folio);
    sombra(id, folio);
    // This must run before lineas: it writes OFERTA1..3 into the lines, and lineas writes one
    // offer detail row for each positive value.
    ofertas(id);
    lineas(id);
    // The header went in with aplicado 'N' and is marked applied only once all its rows exist.
    consulta().exec(QStringLiteral("update doctos_pv set aplicado='S' where docto_pv_id=:id"), {{QStringLiteral("id"), id}});
    totales(id);
    // Replaces the key written from CveCteStr with the client's key of highest ROL_CLAVE_CLI_ID; a
    // client with no keys leaves it null.
    consulta().exec(QStringLiteral("UPDATE doctos_pv SET clave_cliente=(select first 1 clave_cliente from claves_clientes"
                                   " where cliente_id = :idCte order by ROL_CLAVE_CLI_ID desc)\n"
                                   "WHERE docto_pv_id=:idDoc"),
                    {{QStringLiteral("idCte"), m_captura.encabezado().CveCte}, {QStringLiteral("idDoc"), id}});
}

void EscrituraOrden::encabezado(int id, const QString& folio)
{
    const EncabezadoCaptura& e = m_captura.encabezado();
    const ContextoCaptura& c = m_captura.contexto();
    const TotalesDocumento& t = m_captura.totales();
    db::Query& q = consulta();
    // The statement carries the branch column only when it exists, and its parameter is set only
    // in that case.
    q.prepare(kEncabezado.arg(m_sucursal ? QStringLiteral(", sucursal_id") : QString(),
                              m_sucursal ? QStringLiteral(", :sucursal") : QString()));
    // fecha and hora are the two halves of FechaFact, importe_neto takes the subtotal, and persona
    // takes the Obs text.
    q.setParams({{QStringLiteral("id"), id},
                 {QStringLiteral("caja"), c.CajaID},
                 {QStringLiteral("folio"), folio},
                 {QStringLiteral("fecha"), e.FechaFact.date()},
                 {QStringLiteral("hora"), e.FechaFact.time()},
                 {QStringLiteral("cajero"), c.CajeroID},
                 {QStringLiteral("clave_cliente"), e.CveCteStr},
                 {QStringLiteral("cliente"), e.CveCte},
                 {QStringLiteral("almacen"), c.AlmID},
                 {QStringLiteral("importe_neto"), QVariant::fromValue(t.SubTotal)},
                 {QStringLiteral("total_impuestos"), QVariant::fromValue(t.IVA)},
                 {QStringLiteral("persona"), e.Obs},
                 {QStringLiteral("unid_comprom"), m_captura.ajustes().CompromUnid ? QStringLiteral("S") : QStringLiteral("N")},
                 {QStringLiteral("vendedor"), vendedor(e.VendID)}});
    if (m_sucursal)
        q.setParam(QStringLiteral("sucursal"), c.suc_id);
    q.execute();
}

void EscrituraOrden::sombra(int id, const QString& folio)
{
    // Inserts or updates the shadow header by docto_pv_id. An empty token is sent as null so that
    // coalesce keeps the stored one, and a PlazoCte of -1 is sent as null.
    const EncabezadoCaptura& e = m_captura.encabezado();
    // A reopened order keeps the token it was first saved with.
    consulta().exec(QStringLiteral("UPDATE or INSERT INTO zrt_doctos_pv (docto_pv_id, folio, fecha, cliente_id, cond_pago_id,\n"
                                   "  token_captura)\n"
                                   "values (:id, :folio, current_date, :cliente, :plazo,\n"
                                   "  coalesce(:token, (select token_captura from zrt_doctos_pv where docto_pv_id = :id)))\n"
                                   "matching (docto_pv_id)"),
                    {{QStringLiteral("id"), id},
                     {QStringLiteral("token"), m_captura.token().isEmpty() ? QVariant() : QVariant(m_captura.token())},
                     {QStringLiteral("folio"), folio},
                     {QStringLiteral("cliente"), e.CveCte},
                     {QStringLiteral("plazo"), e.PlazoCte >= 0 ? QVariant(e.PlazoCte) : QVariant()}});
}

// One record per distinct offer of each kind; its id goes to the lines of
// that offer (OFERTA1..3) for their detail rows.
void EscrituraOrden::ofertas(int id)
{
    DetalleCaptura& detalle = m_captura.mDetalle();
    const auto nuevoId = [this] { return nuevoIdDoctos(); };
    // Kinds 1 to 3 match COMBO1..3 and OFERTA1..3. Example: COMBO1 values 7, 7 and 9 on three
    // lines give two records, and the two lines with 7 get the first record's id in OFERTA1.
    for (int tipo = 1; tipo <= 3; ++tipo) {
        const auto combo = [tipo](const LineaDetalle& l) { return tipo == 1 ? l.COMBO1 : tipo == 2 ? l.COMBO2 : l.COMBO3; };
        // A set, so each offer is recorded once per kind, in ascending order of id.
        std::set<int> ofertasDelTipo;
        for (const LineaDetalle& l : detalle.lineas())
            if (combo(l) > 0)
                ofertasDelTipo.insert(combo(l));
        for (const int oferta : ofertasDelTipo) {
            db::Query& q = consulta();
            const QString nombre = q.scalar(QStringLiteral("select nombre from Ofertas_mm where oferta_mm_id = :id"),
                                            {{QStringLiteral("id"), oferta}})
                                       .toString();
            // Offer names are shared across documents. A name already in
            // DOCTOS_PV_NOMBRES_OFERTAS_MM is reused; a null result means it is not there, so it
            // is added under a fresh generator id.
            QVariant nombreId = q.scalar(QStringLiteral("select nombre_oferta_id from DOCTOS_PV_NOMBRES_OFERTAS_MM"
                                                        " where nombre_oferta = :nombre"),
                                         {{QStringLiteral("nombre"), nombre}});
            if (nombreId.isNull()) {
                nombreId = nuevoId();
                q.exec(QStringLiteral(" insert into  DOCTOS_PV_NOMBRES_OFERTAS_MM   (Nombre_oferta_id,Nombre_Oferta)"
                                      " values (:ID,:Nombre)"),
                       {{QStringLiteral("ID"), nombreId}, {QStringLiteral("Nombre"), nombre}});
            }
            // The per-document offer record; its id is taken from the generator and read back
            // through returning.
            const int registro =
                q.scalar(QStringLiteral("insert into doctos_pv_ofertas_mm (Docto_pv_oferta_mm_id, Docto_pv_id,"
                                        " Nombre_Oferta_ID) values (:nuevo, :id, :nombre) returning Docto_pv_oferta_mm_id"),
                         {{QStringLiteral("nuevo"), nuevoId()}, {QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombreId}})
                    .toInt();
            // Every row whose combo of this kind is this offer gets the record id, whether or not
            // lineas later writes that row.
            for (int fila = 0; fila < detalle.filas(); ++fila)
                if (combo(detalle.linea(fila)) == oferta)
                    detalle.modifica(fila, [&](LineaDetalle& l) {
                        (tipo == 1 ? l.OFERTA1 : tipo == 2 ? l.OFERTA2 : l.OFERTA3) = registro;
                    });
        }
    }
}

void EscrituraOrden::lineas(int id)
{
    Sesion& s = m_captura.sesion();
    const bool conIva = m_captura.contexto().PrecIVA;
    const bool noAlmac = m_captura.ajustes().NoAlmac;
    const int vendedorId = m_captura.encabezado().VendID;
    db::Query& q = consulta();
    // Both the detail rows and their shadow rows of this document are deleted before being written
    // again.
    q.exec(QStringLiteral("delete from doctos_pv_det where docto_pv_id = :id"), {{QStringLiteral("id"), id}});
    q.exec(QStringLiteral("delete from ZRT_DOCTOS_PV_DET where ZRT_DOCTO_PV_ID = :id"), {{QStringLiteral("id"), id}});

    // Three queries of their own, without autocommit, each prepared once and run for every row.
    auto linea = s.creaQuery(false);
    linea->setAutoCommit(false);
    linea->prepare(kLinea);
    auto lineaSombra = s.creaQuery(false);
    lineaSombra->setAutoCommit(false);
    lineaSombra->prepare(kLineaSombra);
    auto ofertaDetalle = s.creaQuery(false);
    ofertaDetalle->setAutoCommit(false);
    ofertaDetalle->prepare(kOfertaDetalle);
    const auto nuevoId = [this] { return nuevoIdDoctos(); };

    const std::vector<LineaDetalle>& lineas = m_captura.mDetalle().lineas();
    // A line's position is its row number, saved or not.
    const auto posicionDe = [&](int partida) {
        for (size_t fila = 0; fila < lineas.size(); ++fila)
            if (lineas[fila].Partida == partida)
                return int(fila) + 1;
        return 0;
    };
    for (size_t fila = 0; fila < lineas.size(); ++fila) {
        const LineaDetalle& l = lineas[fila];
        // Lines with no article or no positive amount are skipped, but their row numbers still
        // count in posicion.
        if (l.ID <= 0 || l.Importe() <= Money{})
            continue;
        const double factor = l.factorImpuesto();
        const bool juego = l.ES_JGO == QLatin1String("S") && noAlmac;
        const QString rol = juego ? QStringLiteral("J") : QStringLiteral("N");
        const int posicion = int(fila) + 1;
        // Each saved line takes a new id, used for its row, its shadow row, its components' link
        // and its offer details.
        const int det = nuevoId();
        // When prices include tax, PrecioEdit is divided by the tax factor; otherwise the factor
        // is applied to get the taxed price. Example: factor 1.16 and PrecioEdit 116 with tax give
        // precio 100 and precio_impto 116.
        const Money precioSinIva = conIva ? l.PrecioEdit / factor : l.PrecioEdit;
        // total_neto is PrecioEdit times the quantity less the discount: 100 at 3 units and 10%
        // gives 270. precio_modificado is 'D' for any positive discount.
        linea->setParams({{QStringLiteral("det"), det},
                          {QStringLiteral("id"), id},
                          {QStringLiteral("clave"), l.Clave},
                          {QStringLiteral("articulo"), l.ID},
                          {QStringLiteral("unidades"), Redondea4(l.Cantidad)},
                          {QStringLiteral("precio"), QVariant::fromValue(precioSinIva)},
                          {QStringLiteral("precio_impto"), QVariant::fromValue(conIva ? l.PrecioEdit : l.PrecioEdit * factor)},
                          {QStringLiteral("dscto"), l.Descuento},
                          {QStringLiteral("total_neto"),
                           QVariant::fromValue(l.PrecioEdit * (l.Cantidad * (1.0 - l.Descuento / 100.0)))},
                          {QStringLiteral("modificado"), l.Descuento <= 0 ? QStringLiteral("N") : QStringLiteral("D")},
                          {QStringLiteral("comision"), l.Comision},
                          {QStringLiteral("rol"), rol},
                          {QStringLiteral("posicion"), posicion},
                          {QStringLiteral("notas"), l.Nota},
                          {QStringLiteral("vendedor"), vendedor(vendedorId)}});
        linea->execute();
        // Components are written only for a kit that is not itself stocked (ES_ALMAC "N"). They
        // come after the kit's own row and shadow row, so they can point to det.
        const bool conComponentes = juego && l.ES_ALMAC == QLatin1String("N");
        // The offer fields come first from estado_ofertas, with references to other lines given as
        // their positions; the rest of the shadow row is added on top.
        QVariantHash sombra = estado_ofertas::parametros(l, posicionDe);
        // The shadow row keeps the quantity as captured, while the detail row received it through
        // Redondea4.
        sombra.insert({{QStringLiteral("det"), det},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("articulo"), l.ID},
                       {QStringLiteral("cantidad"), l.Cantidad},
                       {QStringLiteral("descuento"), l.Descuento},
                       {QStringLiteral("precio"), QVariant::fromValue(precioSinIva)},
                       {QStringLiteral("iva"), l.IVA},
                       {QStringLiteral("precio1"), QVariant::fromValue(l.Precio1)},
                       {QStringLiteral("precio2"), QVariant::fromValue(l.Precio2)},
                       {QStringLiteral("posicion"), posicion},
                       {QStringLiteral("notas"), l.Nota},
                       {QStringLiteral("rol"), rol},
                       {QStringLiteral("editado"), l.Desc_Modificado ? QStringLiteral("S") : QStringLiteral("N")}});
        lineaSombra->setParams(sombra);
        lineaSombra->execute();
        if (conComponentes)
            componentes(id, det, l.ID);
        // One offer detail row is written for each offer record ofertas stamped on the line.
        // precio_orig takes PSinIVA() and precio_impto_orig takes Precio_Original.
        const int ofertasLinea[] = {l.OFERTA1, l.OFERTA2, l.OFERTA3};
        for (const int oferta : ofertasLinea) {
            if (oferta <= 0)
                continue;
            ofertaDetalle->setParams({{QStringLiteral("nuevo"), nuevoId()},
                                      {QStringLiteral("oferta"), oferta},
                                      {QStringLiteral("det"), det},
                                      {QStringLiteral("tipo"), l.TIPO_DSCTO},
                                      {QStringLiteral("dscto"), l.Descuento},
                                      {QStringLiteral("especial"), QVariant::fromValue(l.PrecioEdit)},
                                      {QStringLiteral("unidades"), l.Cantidad},
                                      {QStringLiteral("dscto_orig"), l.Descuento_Original},
                                      {QStringLiteral("precio_orig"), QVariant::fromValue(l.PSinIVA())},
                                      {QStringLiteral("precio_impto_orig"), QVariant::fromValue(l.Precio_Original)}});
            ofertaDetalle->execute();
        }
    }
}

// The kit's component rows (ids from the ERP's trigger), linked to the kit
// row, with their shadow rows.
void EscrituraOrden::componentes(int id, int lineaId, int juegoId)
{
    Sesion& s = m_captura.sesion();
    try {
        // The statement is prepared again for each kit line.
        auto componente = s.creaQuery(false);
        componente->setAutoCommit(false);
        componente->prepare(kComponente);
        db::Query& q = consulta();
        for (const ComponenteJuego& c : m_captura.mCompo().filas()) {
            if (c.ID_ART_JGO != juegoId)
                continue;
            componente->setParams({{QStringLiteral("id"), id},
                                   {QStringLiteral("clave"), c.CLVA_ART},
                                   {QStringLiteral("articulo"), c.ID_ART},
                                   {QStringLiteral("unidades"), c.UNIDADES}});
            // execute, next and close read the returned id and free the query for the next
            // component.
            componente->execute();
            componente->next();
            const int componenteId = componente->toInt(0);
            componente->close();
            // Links the kit row to each of its component rows.
            q.exec(QStringLiteral("insert into Sub_Movtos_pv (DOCTO_PV_DET_ID, SUB_MOVTO_PV_ID) values (:kit, :componente)"),
                   {{QStringLiteral("kit"), lineaId}, {QStringLiteral("componente"), componenteId}});
            // The component's shadow row has no offer, zero prices, position 0 and role 'C', under
            // the id the database gave it.
            QVariantHash sombra = estado_ofertas::sinOferta();
            sombra.insert({{QStringLiteral("det"), componenteId},
                           {QStringLiteral("id"), id},
                           {QStringLiteral("articulo"), c.ID_ART},
                           {QStringLiteral("cantidad"), c.UNIDADES},
                           {QStringLiteral("descuento"), 0},
                           {QStringLiteral("precio"), 0},
                           {QStringLiteral("iva"), 0},
                           {QStringLiteral("precio1"), 0},
                           {QStringLiteral("precio2"), 0},
                           {QStringLiteral("posicion"), 0},
                           {QStringLiteral("notas"), QString()},
                           {QStringLiteral("rol"), QStringLiteral("C")},
                           {QStringLiteral("editado"), QStringLiteral("N")}});
            q.exec(kLineaSombra, sombra);
        }
    } catch (const db::Error& e) {
        // A db::Error anywhere in the components becomes ErrorComponentes, with the database
        // message after the prefix and a carriage return.
        throw ErrorComponentes(QStringLiteral("Error al guardar: ") + QLatin1Char('\r') + e.message());
    }
}

void EscrituraOrden::totales(int id)
{
    // 'S' or 'N' tells the totals procedure whether prices include tax; it is put into the
    // statement text, not bound.
    const QString conImpuesto = m_captura.contexto().PrecIVA ? QStringLiteral("S") : QStringLiteral("N");
    db::Query& q = consulta();
    // :proc is a random number from 1 to 1000, since bounded excludes its upper end.
    q.exec(QStringLiteral("SELECT * FROM CALC_TOTALES_DOCTO_PV(:id , 'N' , '%1' , :proc )").arg(conImpuesto),
           {{QStringLiteral("id"), id}, {QStringLiteral("proc"), int(QRandomGenerator::global()->bounded(1, 1001))}});
    // Rows are fetched to the end and discarded, because a Firebird selectable procedure runs only
    // as far as its rows are read.
    while (q.next()) {
    }
    q.close();
}
