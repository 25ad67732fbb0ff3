#include "ready_demo.h"

#include "demo_users.h"
#include "ordenes_demo.h"

#include "comun/clave_serie.h"
#include "db/query.h"
#include "printing/cuenta_correo.h"
#include "shell/actualizacion.h"
#include "shell/formatos_instalados.h"
#include "shell/instalacion.h"
#include "shell/permisos_usuario.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"

#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QStringList>

#include <stdexcept>

namespace {

// The demo's own catalog (sql/empresa_datos.sql, demo_users.cpp).
constexpr int kCaja1 = 1;          // "Caja 1 Mostrador": it has an order folio
constexpr int kCajeroCajero1 = 1;  // María Guadalupe, may work at every register
constexpr int kCajeroVendedor1 = 4; // Héctor Manuel, only at register 1
constexpr int kMatriz = 1;
constexpr int kAlmacenGeneral = 1;
// Orders saved through the capture: a few months of a counter's history.
constexpr int kOrdenesGuardadas = 300;
constexpr int kCotizacionesGuardadas = 60;

// Company flags: what a counter shop sets before its first sale. Combos and
// "accumulate equal articles" exclude each other, so the latter stays off.
const struct {
    const char* clave;
    bool si;
} kBanderas[] = {
    {"Sucursales", true},            // stock by warehouse: the demo has no branch companion by default
    {"artnoalmacen", true},          // the demo sells kits and services
    {"preciomin", false},
    {"mostrar OV", true},            // the orders list shows the sales its orders became
    {"modificar descuento", true},
    {"clomuna descuento", true},
    {"verificar cliente", true},
    {"vercredito cliente", true},
    {"vendedor_x_docto", false},
    {"precio captura con iva", true},
    {"recalcular precios plazo", true},
    {"claves clientes", false},
    {"elimina cotizacion", false},
    {"impresion rapida", false},
    {"impresion rapidaC", false},
    {"Existencias", false},
    {"AcumularArticulosIguales", false},
    {"UnidadesComprometidas", false},
    {"CapturaRapida", true},
    {"Respetardescuento", false},
    {"Comprometer", false},
    {"Descuento combos", true},
    {"Articulos baja", true},
    {"PoliticasDesc", true},
    {"Permitir ventas a credito", false},
    {"GenOrdenSinImp", false},
    {"GenCotSinImp", false},
    {"Display", false},
};

// Rights by module: the cashier may do everything at the counter but not
// configure; the salesperson sees the configuration, and needs another
// user's authorisation to change prices, terms or discounts or to sell to
// customers with overdue credit.
constexpr quint32 kTodasOrdenes = 1023;
constexpr quint32 kVendedorOrdenes = 1 | 2 | 4 | 64 | 128 | 512;

struct Usuario {
    QString nombre;
    ValoresUsuario valores;
    QMap<int, quint32> permisos; // SYSDBA holds every right without rows
};

const Usuario kUsuarios[] = {
    {QStringLiteral("SYSDBA"), {kCaja1, kCajeroCajero1, kMatriz, kAlmacenGeneral}, {}},
    {QStringLiteral("CAJERO1"), {kCaja1, kCajeroCajero1, kMatriz, kAlmacenGeneral},
     {{9, 1}, {20, 15}, {30, kTodasOrdenes}, {31, kTodasOrdenes}}},
    {QStringLiteral("VENDEDOR1"), {kCaja1, kCajeroVendedor1, kMatriz, kAlmacenGeneral},
     {{9, 1}, {10, 1}, {20, 1}, {30, kVendedorOrdenes}, {31, kVendedorOrdenes}}},
};

// usuario_id in the configuration database; "0" for SYSDBA.
QString idUsuario(const QString& nombre)
{
    for (const DemoUsers::Account& a : DemoUsers::accounts()) {
        if (a.name == nombre)
            return QString::number(a.id);
    }
    return QStringLiteral("0");
}

int idPorNombre(Sesion& sesion, const QString& sql, const QString& nombre)
{
    const QVariant id = sesion.creaQuery(true)->scalar(sql, {{QStringLiteral("nombre"), nombre}});
    if (id.isNull())
        throw std::runtime_error(QStringLiteral("No se encontró \"%1\" en la empresa").arg(nombre).toStdString());
    return id.toInt();
}

} // namespace

