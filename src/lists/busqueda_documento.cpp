#include "lists/busqueda_documento.h"

#include "comun/busqueda_palabras.h"
#include "comun/carga_tabla_memoria.h"
#include "db/query.h"
#include "money/money.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QSignalBlocker>

namespace {

const QMetaType::Type kMoney = QMetaType::Type(qMetaTypeId<Money>());

using Origen = BusquedaDocumento::Origen;

// The type letters below come from the table of kinds, never from the user.
QString consultaDocumentos(const BusquedaDocumento::Tipo& t)
{
    const QString letra = t.letra;
    switch (t.origen) {
    case Origen::Ventas:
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
        return QStringLiteral("select m.folio, m.fecha, c.nombre, m.total, u_modifica,\n"
                              "  m.observaciones, m.estatus, m.tipo_precio,Null\n"
                              "from zrt_ov_cotiza m\n"
                              "  join clientes c on m.cliente_id=c.cliente_id\n"
                              "where m.fecha between :fecha1 and :fecha2");
    case Origen::Compras:
        return QStringLiteral("SELECT  c.folio, c.fecha, p.nombre,c.importe_neto,c.Usuario_ult_Modif,c.Descripcion, c.estatus,0,a.Nombre\n"
                              "FROM doctos_cm c\n"
                              "LEFT JOIN proveedores p on c.proveedor_id=p.proveedor_id\n"
                              "Join Almacenes a on a.almacen_id=c.almacen_id\n"
                              "Where c.fecha between :fecha1 and :fecha2\n"
                              "and Tipo_Docto='%1' ")
            .arg(letra);
    case Origen::Inventario:
        return QStringLiteral("Select di.Folio,di.Fecha,a.Nombre as Almacen,0,di.USUARIO_ULT_MODIF,\n"
                              "  di.Descripcion,di.Aplicado,0,ci.Nombre as concepto\n"
                              "FROM Doctos_in di\n"
                              "Join Almacenes a on a.almacen_id=di.almacen_id\n"
                              "Join conceptos_in ci on ci.concepto_in_id=di.concepto_in_id\n"
                              "Where di.fecha between :fecha1 and :fecha2\n"
                              "and Naturaleza_Concepto='%1'")
            .arg(letra);
    case Origen::InventarioFisico:
        return QStringLiteral("Select di.Folio,di.Fecha,a.Nombre as Almacen,0,di.USUARIO_ULT_MODIF,\n"
                              "di.Descripcion,di.Aplicado,0,NULL\n"
                              "FROM Doctos_invfis di\n"
                              "Join Almacenes a on a.almacen_id=di.almacen_id\n"
                              "Where di.fecha between :fecha1 and :fecha2");
    case Origen::Traspasos:
    case Origen::Solicitudes:
        return QStringLiteral("SELECT  c.folio, c.fecha, s.nombre,0,c.Usuario_ult_Modif,c.Descripcion, c.estatus,0,sd.Nombre\n"
                              "FROM %1 c\n"
                              "LEFT JOIN Sucursales s on s.sucursal_Id=c.Sucursal_Origen_ID\n"
                              "LEFT JOIN Sucursales sd on sd.sucursal_Id=c.Sucursal_Destino_ID\n"
                              "Where c.fecha between :fecha1 and :fecha2")
            .arg(t.origen == Origen::Traspasos ? QStringLiteral("TRASPASOS_IN") : QStringLiteral("SOLICITUDES_TRASPASO_IN"));
    }
    return {};
}

QString consultaLineas(const BusquedaDocumento::Tipo& t)
{
    const QString letra = t.letra;
    switch (t.origen) {
    case Origen::Ventas:
        return QStringLiteral("select a.Articulo_id,d.clave_articulo, a.nombre, a.Unidad_Venta, d.Unidades, d.PCTJE_DSCTO,\n"
                              "d.PRECIO_TOTAL_NETO,0\n"
                              "from doctos_pv_det d\n"
                              "join articulos a on a.articulo_id=d.articulo_id\n"
                              "join doctos_pv dp on dp.docto_pv_id= d.docto_pv_id\n"
                              "where dp.folio=:folio\n"
                              "and dp.tipo_docto='%1'\n"
                              // All: a line repeated in a document is imported as many times as it is there.
                              "Union all\n"
                              "select a.Articulo_id,d.clave_articulo, a.nombre, a.Unidad_Venta, d.Unidades, d.PCTJE_DSCTO,\n"
                              "d.PRECIO_TOTAL_NETO,0\n"
                              "from doctos_ve_det d\n"
                              "join articulos a on a.articulo_id=d.articulo_id\n"
                              "join doctos_ve dv on dv.docto_ve_id= d.docto_ve_id\n"
                              "where dv.folio=:folio\n"
                              "and dv.tipo_docto='%1'")
            .arg(letra);
    case Origen::Cotizaciones:
        return QStringLiteral("select a.Articulo_id,d.clave_articulo, a.nombre, a.unidad_venta, d.cantidad, d.descuento,\n"
                              "  case when c.tipo_precio=1 then d.precio1 else d.precio2 end precio,d.IVA\n"
                              "from zrt_ov_cotiza_det d\n"
                              "  join articulos a on a.articulo_id=d.articulo_id\n"
                              "  join zrt_ov_cotiza c on c.folio=d.folio\n"
                              "where d.folio=:folio\n"
                              "order by partida");
    case Origen::Compras:
        return QStringLiteral("select a.Articulo_id,d.clave_articulo, a.nombre, d.Umed, d.Unidades, 0,\n"
                              "d.Precio_Unitario,0\n"
                              "from DOCTOS_CM_DET d\n"
                              "join articulos a on a.articulo_id=d.articulo_id\n"
                              "join Doctos_cm dc on dc.docto_cm_id= d.docto_cm_id\n"
                              "where dc.folio=:folio\n"
                              "and dc.tipo_docto='%1'")
            .arg(letra);
    case Origen::Inventario:
        return QStringLiteral("select a.Articulo_id,d.clave_articulo, a.nombre, a.unidad_venta, d.Unidades, %2,\n"
                              "d.Costo_unitario,0\n"
                              "from Doctos_in_det d\n"
                              "join articulos a on a.articulo_id=d.articulo_id\n"
                              "join Doctos_in di on di.docto_in_id= d.Docto_in_id\n"
                              "where di.folio=:folio  and di.naturaleza_concepto='%1'  and di.fecha=:fecha")
            .arg(letra, letra == QLatin1String("S") ? QStringLiteral("Null") : QStringLiteral("0"));
    case Origen::InventarioFisico:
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
    : m_sesion(sesion)
{
    m_documentos.agregaCampo(QStringLiteral("FOLIO"), QMetaType::QString);
    m_documentos.agregaCampo(QStringLiteral("FECHA"), QMetaType::QDate);
    m_documentos.agregaCampo(QStringLiteral("NOMBRE"), QMetaType::QString);
    m_documentos.agregaCampo(QStringLiteral("TOTAL"), kMoney);
    m_documentos.agregaCampo(QStringLiteral("USUARIO"), QMetaType::QString);
    m_documentos.agregaCampo(QStringLiteral("OBSERVACIONES"), QMetaType::QString);
    m_documentos.agregaCampo(QStringLiteral("ESTATUS"), QMetaType::QString);
    m_documentos.agregaCampo(QStringLiteral("TIPO_PRECIO"), QMetaType::Int);
    m_documentos.agregaCampo(QStringLiteral("EXTRA"), QMetaType::QString);
    m_documentos.agregaCampo(QStringLiteral("FOLIOOV"), QMetaType::QString);
    m_documentos.agregaCampo(QStringLiteral("FOLIO_NUMERO"), QMetaType::Int);
    m_documentos.setFiltroRegistro([this](const TablaMemoria&, int registro) { return pasaFiltro(registro); });
    m_documentos.setFiltrado(true);
    m_documentos.ordenaPor(campoOrden());

    m_lineas.agregaCampo(QStringLiteral("CLAVE_ARTICULO"), QMetaType::QString);
    m_lineas.agregaCampo(QStringLiteral("NOMBRE"), QMetaType::QString);
    m_lineas.agregaCampo(QStringLiteral("UNIDAD_VENTA"), QMetaType::QString);
    m_lineas.agregaCampo(QStringLiteral("UNIDADES"), kMoney);
    m_lineas.agregaCampo(QStringLiteral("PRECIO_UNITARIO_IMPTO"), kMoney);
    m_lineas.agregaCampo(QStringLiteral("PCTJE_DSCTO"), QMetaType::Double);
    m_lineas.agregaCampo(QStringLiteral("IVA"), QMetaType::Double);
    m_lineas.agregaCampo(QStringLiteral("ID"), QMetaType::Int);

    m_cIVA = m_sesion.registro().leeSN(QStringLiteral("precio captura con iva"));
}

BusquedaDocumento::~BusquedaDocumento() = default;

void BusquedaDocumento::setTipo(int tipo)
{
    m_tipo = std::clamp(tipo, 0, int(Tipos().size()) - 1);
}

void BusquedaDocumento::carga(const std::pair<QDate, QDate>& rango)
{
    std::unique_ptr<db::Query> q = m_sesion.creaQuery(true);
    q->prepare(consultaDocumentos(tipoActual()));
    q->setParam(QStringLiteral("fecha1"), rango.first);
    q->setParam(QStringLiteral("fecha2"), rango.second);
    m_tipoCargado = m_tipo;
    CargaTablaMemoria(m_documentos, *q);
    if (Tipos().at(size_t(m_tipoCargado)).origen == Origen::Cotizaciones) {
        const QSignalBlocker silencio(m_documentos);
        for (int r = 0; r < m_documentos.numeroRegistros(); ++r)
            m_documentos.asigna(r, Documento::FOLIO_NUMERO, m_documentos.textoRegistro(r, Documento::FOLIO).toInt());
    }
    m_documentos.ordenaPor(campoOrden());
    m_documentos.refresca();
    m_documentos.ultimo();
    m_registroLineas = kLineasPorLeer; // the records are new, whatever their numbers
    sincronizaLineas();
}

void BusquedaDocumento::enfoca(int fila)
{
    m_documentos.irAFila(fila);
    sincronizaLineas();
}

void BusquedaDocumento::setCampoBusqueda(int campo)
{
    m_campoBusqueda = campo;
    m_palabras.clear();
    m_documentos.ordenaPor(campoOrden());
    m_documentos.refresca();
    sincronizaLineas();
}

void BusquedaDocumento::busca(const QString& texto)
{
    m_palabras = PalabrasBusqueda(texto);
    m_palabras.removeAll(QString());
    m_documentos.refresca();
    sincronizaLineas();
}

bool BusquedaDocumento::pasaFiltro(int registro) const
{
    return m_palabras.isEmpty()
        || PasaFiltroPalabras(TextoBusqueda(m_documentos.textoRegistro(registro, m_campoBusqueda)), m_palabras);
}

int BusquedaDocumento::campoOrden() const
{
    const bool cotizaciones = Tipos().at(size_t(m_tipoCargado)).origen == Origen::Cotizaciones;
    return m_campoBusqueda == Documento::FOLIO && cotizaciones ? int(Documento::FOLIO_NUMERO) : m_campoBusqueda;
}

bool BusquedaDocumento::aceptarHabilitado() const
{
    const int registro = m_documentos.registroActual();
    return registro >= 0 && m_documentos.textoRegistro(registro, Documento::ESTATUS) != QLatin1String("S");
}

std::vector<std::pair<int, double>> BusquedaDocumento::lineasImportadas() const
{
    std::vector<std::pair<int, double>> out;
    for (int f = 0; f < m_lineas.filas(); ++f)
        out.emplace_back(m_lineas.valor(f, Linea::ID).toInt(), m_lineas.valor(f, Linea::UNIDADES).value<Money>().toDouble());
    return out;
}

void BusquedaDocumento::sincronizaLineas()
{
    const int registro = m_documentos.registroActual();
    if (registro == m_registroLineas)
        return;
    m_lineas.vacia();
    m_registroLineas = kLineasPorLeer;
    if (registro >= 0) {
        const QString folio = m_documentos.textoRegistro(registro, Documento::FOLIO).trimmed();
        if (!folio.isEmpty())
            leeLineas(folio, m_documentos.valorRegistro(registro, Documento::FECHA).toDate());
    }
    m_registroLineas = registro;
    m_lineas.refresca();
}

void BusquedaDocumento::leeLineas(const QString& folio, const QDate& fecha)
{
    const Tipo& t = Tipos().at(size_t(m_tipoCargado));
    std::unique_ptr<db::Query> q = m_sesion.creaQuery(true);
    q->prepare(consultaLineas(t));
    // A quote's folio is a number; the ERP's are text.
    if (t.origen == Origen::Cotizaciones)
        q->setParam(QStringLiteral("folio"), folio.toInt());
    else
        q->setParam(QStringLiteral("folio"), folio);
    if (t.origen == Origen::Inventario)
        q->setParam(QStringLiteral("fecha"), fecha);
    q->execute();
    const auto dinero = [&q](int c) { return q->isNull(c) ? Money{} : q->toMoney(c); };
    const auto numero = [&q](int c) { return q->isNull(c) ? 0.0 : q->toDouble(c); };
    QList<QVariantList> filas;
    while (q->next()) {
        const Money precio = dinero(6);
        const double iva = numero(7);
        filas.append({q->string(1), q->string(2), q->string(3), QVariant::fromValue(dinero(4)),
                      QVariant::fromValue(m_cIVA ? precio * (1 + iva) : precio), numero(5), iva, q->toInt(0)});
    }
    const QSignalBlocker silencio(m_lineas);
    for (const QVariantList& fila : filas)
        m_lineas.agregaRegistro(fila);
}
