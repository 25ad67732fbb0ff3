// The customer of the document: the customer cache and its search, the
// status rules, overdue credit, payment conditions and tax mode.
#include "capture/captura.h"

#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "db/query.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QSignalBlocker>

namespace {

// Replaces an empty RFC when a customer is selected.
const QString kRfcGenerico = QStringLiteral("XAXX010101000");
// CargaClientes reports progress every 265 customers read.
constexpr int kPasoContador = 265;

// The customer with its main address and the longest term of its condition.
const QString kCliente = QStringLiteral(
    "select c.cond_pago_id,\n"
    "  (select max(p.dias_plazo) from plazos_cond_pag p where p.cond_pago_id = c.cond_pago_id) as dias,\n"
    "  d.calle, d.rfc_curp, c.limite_credito, c.estatus, d.email, c.cliente_id, c.Cobrar_Impuestos\n"
    "from clientes c\n"
    "  left join dirs_clientes d on d.cliente_id = c.cliente_id and d.nombre_consig = 'Dirección principal'\n"
    "where c.cliente_id = :id");

// The columns of the customer cache; the principal key is the first by role.
QString consultaClientes(const QString& condicion)
{
    // The condition is appended after the main-address filter, so it must start with " and". The
    // columns are id, principal key, name, RFC, last change and salesperson; agregaCliente and
    // leeDatosCliente read them by index.
    return QStringLiteral("select c.cliente_id,\n"
                          "  (select first 1 k.clave_cliente\n"
                          "     from claves_clientes k\n"
                          "       join roles_claves_clientes r on r.rol_clave_cli_id = k.rol_clave_cli_id\n"
                          "     where k.cliente_id = c.cliente_id\n"
                          "     order by r.es_ppal desc),\n"
                          "  c.nombre, d.rfc_curp, c.fecha_hora_ult_modif, c.vendedor_id\n"
                          "from clientes c\n"
                          "  join dirs_clientes d on d.cliente_id = c.cliente_id\n"
                          "where d.nombre_consig = 'Dirección principal'")
           + condicion;
}

} // namespace

void Captura::avisoCambioCliente()
{
    // Warns only when the document already has lines.
    if (m_detalle.partidas() == 0)
        return;
    Mensaje(QStringLiteral("Al cambiar de cliente se actualizará el precio de los artículos según sea la condición "
                           "de pago."),
            kAvisoSistema);
    bMostMns = false;
}

void Captura::CargaClientes(const std::function<void(int)>& progreso)
{
    // The principal keys first, in one pass over the keys (a sub-select per
    // customer costs more than the customers themselves).
    QHash<int, QString> claves;
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("select k.cliente_id, k.clave_cliente, r.es_ppal\n"
                           "from claves_clientes k\n"
                           "  join roles_claves_clientes r on r.rol_clave_cli_id = k.rol_clave_cli_id"));
    QSet<int> principales;
    // A customer's first key is kept until a principal one arrives, and the first principal key is
    // final. Keys A, B (principal), C (principal) give B.
    while (q->next()) {
        const int cliente = q->toInt(0);
        const bool principal = q->string(2) == QLatin1String("S");
        if (principales.contains(cliente) || (claves.contains(cliente) && !principal))
            continue;
        claves.insert(cliente, q->string(1));
        if (principal)
            principales.insert(cliente);
    }
    q->close();

    // Blocks the cache's signals during the bulk load, with one refresh at the end.
    const QSignalBlocker bloqueo(m_clientes.get());
    m_clientes->vacia();
    m_MaxFecha = QDateTime();
    // Given the inner join, customers without a main address are not loaded.
    q->exec(QStringLiteral("select c.cliente_id, c.nombre, d.rfc_curp, c.fecha_hora_ult_modif, c.vendedor_id\n"
                           "from clientes c\n"
                           "  join dirs_clientes d on d.cliente_id = c.cliente_id\n"
                           "where d.nombre_consig = 'Dirección principal'"));
    int leidos = 0;
    // The latest change is kept as date and time: a QDateTime per row would
    // cost a local-time conversion each.
    QDate maxDia;
    QTime maxHora;
    while (q->next()) {
        const int cliente = q->toInt(0);
        m_clientes->agregaRegistro({cliente, claves.value(cliente), q->string(1), q->string(2),
                                    q->isNull(4) ? QVariant() : QVariant(q->toInt(4))});
        if (!q->isNull(3)) {
            const QDate dia = q->date(3);
            const QTime hora = q->time(3);
            // Keeps the latest non-null change; a later hour wins only on the same day.
            if (!maxDia.isValid() || dia > maxDia || (dia == maxDia && hora > maxHora)) {
                maxDia = dia;
                maxHora = hora;
            }
        }
        // Progress is reported only when a callback was given.
        if (++leidos % kPasoContador == 0 && progreso)
            progreso(leidos);
    }
    // With no change date read, m_MaxFecha stays invalid.
    if (maxDia.isValid())
        m_MaxFecha = QDateTime(maxDia, maxHora);
    m_clientesCargados = true;
    m_clientes->refresca();
}

