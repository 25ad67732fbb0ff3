// The customer of the document, its payment conditions and tax mode.
#include "capture/captura.h"

#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "db/query.h"
#include "shell/registro.h"
#include "shell/sesion.h"

namespace {

const QString kRfcGenerico = QStringLiteral("XAXX010101000");

// The customer with its main address and the longest term of its condition.
const QString kCliente = QStringLiteral(
    "select c.cond_pago_id,\n"
    "  (select max(p.dias_plazo) from plazos_cond_pag p where p.cond_pago_id = c.cond_pago_id) as dias,\n"
    "  d.calle, d.rfc_curp, c.limite_credito, c.estatus, d.email, c.cliente_id, c.nombre,\n"
    "  c.cobrar_impuestos, c.vendedor_id,\n"
    "  (select first 1 k.clave_cliente\n"
    "     from claves_clientes k\n"
    "       join roles_claves_clientes r on r.rol_clave_cli_id = k.rol_clave_cli_id\n"
    "     where k.cliente_id = c.cliente_id\n"
    "     order by r.es_ppal desc) as clave,\n"
    "  (select nombre from vendedores v where v.vendedor_id = c.vendedor_id) as vendedor\n"
    "from clientes c\n"
    "  left join dirs_clientes d on d.cliente_id = c.cliente_id and d.es_dir_ppal = 'S'\n"
    "where c.cliente_id = :id");

} // namespace

void Captura::avisoCambioCliente()
{
    if (m_detalle.partidas() == 0)
        return;
    Mensaje(QStringLiteral("Al cambiar de cliente se actualizará el precio de los artículos según sea la condición "
                           "de pago."),
            kAvisoSistema);
    bMostMns = false;
}

std::unique_ptr<TablaMemoria> Captura::listaClientes()
{
    auto mClientes = std::make_unique<TablaMemoria>();
    mClientes->agregaCampo(QStringLiteral("id"), QMetaType::Int);
    mClientes->agregaCampo(QStringLiteral("clave"), QMetaType::QString);
    mClientes->agregaCampo(QStringLiteral("nombre"), QMetaType::QString);
    mClientes->agregaCampo(QStringLiteral("rfc"), QMetaType::QString);
    mClientes->agregaCampo(QStringLiteral("vendedor_id"), QMetaType::Int);
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("select c.cliente_id,\n"
                           "  (select first 1 k.clave_cliente\n"
                           "     from claves_clientes k\n"
                           "       join roles_claves_clientes r on r.rol_clave_cli_id = k.rol_clave_cli_id\n"
                           "     where k.cliente_id = c.cliente_id\n"
                           "     order by r.es_ppal desc),\n"
                           "  c.nombre, d.rfc_curp, c.vendedor_id\n"
                           "from clientes c\n"
                           "  join dirs_clientes d on d.cliente_id = c.cliente_id\n"
                           "where d.nombre_consig = 'Dirección principal'"));
    while (q->next())
        mClientes->agregaRegistro({q->toInt(0), q->string(1), q->string(2), q->string(3),
                                   q->isNull(4) ? QVariant() : QVariant(q->toInt(4))});
    return mClientes;
}

