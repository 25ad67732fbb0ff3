/*
 * Holds the values being edited in a configuration window: cash register, cashier, branch,
 * warehouse, client, flags, display and mail settings, plus a list of chosen articles. Choosing a
 * register rereads the cashiers allowed on it and drops a chosen cashier that is not among them.
 * The client table is read once and then reused, while the article picker table is rebuilt on each
 * call and handed to the caller. Long reads report progress through an optional callback, and the
 * serial-port list comes from an injected function or from the system.
 */
#include "admin/edicion_configuracion.h"

#include "admin/banderas_configuracion.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <QSerialPortInfo>

#include <algorithm>

// Initial value of the register, cashier and warehouse fields; the branch starts at kSinSucursal
// instead.
const QString EdicionConfiguracion::kNinguno = QStringLiteral("-1");
const QString EdicionConfiguracion::kSinSucursal = QStringLiteral("--1");
const QString EdicionConfiguracion::kSysdba = QStringLiteral("SYSDBA");
// The Google host and port are written by CambiaTipoCorreo(true).
const QString EdicionConfiguracion::kHostGoogle = QStringLiteral("smtp.gmail.com");
const QString EdicionConfiguracion::kPuertoGoogle = QStringLiteral("587");

namespace {

// Progress fires after every 265th row, e.g. at 265, 530 and 795; a read of fewer rows reports
// nothing.
constexpr int kPasoContador = 265;

// The serial ports of this machine, the most recent first.
QStringList puertosDelSistema()
{
    QList<QSerialPortInfo> puertos = QSerialPortInfo::availablePorts();
    // Sorted textually by systemLocation, descending, so /dev/ttyS1 precedes /dev/ttyS0 and COM9
    // precedes COM10.
    std::sort(puertos.begin(), puertos.end(), [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
        return a.systemLocation() > b.systemLocation();
    });
    QStringList nombres;
    for (const QSerialPortInfo& p : std::as_const(puertos))
        nombres << p.portName();
    return nombres;
}

} // namespace

// An empty puertos function falls back to puertosDelSistema, so a caller can inject a fixed list
// of ports.
EdicionConfiguracion::EdicionConfiguracion(Sesion& sesion, std::function<QStringList()> puertos)
    : m_sesion(sesion)
    , m_listaPuertos(puertos ? std::move(puertos) : puertosDelSistema)
    , m_caja(kNinguno)
    , m_cajero(kNinguno)
    , m_sucursal(kSinSucursal)
    , m_almacen(kNinguno)
    , m_articulos(std::make_unique<TablaMemoria>())
{
    // AgregaArticulo and QuitaArticulo read column 1, the name.
    m_articulos->agregaCampo(QStringLiteral("ID"), QMetaType::Int);
    m_articulos->agregaCampo(QStringLiteral("Nombre"), QMetaType::QString);
}

EdicionConfiguracion::~EdicionConfiguracion() = default;

void EdicionConfiguracion::EligeCaja(const QString& valor)
{
    m_caja = valor;
    // The cashier list depends on the register, so it is rebuilt at every choice.
    cargaCajeros();
}

void EdicionConfiguracion::cargaCajeros()
{
    m_cajeros.clear();
    // With no register, the list stays empty and any chosen cashier is reset below. Otherwise it
    // lists cashiers with operar_cajas 'T' plus those with 'L' that are linked to this register.
    if (m_caja != kNinguno) {
        auto q = m_sesion.creaQuery(true);
        q->exec(QStringLiteral("SELECT distinct cajero_id, nombre\n"
                               "FROM (select c.cajero_id,c.nombre\n"
                               "      from cajeros c\n"
                               "      where c.operar_cajas='T'\n"
                               "      union all\n"
                               "      select c.cajero_id,c.nombre\n"
                               "      from cajeros c\n"
                               "        join cajas_cajeros j on c.cajero_id=j.cajero_id and j.caja_id=:cajaid\n"
                               "      where c.operar_cajas='L')\n"
                               "ORDER BY 2"),
                {{QStringLiteral("cajaid"), m_caja.toInt()}});
        while (q->next())
            m_cajeros.append({q->toInt(0), q->string(1)});
    }
    // The cashier is kept as text and compared with each id rendered as a number; e.g. "7"
    // survives only if id 7 is listed.
    const bool permitido = std::any_of(m_cajeros.cbegin(), m_cajeros.cend(), [this](const OpcionConfiguracion& c) {
        return QString::number(c.id) == m_cajero;
    });
    if (!permitido)
        m_cajero = kNinguno;
}

void EdicionConfiguracion::EligeAlmacen(const QString& valor)
{
    m_almacen = valor;
    // The numeric warehouse id is 0 when none is chosen.
    m_almcID = valor != kNinguno ? valor.toInt() : 0;
}

