/*
 * Searches documents of many kinds so that their lines can be imported into a capture. Tipos()
 * lists each kind with its origin tables and letter, and consultaDocumentos and consultaLineas
 * turn a kind into SQL. The columns of that SQL match the documents table and agregaLineas's
 * layout. setTipo only records the kind; carga builds the query, records the loaded kind and hands
 * over to documentosCargados. From then on campoOrden and leeLineas use the loaded kind, so the
 * lines match the rows shown, and lineasImportadas reads article id and quantity from the lines
 * table.
 */
#include "lists/busqueda_documento.h"

#include "comun/carga_tabla_memoria.h"
#include "db/query.h"
#include "money/money.h"
#include "shell/sesion.h"

#include <QSignalBlocker>

namespace {

using Origen = BusquedaDocumento::Origen;

// The type letters below come from the table of kinds, never from the user.
QString consultaDocumentos(const BusquedaDocumento::Tipo& t)
{
    // Each documents query gives nine columns in Documento order up to EXTRA: folio, date, name,
    // total, user, observations, status, price type and extra. Kinds without a value put 0 or NULL
    // in its place.
    const QString letra = t.letra;
    switch (t.origen) {
    case Origen::Ventas:
        // Sales live in two tables, merged for the same type letter, with EXTRA holding the
        // cashier or the seller. A plain union also drops rows that are identical in all nine
        // columns.
        return QStringLiteral("SELECT  c.folio,c.fecha, p.nombre,c.importe_neto,c.Usuario_ult_Modif,c.Descripcion, c.estatus,0,ca.Nombre\n"
                              "FROM doctos_pv c\n"
                              "LEFT JOIN Clientes p on c.cliente_id=p.Cliente_id\n"
                              "LEFT JOIN Cajeros ca on c.cajero_id=ca.Cajero_id\n"
                              "Where c.fecha between :fecha1 and :fecha2\n"
                              "and c.Tipo_Docto ='%1'\n"
                              "union\n"
                              "SELECT  c.folio,c.fecha, p.nombre,c.importe_neto,c.Usuario_ult_Modif,c.Descripcion, c.estatus,0,v.Nombre\n"
                              "FROM doctos_VE c\n"
                              "LEFT JOIN Clientes p on c.cliente_id=p.Cliente_id\n"
                              "LEFT JOIN Vendedores v on c.Vendedor_id=v.Vendedor_id\n"
                              "Where c.fecha between :fecha1 and :fecha2\n"
                              "and c.Tipo_Docto ='%1'")
            .arg(letra);
    case Origen::Cotizaciones:
        // Only quotes give a real tipo_precio; EXTRA is NULL.
        return QStringLiteral("select m.folio, m.fecha, c.nombre, m.total, u_modifica,\n"
                              "  m.observaciones, m.estatus, m.tipo_precio,Null\n"
                              "from zrt_ov_cotiza m\n"
                              "  join clientes c on m.cliente_id=c.cliente_id\n"
                              "where m.fecha between :fecha1 and :fecha2");
    case Origen::Compras:
        // EXTRA is the warehouse; the inner join leaves out documents whose warehouse has no row
        // in Almacenes.
        return QStringLiteral("SELECT  c.folio, c.fecha, p.nombre,c.importe_neto,c.Usuario_ult_Modif,c.Descripcion, c.estatus,0,a.Nombre\n"
                              "FROM doctos_cm c\n"
                              "LEFT JOIN proveedores p on c.proveedor_id=p.proveedor_id\n"
                              "Join Almacenes a on a.almacen_id=c.almacen_id\n"
                              "Where c.fecha between :fecha1 and :fecha2\n"
                              "and Tipo_Docto='%1' ")
            .arg(letra);
    case Origen::Inventario:
        // The name column holds the warehouse, the total is 0, the status is Aplicado and EXTRA is
        // the concept; the letter filters on the concept's nature, E or S in Tipos().
        return QStringLiteral("Select di.Folio,di.Fecha,a.Nombre as Almacen,0,di.USUARIO_ULT_MODIF,\n"
                              "  di.Descripcion,di.Aplicado,0,ci.Nombre as concepto\n"
                              "FROM Doctos_in di\n"
                              "Join Almacenes a on a.almacen_id=di.almacen_id\n"
                              "Join conceptos_in ci on ci.concepto_in_id=di.concepto_in_id\n"
                              "Where di.fecha between :fecha1 and :fecha2\n"
                              "and Naturaleza_Concepto='%1'")
            .arg(letra);
    case Origen::InventarioFisico:
        // Physical counts take no letter and have no extra column.
        return QStringLiteral("Select di.Folio,di.Fecha,a.Nombre as Almacen,0,di.USUARIO_ULT_MODIF,\n"
                              "di.Descripcion,di.Aplicado,0,NULL\n"
                              "FROM Doctos_invfis di\n"
                              "Join Almacenes a on a.almacen_id=di.almacen_id\n"
                              "Where di.fecha between :fecha1 and :fecha2");
    case Origen::Traspasos:
    case Origen::Solicitudes:
        // One query serves both kinds, differing only in table: the name is the origin branch and
        // EXTRA is the destination branch.
        return QStringLiteral("SELECT  c.folio, c.fecha, s.nombre,0,c.Usuario_ult_Modif,c.Descripcion, c.estatus,0,sd.Nombre\n"
                              "FROM %1 c\n"
                              "LEFT JOIN Sucursales s on s.sucursal_Id=c.Sucursal_Origen_ID\n"
                              "LEFT JOIN Sucursales sd on sd.sucursal_Id=c.Sucursal_Destino_ID\n"
                              "Where c.fecha between :fecha1 and :fecha2")
            .arg(t.origen == Origen::Traspasos ? QStringLiteral("TRASPASOS_IN") : QStringLiteral("SOLICITUDES_TRASPASO_IN"));
    }
    // Reached only with a value outside Origen.
    return {};
}

QString consultaLineas(const BusquedaDocumento::Tipo& t)
{
    // Each lines query gives the article id at column 0, then agregaLineas's seven columns: key,
    // name, unit, quantity, discount, price and tax. leeLineas passes desde 1, so the id ends up
    // in Linea::ID.
    const QString letra = t.letra;
    switch (t.origen) {
    case Origen::Ventas:
        // Sales lines show the net total price with a tax of 0, and the header is joined to filter
        // by folio and type letter.
        return QStringLiteral("select a.Articulo_id,d.clave_articulo, a.nombre, a.Unidad_Venta, d.Unidades, d.PCTJE_DSCTO,\n"
                              "d.PRECIO_TOTAL_NETO,0\n"
                              "from doctos_pv_det d\n"
                              "join articulos a on a.articulo_id=d.articulo_id\n"
                              "join doctos_pv dp on dp.docto_pv_id= d.docto_pv_id\n"
                              "where dp.folio=:folio\n"
                              "and dp.tipo_docto='%1'\n"
                              // A kit's components are lines of their own beside it: the kit alone is imported.
                              "and coalesce(d.rol, 'N') <> 'C'\n"
                              // All: a line repeated in a document is imported as many times as it is there.
                              "Union all\n"
                              "select a.Articulo_id,d.clave_articulo, a.nombre, a.Unidad_Venta, d.Unidades, d.PCTJE_DSCTO,\n"
                              "d.PRECIO_TOTAL_NETO,0\n"
                              "from doctos_ve_det d\n"
                              "join articulos a on a.articulo_id=d.articulo_id\n"
                              "join doctos_ve dv on dv.docto_ve_id= d.docto_ve_id\n"
                              "where dv.folio=:folio\n"
                              "and dv.tipo_docto='%1'\n"
                              "and coalesce(d.rol, 'N') <> 'C'")
            .arg(letra);
    case Origen::Cotizaciones:
        // The same as the quote search's lines query, with the article id first and kit components
        // left out.
        return QStringLiteral("select a.Articulo_id,d.clave_articulo, a.nombre, a.unidad_venta, d.cantidad, d.descuento,\n"
                              "  case when c.tipo_precio=1 then d.precio1 else d.precio2 end precio,d.IVA\n"
                              "from zrt_ov_cotiza_det d\n"
                              "  join articulos a on a.articulo_id=d.articulo_id\n"
                              "  join zrt_ov_cotiza c on c.folio=d.folio\n"
                              "where d.folio=:folio\n"
                              "and coalesce(d.rol, 'N') <> 'C'\n"
                              "order by partida");
    case Origen::Compras:
        // Purchases take the unit from the line's Umed and its unit price; discount and tax are 0.
        return QStringLiteral("select a.Articulo_id,d.clave_articulo, a.nombre, d.Umed, d.Unidades, 0,\n"
                              "d.Precio_Unitario,0\n"
                              "from DOCTOS_CM_DET d\n"
                              "join articulos a on a.articulo_id=d.articulo_id\n"
                              "join Doctos_cm dc on dc.docto_cm_id= d.docto_cm_id\n"
                              "where dc.folio=:folio\n"
                              "and dc.tipo_docto='%1'")
            .arg(letra);
    case Origen::Inventario:
        // %1 is the nature letter and %2 the discount column, NULL for exits ('S') and 0
        // otherwise. The document's date filters as well as folio and nature.
        return QStringLiteral("select a.Articulo_id,d.clave_articulo, a.nombre, a.unidad_venta, d.Unidades, %2,\n"
                              "d.Costo_unitario,0\n"
                              "from Doctos_in_det d\n"
                              "join articulos a on a.articulo_id=d.articulo_id\n"
                              "join Doctos_in di on di.docto_in_id= d.Docto_in_id\n"
                              "where di.folio=:folio  and di.naturaleza_concepto='%1'  and di.fecha=:fecha")
            .arg(letra, letra == QLatin1String("S") ? QStringLiteral("Null") : QStringLiteral("0"));
    case Origen::InventarioFisico:
        // Physical counts show the counted units with a price of 0.
        return QStringLiteral("select a.Articulo_id,d.clave_articulo, a.nombre, a.unidad_venta, d.Unidades, Null,\n"
                              "0,0\n"
                              "from Doctos_invfis_det d\n"
                              "join articulos a on a.articulo_id=d.articulo_id\n"
                              "join Doctos_invfis di on di.docto_invfis_id= d.Docto_invfis_id\n"
                              "where di.folio=:folio");
    case Origen::Traspasos:
        return QStringLiteral("select a.Articulo_id,d.clave_articulo, a.nombre, a.Unidad_Venta, d.Unidades, 0,\n"
                              "0,0\n"
                              "from TRASPASOS_IN_DET d\n"
                              "join articulos a on a.articulo_id=d.articulo_id\n"
                              "join TRASPASOS_IN ti on ti.traspaso_in_id= d.traspaso_in_id\n"
                              "where ti.folio=:folio");
    case Origen::Solicitudes:
        // The discount position carries Unidades_Surtidas, shown under the Surtidas caption that
        // Tipos() gives requests.
        return QStringLiteral("select a.Articulo_id,d.clave_articulo, a.nombre, a.Unidad_Venta, d.Unidades, d.Unidades_Surtidas,\n"
                              "0,0\n"
                              "from SOLICITUDES_TRASPASO_IN_DET d\n"
                              "join articulos a on a.articulo_id=d.articulo_id\n"
                              "join SOLICITUDES_TRASPASO_IN sti on sti.solicitud_traspaso_in_id= d.solicitud_traspaso_in_id\n"
                              "where sti.folio=:folio");
    }
    return {};
}

} // namespace