void ReadyDemo::checkWorkingFolder()
{
    // Ordenes.ini would take the users' registers in place of their records.
    if (usaOrdenesIni())
        throw std::runtime_error(QStringLiteral("En la carpeta de trabajo hay un Ordenes.ini (%1): los usuarios no "
                                                "tendrían su caja. Ejecute quilvas-demo desde otra carpeta")
                                     .arg(rutaOrdenesIni())
                                     .toStdString());
}

void ReadyDemo::prepare()
{
    Sesion sesion;
    connect(sesion);
    install(sesion);
    storeCompanySettings(sesion);
    storePriceListDisplay(sesion);
    storeUsers(sesion);
    storeInvoiceFormat(sesion);
    OrdenesDemo documentos(sesion);
    documentos.genera(kOrdenesGuardadas);
    documentos.generaCotizaciones(kCotizacionesGuardadas);
}

void ReadyDemo::connect(Sesion& sesion) const
{
    sesion.fbConfig.setParams(m_databases.config);
    sesion.fbMetadatos.setParams(m_databases.metadata);
    sesion.fbDatabase.setParams(m_databases.company);
    sesion.fbConfig.connect();
    sesion.fbMetadatos.connect();
    sesion.fbDatabase.connect();
    sesion.Usuario = m_databases.company.user.toUpper();
    sesion.Usuario_Id = QStringLiteral("0");
}

void ReadyDemo::install(Sesion& sesion)
{
    QStringList bitacora;
    const auto resultado = InstalacionEsquema::ejecuta(sesion, [&](const QString& linea) { bitacora << linea; });
    if (resultado != InstalacionEsquema::Resultado::Completa)
        throw std::runtime_error(QStringLiteral("No se instaló el esquema del sistema:\n%1")
                                     .arg(bitacora.join(QLatin1Char('\n')))
                                     .toStdString());
}

void ReadyDemo::storeCompanySettings(Sesion& sesion)
{
    Registro& r = sesion.registro();
    const QString listas = QStringLiteral("select precio_empresa_id from precios_empresa where nombre = :nombre");
    r.escribe(QStringLiteral("precio1"), QString::number(idPorNombre(sesion, listas, QStringLiteral("Precio de lista"))));
    r.escribe(QStringLiteral("precio2"), QString::number(idPorNombre(sesion, listas, QStringLiteral("Crédito"))));
    r.escribe(QStringLiteral("cliente predet"),
              QString::number(idPorNombre(sesion, QStringLiteral("select cliente_id from clientes where nombre = :nombre"),
                                          QStringLiteral("Público en General"))));
    r.escribe(QStringLiteral("Almacen"), QString::number(kAlmacenGeneral));
    for (const auto& b : kBanderas)
        r.GuardaSN(QStringLiteral("OrdenesPV"), QString(), QString(), QString::fromLatin1(b.clave), b.si);
    // New customers get the key after the last one of the demo ("C00801").
    const QString ultima = sesion.creaQuery(true)
                               ->scalar(QStringLiteral("select max(clave_cliente) from claves_clientes"
                                                       " where clave_cliente starting with 'C'"))
                               .toString();
    r.escribe(QStringLiteral("SerieCliente"),
              ultima.isEmpty() ? QStringLiteral("C") : SiguienteClave(ultima, int(ultima.size())));
    storeMailSettings(sesion);
}