void Captura::ActualizaClientes()
{
    // Does nothing before the full load.
    if (!m_clientesCargados)
        return;
    auto q = m_sesion.creaQuery(true);
    // Without a known latest change, every customer changed after 1900 is read.
    q->exec(consultaClientes(QStringLiteral(" and c.fecha_hora_ult_modif > :fecha")),
            {{QStringLiteral("fecha"), m_MaxFecha.isValid() ? m_MaxFecha : QDateTime(QDate(1900, 1, 1), QTime(0, 0))}});
    // Maps customer id to record, so changed customers are overwritten in place and new ones
    // appended.
    QHash<int, int> registroDe;
    for (int r = 0; r < m_clientes->numeroRegistros(); ++r)
        registroDe.insert(m_clientes->valorRegistro(r, 0).toInt(), r);
    const QDateTime maxFecha = m_MaxFecha; // a refresh leaves it as the full load set it
    while (q->next())
        agregaCliente(*q, registroDe.value(q->toInt(0), -1));
    m_MaxFecha = maxFecha;
    m_clientes->refresca();
}

void Captura::agregaCliente(const db::Query& q, int registro)
{
    const QVariantList valores{q.toInt(0), q.string(1), q.string(2), q.string(3),
                               q.isNull(5) ? QVariant() : QVariant(q.toInt(5))};
    // A negative record appends; otherwise every field of that record is overwritten.
    if (registro < 0) {
        m_clientes->agregaRegistro(valores);
    } else {
        for (int campo = 0; campo < valores.size(); ++campo)
            m_clientes->asigna(registro, campo, valores[campo]);
    }
    // Tracks the latest change date seen.
    if (!q.isNull(4) && (!m_MaxFecha.isValid() || q.dateTime(4) > m_MaxFecha))
        m_MaxFecha = q.dateTime(4);
}

bool Captura::SeleccionaCliente(int clienteId)
{
    m_enc.CveCte = clienteId;
    Editando = false;
    // If AsignaCliente rejects the customer, this returns false. Otherwise the data come from the
    // cache, or from the database when the customer is not cached.
    if (!AsignaCliente())
        return false;
    const int registro = registroCliente(clienteId);
    if (registro >= 0) {
        m_enc.CveCteStr = m_clientes->textoRegistro(registro, 1);
        m_enc.NombreCte = m_clientes->textoRegistro(registro, 2);
        const QString rfc = m_clientes->textoRegistro(registro, 3);
        m_enc.RFC = rfc.isEmpty() ? kRfcGenerico : rfc;
        // The customer's salesperson replaces the header's only when PedirVendedor is off.
        if (!m_ajustes.PedirVendedor)
            m_enc.VendID = m_clientes->valorRegistro(registro, 4).toInt();
    } else {
        leeDatosCliente(clienteId);
    }
    asignaVendedor(m_enc.VendID, nombreVendedor(m_enc.VendID));
    RecalculaComisiones();
    // This call warns when the customer pays no taxes.
    AplicarImpuesto(clienteId);
    // cerrar is false when VerificaVencidos found overdue credit that was not authorized. In that
    // case the address is not shown and the customer is cleared below.
    if (cerrar)
        Mensaje(m_enc.CteCalle, QStringLiteral("Dirección"));
    // Ensures there is a row where the first key can be typed.
    if (m_detalle.vacio())
        m_detalle.agregaBlanco();
    if (!cerrar) {
        m_enc.NombreCte.clear();
        m_enc.CveCteStr.clear();
        m_enc.PlazoCte = -1;
        m_enc.RFC.clear();
        // Reset so the next selection starts out allowed.
        cerrar = true;
        m_enc.CveCte = -1;
        Q_EMIT encabezadoCambiado();
        pideFoco(FocoCaptura::Control::Cliente);
        return false;
    }
    Q_EMIT encabezadoCambiado();
    pideFoco(m_detalle.filaActual(), ColumnaDetalle::Clave);
    return true;
}

void Captura::clientePredeterminado(int clienteId)
{
    // Unlike SeleccionaCliente, this reads customer data only from the database and leaves focus
    // on the customer control.
    m_enc.CveCte = clienteId;
    if (!AsignaCliente())
        return;
    leeDatosCliente(clienteId);
    asignaVendedor(m_enc.VendID, nombreVendedor(m_enc.VendID));
    RecalculaComisiones();
    pideFoco(FocoCaptura::Control::Cliente);
}