// Built once, on the first call, which is the only one whose locals are used. An entry's index is
// the kind number of setTipo and m_tipo, so Cotización must stay at kCotizacion, 4. A letter can
// repeat under two origins (D, R, O for sales and purchases); the origin tells them apart.
const std::vector<BusquedaDocumento::Tipo>& BusquedaDocumento::Tipos()
{
    const QString cliente = QStringLiteral("Cliente");
    const QString cajero = QStringLiteral("Cajero/Vendedor");
    const QString proveedor = QStringLiteral("Proveedor");
    const QString almacen = QStringLiteral("Almacén");
    const QString descto = QStringLiteral("Descto");
    // Transfers and requests go from one branch to another.
    const QString origen = QStringLiteral("Sucursal origen");
    const QString destino = QStringLiteral("Sucursal destino");
    // Each entry: caption, origin, letter, name caption, extra caption and discount caption; the
    // letter is empty where the queries take none.
    static const std::vector<Tipo> tipos{
        {QStringLiteral("Factura"), Origen::Ventas, QStringLiteral("F"), cliente, cajero, descto},
        {QStringLiteral("Devolución de Venta"), Origen::Ventas, QStringLiteral("D"), cliente, cajero, descto},
        {QStringLiteral("Remisión"), Origen::Ventas, QStringLiteral("R"), cliente, cajero, descto},
        {QStringLiteral("Pedido"), Origen::Ventas, QStringLiteral("P"), cliente, cajero, descto},
        {QStringLiteral("Cotización"), Origen::Cotizaciones, {}, cliente, {}, descto},
        {QStringLiteral("Compra"), Origen::Compras, QStringLiteral("C"), proveedor, almacen, descto},
        {QStringLiteral("Devolución de Compra"), Origen::Compras, QStringLiteral("D"), proveedor, almacen, descto},
        {QStringLiteral("Recepción de Mercancia"), Origen::Compras, QStringLiteral("R"), proveedor, almacen, descto},
        {QStringLiteral("Órden de Compra"), Origen::Compras, QStringLiteral("O"), proveedor, almacen, descto},
        {QStringLiteral("Venta de Mostrador"), Origen::Ventas, QStringLiteral("V"), cliente, cajero, descto},
        {QStringLiteral("Órden de Venta"), Origen::Ventas, QStringLiteral("O"), cliente, cajero, descto},
        {QStringLiteral("Entrada"), Origen::Inventario, QStringLiteral("E"), almacen, QStringLiteral("Concepto"), descto},
        {QStringLiteral("Salida"), Origen::Inventario, QStringLiteral("S"), almacen, QStringLiteral("Concepto"), descto},
        {QStringLiteral("Inventario Físico"), Origen::InventarioFisico, {}, almacen, {}, descto},
        {QStringLiteral("Traspaso entre Sucursales"), Origen::Traspasos, {}, origen, destino, descto},
        {QStringLiteral("Solicitud de Sucursal"), Origen::Solicitudes, {}, origen, destino, QStringLiteral("Surtidas")},
    };
    return tipos;
}