// Mail goes to the local test server of scripts/servidor_correo.py on port
// 2525 (the README starts it with these credentials and makes the
// certificate it trusts).
void ReadyDemo::storeMailSettings(Sesion& sesion)
{
    Registro& r = sesion.registro();
    r.escribe(QStringLiteral("TipoAutorizacion"), QString());
    r.escribe(QStringLiteral("CorreoRem"), QStringLiteral("ventas@ferreteria-demo.example"));
    r.escribe(QStringLiteral("Password"), QStringLiteral("correo-demo"));
    r.escribe(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
    r.escribe(QStringLiteral("Puerto"), QStringLiteral("2525"));
    r.escribe(clave_correo::kArchivoCA, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                            QStringLiteral("/quilvas/correo/cert.pem"));
}

// Every list but the minimum price is offered in the price choice list,
// under its own name, with tax, in the order of the ERP.
void ReadyDemo::storePriceListDisplay(Sesion& sesion)
{
    struct Lista {
        int id;
        QString nombre;
        bool minimo;
    };
    QList<Lista> listas;
    auto q = sesion.creaQuery(true);
    q->exec(QStringLiteral("select precio_empresa_id, nombre, id_interno from precios_empresa order by posicion"));
    while (q->next())
        listas.append({q->toInt(0), q->string(1), q->string(2) == QLatin1String("M")});
    Registro& r = sesion.registro();
    int orden = 1;
    for (const Lista& l : listas) {
        const QString carpeta = QStringLiteral("Precio_") + QString::number(l.id);
        QString nombre = l.nombre;
        r.ValorRegistro(QStringLiteral("OrdenesPV"), carpeta, QString(), QStringLiteral("nombre_mostrar"), nombre, false);
        r.GuardaSN(QStringLiteral("OrdenesPV"), carpeta, QString(), QStringLiteral("incluir"), !l.minimo);
        r.GuardaSN(QStringLiteral("OrdenesPV"), carpeta, QString(), QStringLiteral("neto"), true);
        QString posicion = QString::number(orden++);
        r.ValorRegistro(QStringLiteral("OrdenesPV"), carpeta, QString(), QStringLiteral("orden"), posicion, false);
    }
}

void ReadyDemo::storeUsers(Sesion& sesion)
{
    for (const Usuario& u : kUsuarios) {
        escribeValoresUsuario(sesion, idUsuario(u.nombre), u.nombre, u.valores);
        if (!u.permisos.isEmpty())
            GuardaPermisos(sesion, u.nombre, u.permisos);
    }
    storeForeignRights(sesion);
}

// Rows of zrt_permisos that the system does not write: module 0 and numbers
// past its modules, as other programs sharing the table leave them. The
// permissions window must show none of them and leave them as they are.
void ReadyDemo::storeForeignRights(Sesion& sesion)
{
    Actualizacion guardado(sesion);
    db::Query q(sesion.fbDatabase, sesion.fbUpdateTrans);
    q.prepare(QStringLiteral("insert into zrt_permisos (modulo, usuario, acceso) values (:modulo, :usuario, :acceso)"));
    const struct {
        int modulo;
        const char* usuario;
        int acceso;
    } filas[] = {{0, "CAJERO1", 7}, {32, "CAJERO1", 3}, {45, "CAJERO1", 1}, {0, "VENDEDOR1", 1}, {131, "VENDEDOR1", 15}};
    for (const auto& f : filas) {
        q.setParams({{QStringLiteral("modulo"), f.modulo},
                     {QStringLiteral("usuario"), QString::fromLatin1(f.usuario)},
                     {QStringLiteral("acceso"), f.acceso}});
        q.execute();
    }
    guardado.Confirma();
}

// The invoice format prints with the id of a sales document as its parameter
// (capture prints orders and quotes with 0, which finds no invoice).
void ReadyDemo::storeInvoiceFormat(Sesion& sesion)
{
    QFile archivo(QStringLiteral(":/formatos/factura_electronica.json"));
    if (!archivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("Falta el formato de factura de la demostración");
    sesion.IniciaConfig();
    db::Query& q = sesion.qConfig();
    q.exec(QStringLiteral("update or insert into rb_item (folder_id, name, template) values (:folder_id, :name, :template)"
                          " matching (folder_id, name)"),
           {{QStringLiteral("folder_id"), CarpetaFormas(q)},
            {QStringLiteral("name"), QStringLiteral("Factura electrónica")},
            {QStringLiteral("template"), archivo.readAll()}});
    sesion.ConfirmaConfig();
}