// Key, name, RFC and salesperson of a customer outside the cache.
void Captura::leeDatosCliente(int clienteId)
{
    auto q = m_sesion.creaQuery(true);
    q->exec(consultaClientes(QStringLiteral(" and c.cliente_id = :id")), {{QStringLiteral("id"), clienteId}});
    // A customer without a main address leaves the header as it was.
    if (!q->next())
        return;
    m_enc.CveCteStr = q->string(1);
    m_enc.NombreCte = q->string(2);
    m_enc.RFC = q->string(3).isEmpty() ? kRfcGenerico : q->string(3);
    if (!m_ajustes.PedirVendedor)
        m_enc.VendID = q->isNull(5) ? 0 : q->toInt(5);
}

int Captura::registroCliente(int clienteId) const
{
    // Linear search; returns -1 before the cache is loaded or when the id is absent.
    if (!m_clientesCargados)
        return -1;
    for (int r = 0; r < m_clientes->numeroRegistros(); ++r)
        if (m_clientes->valorRegistro(r, 0).toInt() == clienteId)
            return r;
    return -1;
}

QString Captura::nombreVendedor(int vendedorId)
{
    // Ids of zero or below have no name.
    if (vendedorId <= 0)
        return {};
    return m_sesion.creaQuery(true)
        ->scalar(QStringLiteral("select nombre from vendedores where vendedor_id = :id"), {{QStringLiteral("id"), vendedorId}})
        .toString();
}

bool Captura::AsignaCliente()
{
    m_enc.SoloContado = false;
    auto q = m_sesion.creaQuery(true);
    q->exec(kCliente, {{QStringLiteral("id"), m_enc.CveCte}});
    // A rejection sets CveCte to 0, clears the name, refreshes the header and returns false. The
    // message is shown only when one is given.
    const auto rechaza = [&](const QString& texto) {
        if (!texto.isEmpty())
            Mensaje(texto, kAvisoSistema);
        m_enc.CveCte = 0;
        m_enc.NombreCte.clear();
        Q_EMIT encabezadoCambiado();
        return false;
    };
    if (!q->next())
        return rechaza(QString());
    m_contexto.CteID = q->toInt(QStringLiteral("cliente_id"));
    m_enc.EmailCte = q->string(QStringLiteral("email"));
    m_enc.LimiteCred = q->isNull(QStringLiteral("limite_credito")) ? Money{} : q->toMoney(QStringLiteral("limite_credito"));
    const QString estatus = q->string(QStringLiteral("estatus"));
    const QString calle = q->string(QStringLiteral("calle"));
    const QString rfc = q->string(QStringLiteral("rfc_curp"));
    // A null condition becomes -1, and null days become 0.
    const int plazoCliente = q->isNull(0) ? -1 : q->toInt(0);
    const int diasCliente = q->isNull(1) ? 0 : q->toInt(1);
    q->close();
    // The conditions are read first: a customer suspended for credit takes
    // the cash condition from them even when it is the window's first customer.
    cargaPlazos();

    // For status "V" with VerificaCte, new documents always get the warning, and stored ones only
    // when Abierto is already set. In edit mode, lacking the permission rejects the customer.
    // Without VerificaCte, a "V" customer takes the general branch.
    if (estatus == QLatin1String("V") && m_ajustes.VerificaCte) {
        if (m_contexto.NuevoD)
            Abierto = true;
        if (Abierto) {
            Mensaje(QStringLiteral("El cliente está suspendido en ventas."), QStringLiteral("Situación cliente"));
            if (m_edicion && !permiso(kClientesVencidos, QStringLiteral("capturarle al cliente")))
                return rechaza(QString());
        }
        Abierto = true;
        m_enc.PlazoCte = plazoCliente;
        m_enc.DiasPlazo = diasCliente;
    } else if (estatus == QLatin1String("C")) {
        // The cash condition is the last zero-day condition in m_plazos, which cargaPlazos orders
        // by days then name. A condition with no terms also counts as zero days.
        int contado = -1;
        for (int r = 0; r < m_plazos->numeroRegistros(); ++r)
            if (m_plazos->valorRegistro(r, 2).toInt() == 0)
                contado = m_plazos->valorRegistro(r, 0).toInt();
        m_enc.PlazoCte = contado;
        m_enc.DiasPlazo = 0;
        // Without VerificaCte, the customer is accepted as cash-only even when no cash condition
        // exists, leaving PlazoCte at -1.
        if (contado == -1 && m_ajustes.VerificaCte)
            return rechaza(QStringLiteral("El cliente está suspendido en crédito, no se encontró un plazo de "
                                          "contado, no se le puede capturar al cliente"));
        Mensaje(QStringLiteral("El cliente está suspendido en crédito, solo se le puede vender de contado"),
                kAvisoSistema);
        m_enc.SoloContado = true;
    } else if (estatus == QLatin1String("B") && m_ajustes.VerificaCte) {
        return rechaza(QStringLiteral("El cliente está dado de baja"));
    } else {
        m_enc.PlazoCte = plazoCliente;
        m_enc.DiasPlazo = diasCliente;
    }
    m_enc.CteCalle = calle;
    m_enc.RFC = rfc;
    m_enc.Dcontado = esContado(m_enc.PlazoCte);
    // Terms with days select Precio2 for calculated prices; zero days select Precio1.
    PrecioCalc = m_enc.DiasPlazo != 0 ? PrecioCalculado::Precio2 : PrecioCalculado::Precio1;
    // The overdue-credit check runs only for new credit documents that are not quotes, and only
    // with VerificaCrdto.
    if (!m_contexto.Cotizacion && !m_enc.Dcontado && m_contexto.NuevoD && m_ajustes.VerificaCrdto)
        VerificaVencidos();
    // Sets the tax mode without the warning.
    AplicarImpuesto(m_contexto.CteID, false);
    Q_EMIT encabezadoCambiado();
    return true;
}