BusquedaDocumento::BusquedaDocumento(Sesion& sesion)
    : BusquedaConLineas(sesion, QMetaType::QString)
{
    // Added in Documento order after the eight common fields.
    documentos().agregaCampo(QStringLiteral("EXTRA"), QMetaType::QString);
    documentos().agregaCampo(QStringLiteral("FOLIOOV"), QMetaType::QString);
    documentos().agregaCampo(QStringLiteral("FOLIO_NUMERO"), QMetaType::Int);
    // ID follows the seven line fields, where agregaLineas appends column 0 of the lines query.
    lineas().agregaCampo(QStringLiteral("ID"), QMetaType::Int);
}

BusquedaDocumento::~BusquedaDocumento() = default;

void BusquedaDocumento::setTipo(int tipo)
{
    // Example with the 16 kinds: 20 becomes 15 and -1 becomes 0.
    m_tipo = std::clamp(tipo, 0, int(Tipos().size()) - 1);
}

void BusquedaDocumento::carga(const std::pair<QDate, QDate>& rango)
{
    // A new query for each load, since its text depends on the kind.
    std::unique_ptr<db::Query> q = m_sesion.creaQuery(true);
    q->prepare(consultaDocumentos(tipoActual()));
    q->setParam(QStringLiteral("fecha1"), rango.first);
    q->setParam(QStringLiteral("fecha2"), rango.second);
    // campoOrden and leeLineas read m_tipoCargado, not m_tipo, which setTipo may change before the
    // next load.
    m_tipoCargado = m_tipo;
    TablaMemoria& t = documentos();
    CargaTablaMemoria(t, *q);
    // Quote folios are numbers held as text; copying them into FOLIO_NUMERO lets campoOrden sort
    // "9" before "10". Signals stay blocked because documentosCargados refreshes next.
    if (Tipos().at(size_t(m_tipoCargado)).origen == Origen::Cotizaciones) {
        const QSignalBlocker silencio(t);
        for (int r = 0; r < t.numeroRegistros(); ++r)
            t.asigna(r, Documento::FOLIO_NUMERO, t.textoRegistro(r, Documento::FOLIO).toInt());
    }
    documentosCargados();
}