bool Captura::SeleccionaCliente(int clienteId)
{
    m_enc.SoloContado = false;
    auto q = m_sesion.creaQuery(true);
    q->exec(kCliente, {{QStringLiteral("id"), clienteId}});
    if (!q->next()) {
        m_enc.CveCte = 0;
        m_enc.NombreCte.clear();
        Q_EMIT encabezadoCambiado();
        return false;
    }
    cargaPlazos();
    const QString estatus = q->string(QStringLiteral("estatus"));
    int plazo = q->isNull(0) ? -1 : q->toInt(0);
    int dias = q->isNull(1) ? 0 : q->toInt(1);
    const auto rechaza = [&](const QString& texto) {
        Mensaje(texto, kAvisoSistema);
        m_enc.CveCte = 0;
        m_enc.NombreCte.clear();
        Q_EMIT encabezadoCambiado();
        return false;
    };
    if (estatus == QLatin1String("B") && m_ajustes.VerificaCte)
        return rechaza(QStringLiteral("El cliente está dado de baja"));
    if (estatus == QLatin1String("C")) {
        plazo = -1;
        dias = 0;
        for (int r = 0; r < m_plazos->numeroRegistros(); ++r)
            if (m_plazos->valorRegistro(r, 2).toInt() == 0)
                plazo = m_plazos->valorRegistro(r, 0).toInt();
        if (plazo == -1 && m_ajustes.VerificaCte)
            return rechaza(QStringLiteral("El cliente está suspendido en crédito, no se encontró un plazo de "
                                          "contado, no se le puede capturar al cliente"));
        Mensaje(QStringLiteral("El cliente está suspendido en crédito, solo se le puede vender de contado"),
                kAvisoSistema);
        m_enc.SoloContado = true;
    }
    m_enc.CveCte = clienteId;
    m_contexto.CteID = clienteId;
    m_enc.PlazoCte = plazo;
    m_enc.DiasPlazo = dias;
    m_enc.Dcontado = esContado(plazo);
    PrecioCalc = m_enc.DiasPlazo != 0 ? PrecioCalculado::Precio2 : PrecioCalculado::Precio1;
    m_enc.CteCalle = q->string(QStringLiteral("calle"));
    m_enc.EmailCte = q->string(QStringLiteral("email"));
    m_enc.LimiteCred = q->isNull(QStringLiteral("limite_credito")) ? Money{} : q->toMoney(QStringLiteral("limite_credito"));
    m_enc.CveCteStr = q->string(QStringLiteral("clave"));
    m_enc.NombreCte = q->string(QStringLiteral("nombre"));
    const QString rfc = q->string(QStringLiteral("rfc_curp"));
    m_enc.RFC = rfc.isEmpty() ? kRfcGenerico : rfc;
    const int vendedor = q->isNull(QStringLiteral("vendedor_id")) ? 0 : q->toInt(QStringLiteral("vendedor_id"));
    const QString nombreVendedor = q->string(QStringLiteral("vendedor"));
    q->close();

    AplicaImpuestoCliente(true);
    if (!m_ajustes.PedirVendedor)
        asignaVendedor(vendedor, vendedor > 0 ? nombreVendedor : QString());
    RecalculaComisiones();
    if (m_detalle.vacio())
        m_detalle.agregaBlanco();
    Q_EMIT encabezadoCambiado();
    pideFoco(m_detalle.filaActual(), ColumnaDetalle::Clave);
    return true;
}

void Captura::AplicaImpuestoCliente(bool avisa)
{
    const QString cobrar = m_sesion.creaQuery(true)
                               ->scalar(QStringLiteral("select Cobrar_Impuestos from clientes where cliente_id = :id"),
                                        {{QStringLiteral("id"), m_enc.CveCte}})
                               .toString()
                               .trimmed();
    if (cobrar == QLatin1String("N")) {
        if (avisa)
            Mensaje(QStringLiteral("No se cobran impuestos al cliente seleccionado"), kAvisoSistema);
        m_contexto.PrecIVA = false;
    } else {
        m_contexto.PrecIVA = m_sesion.registro().leeSN(QStringLiteral("precio captura con iva"));
    }
}

void Captura::cargaPlazos()
{
    m_plazos->vacia();
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("select c.cond_pago_id, c.nombre,\n"
                           "  (select max(p.dias_plazo) from plazos_cond_pag p where p.cond_pago_id = c.cond_pago_id)\n"
                           "from condiciones_pago c\n"
                           "order by 3, 2"));
    while (q->next())
        m_plazos->agregaRegistro({q->toInt(0), q->string(1), q->isNull(2) ? 0 : q->toInt(2)});
}

bool Captura::esContado(int condicion)
{
    if (condicion < 0)
        return false;
    return !m_sesion.creaQuery(true)
                ->scalar(QStringLiteral("select first 1 p.cond_pago_id from plazos_cond_pag p\n"
                                        "where p.cond_pago_id = :id and p.dias_plazo = 0"),
                         {{QStringLiteral("id"), condicion}})
                .isNull();
}