void Captura::VerificaVencidos()
{
    // Both start out allowed. cerrar ends equal to guardarP, and SeleccionaCliente reads it.
    guardarP = true;
    cerrar = true;
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("SELECT * \nFROM cargos_cliente( :id, current_date, current_date, 'N', 'N' ) "),
            {{QStringLiteral("id"), m_enc.CveCte}});
    Money vencido;
    // Sums column 6 of the charge rows whose column 4 is positive and whose column 6 is not null.
    while (q->next())
        if (!q->isNull(4) && q->toDouble(4) > 0 && !q->isNull(6))
            vencido += q->toMoney(6);
    q->close();
    const QString nombre = q->scalar(QStringLiteral("select nombre from clientes where cliente_id = :id"),
                                     {{QStringLiteral("id"), m_enc.CveCte}})
                               .toString();
    // The question is asked only for new documents and never when esSysdba is true. Yes still
    // needs the overdue-customers permission; No sets the customer to -1.
    if (!vencido.isZero() && m_contexto.NuevoD && !m_sesion.esSysdba()) {
        const int respuesta = Mensaje(QStringLiteral("El cliente ") + nombre + QStringLiteral(" tiene creditos vencidos.")
                                          + QStringLiteral("\r\r¿Desea autorizar al cliente? "),
                                      QStringLiteral("Advertencia"), mb::YesNo | mb::IconQuestion | mb::DefButton2);
        if (respuesta == mb::IdYes) {
            guardarP = permiso(kClientesVencidos, QStringLiteral("capturar clientes con crédito o plazo vencido"));
        } else {
            guardarP = false;
            m_enc.CveCte = -1;
        }
    }
    cerrar = guardarP;
}

void Captura::AplicarImpuesto(int clienteId, bool avisa)
{
    // A customer that is not found reads as empty text, which is not "N", so the registry setting
    // applies.
    const QString cobrar = m_sesion.creaQuery(true)
                               ->scalar(QStringLiteral("select Cobrar_Impuestos from clientes where cliente_id = :id"),
                                        {{QStringLiteral("id"), clienteId}})
                               .toString()
                               .trimmed();
    if (cobrar == QLatin1String("N")) {
        if (avisa)
            Mensaje(QStringLiteral("No se cobran impuestos al cliente seleccionado"), kAvisoSistema);
        m_contexto.PrecIVA = false;
    } else {
        // Otherwise the tax-inclusive mode comes from the "precio captura con iva" setting.
        m_contexto.PrecIVA = m_sesion.registro().leeSN(QStringLiteral("precio captura con iva"));
    }
}

void Captura::cargaPlazos()
{
    // Records are condition id, name and longest term in days (0 when it has none), ordered by
    // days then name.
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
    // A negative condition, such as -1 for none, is never cash. Otherwise, cash means some term of
    // the condition has zero days.
    if (condicion < 0)
        return false;
    return !m_sesion.creaQuery(true)
                ->scalar(QStringLiteral("select first 1 p.cond_pago_id from plazos_cond_pag p\n"
                                        "where p.cond_pago_id = :id and p.dias_plazo = 0"),
                         {{QStringLiteral("id"), condicion}})
                .isNull();
}