TablaMemoria& EdicionConfiguracion::Clientes(const std::function<void(int)>& progreso)
{
    // Once read, the table is returned as is: later calls neither reread it nor call progreso.
    if (m_clientes)
        return *m_clientes;
    auto clientes = std::make_unique<TablaMemoria>();
    clientes->agregaCampo(QStringLiteral("id"), QMetaType::Int);
    clientes->agregaCampo(QStringLiteral("clave"), QMetaType::QString);
    clientes->agregaCampo(QStringLiteral("nombre"), QMetaType::QString);
    clientes->agregaCampo(QStringLiteral("rfc"), QMetaType::QString);
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("select c.cliente_id,\n"
                           "  (select first 1 clave_cliente\n"
                           "   from claves_clientes x\n"
                           "     join roles_claves_clientes r on r.rol_clave_cli_id=x.rol_clave_cli_id\n"
                           "   where cliente_id=c.cliente_id\n"
                           "   order by r.es_ppal desc) as clave,\n"
                           " c.nombre,d.rfc_curp\n"
                           "from clientes c\n"
                           "  join dirs_clientes d on d.cliente_id=c.cliente_id and d.nombre_consig='Dirección principal'"));
    int leidos = 0;
    while (q->next()) {
        // Only clients with a 'Dirección principal' address are listed, and their key is taken
        // from the principal role first. Names are cut to 100 characters and RFC/CURP to 18.
        clientes->agregaRegistro({q->toInt(0), q->string(1), q->string(2).left(100), q->string(3).left(18)});
        if (++leidos % kPasoContador == 0 && progreso)
            progreso(leidos);
    }
    clientes->setFiltrado(true);
    // Stored only after the full read, so a query error leaves m_clientes null and the next call
    // reads again.
    m_clientes = std::move(clientes);
    return *m_clientes;
}

void EdicionConfiguracion::EligeCliente(int id, const QString& clave, const QString& nombre)
{
    m_cveCte = id;
    // E.g. id 12, key "A1" and name "Norte" give "(A1) Norte".
    m_cliente = QStringLiteral("(") + clave + QStringLiteral(") ") + nombre;
}

bool EdicionConfiguracion::CambiaBandera(const QString& clave, bool valor)
{
    // Only switching kAcumular on while kCombos is set is refused, and the flag is stored false;
    // any other change is stored as given.
    if (valor && clave == banderas::kAcumular && Bandera(banderas::kCombos)) {
        m_banderas.insert(clave, false);
        Mensaje(QStringLiteral("No se permite acumular artículos iguales con descuentos por combos activos."),
                kAvisoSistema);
        return false;
    }
    m_banderas.insert(clave, valor);
    return true;
}

bool EdicionConfiguracion::ImpresionRapida() const
{
    return Bandera(banderas::kImpresionRapida) || Bandera(banderas::kImpresionRapidaC);
}

void EdicionConfiguracion::CambiaDisplay(bool valor)
{
    Display = valor;
    // The value is kept even when the warning is shown.
    if (Display && m_puertos.isEmpty())
        Mensaje(QStringLiteral("Este equipo no tiene puertos serie: no hay un puerto para el display."), kAvisoSistema);
}

void EdicionConfiguracion::CambiaTipoCorreo(bool google)
{
    m_google = google;
    // Only switching to Google overwrites the settings; switching back leaves host, port and
    // password as they are.
    if (google) {
        Password.clear();
        Host = kHostGoogle;
        Puerto = kPuertoGoogle;
    }
}

std::unique_ptr<TablaMemoria> EdicionConfiguracion::ArticulosParaElegir(const std::function<void(int)>& progreso)
{
    auto articulos = std::make_unique<TablaMemoria>();
    articulos->agregaCampo(QStringLiteral("Articulo_ID"), QMetaType::Int);
    articulos->agregaCampo(QStringLiteral("Nombre"), QMetaType::QString);
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("Select Articulo_ID,Nombre from Articulos"));
    int leidos = 0;
    while (q->next()) {
        articulos->agregaRegistro({q->toInt(0), q->string(1)});
        if (++leidos % kPasoContador == 0 && progreso)
            progreso(leidos);
    }
    // Sorted by name (column 1); the caller owns the returned table.
    articulos->ordenaPor(1);
    articulos->setFiltrado(true);
    return articulos;
}

bool EdicionConfiguracion::AgregaArticulo(int id, const QString& nombre)
{
    // Duplicates are found by name, not by id, over every record.
    for (int r = 0; r < m_articulos->numeroRegistros(); ++r) {
        if (m_articulos->textoRegistro(r, 1) == nombre) {
            Mensaje(QStringLiteral("El artículo ya está en la lista"), kAvisoSistema);
            return false;
        }
    }
    m_articulos->agregaRegistro({id, nombre.left(50)});
    return true;
}

bool EdicionConfiguracion::QuitaArticulo(int fila)
{
    // An out-of-range row returns false without asking.
    if (fila < 0 || fila >= m_articulos->filas())
        return false;
    const QString nombre = m_articulos->texto(fila, 1);
    if (Mensaje(QStringLiteral("¿Desea quitar el concepto ") + nombre + QStringLiteral(" de la lista?"),
                QStringLiteral("Eliminar"), mb::YesNo | mb::IconQuestion | mb::DefButton2)
        != mb::IdYes)
        return false;
    // The grid row is converted to its record before deleting.
    m_articulos->eliminaRegistro(m_articulos->registroDeFila(fila));
    return true;
}