int BusquedaDocumento::campoOrden() const
{
    const bool cotizaciones = Tipos().at(size_t(m_tipoCargado)).origen == Origen::Cotizaciones;
    // Example: searching FOLIO among quotes sorts by FOLIO_NUMERO; searching NOMBRE, or FOLIO
    // among invoices, sorts by the searched field.
    return FieldIndex() == Documento::FOLIO && cotizaciones ? int(Documento::FOLIO_NUMERO) : FieldIndex();
}

std::vector<std::pair<int, double>> BusquedaDocumento::lineasImportadas() const
{
    std::vector<std::pair<int, double>> out;
    const TablaMemoria& l = lineas();
    // One pair for each row of the lines table, with the id from the query's column 0 and the
    // quantity converted from Money; an empty table gives an empty vector.
    for (int f = 0; f < l.filas(); ++f)
        out.emplace_back(l.valor(f, Linea::ID).toInt(), l.valor(f, Linea::UNIDADES).value<Money>().toDouble());
    return out;
}

void BusquedaDocumento::leeLineas(int registro)
{
    // Trimmed, so a blank folio reads no lines.
    const QString folio = documentos().textoRegistro(registro, Documento::FOLIO).trimmed();
    if (folio.isEmpty())
        return;
    const Tipo& t = Tipos().at(size_t(m_tipoCargado));
    std::unique_ptr<db::Query> q = m_sesion.creaQuery(true);
    q->prepare(consultaLineas(t));
    // A quote's folio is a number; the ERP's are text.
    if (t.origen == Origen::Cotizaciones)
        q->setParam(QStringLiteral("folio"), folio.toInt());
    else
        q->setParam(QStringLiteral("folio"), folio);
    // Only the inventory lines query filters by date, so fecha is bound for that origin alone.
    if (t.origen == Origen::Inventario)
        q->setParam(QStringLiteral("fecha"), documentos().valorRegistro(registro, Documento::FECHA).toDate());
    q->execute();
    agregaLineas(*q, 1); // the article id first
}
