// Loading the configuration window's state.
#include "admin/banderas_configuracion.h"
#include "admin/edicion_configuracion.h"
#include "admin/nombre_mostrar_precio.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"

namespace {

// Registry folder holding each price list's display settings, with one subfolder Precio_<id> per
// list.
const QString kCarpeta = QStringLiteral("OrdenesPV");

// Shows the caption, a newline and the database error text together in one error box.
void muestraError(const QString& texto, const db::Error& e)
{
    Mensaje(texto + QStringLiteral("\n") + e.message(), kError, mb::Ok | mb::IconError);
}

// Runs the query and keeps column 0 as the id and column 1 as the name, ignoring any further
// columns; a db::Error is not caught here.
QList<OpcionConfiguracion> lista(Sesion& sesion, const QString& sql)
{
    QList<OpcionConfiguracion> opciones;
    auto q = sesion.creaQuery(true);
    q->exec(sql);
    while (q->next())
        opciones.append({q->toInt(0), q->string(1)});
    return opciones;
}

// Maps the no-record marker to kNinguno, so the window shows that choice instead of a number.
QString valorLista(int valor)
{
    return valor == ValoresUsuario::kSinRegistro ? EdicionConfiguracion::kNinguno : QString::number(valor);
}

} // namespace

// Settings that should be numbers: one that is not counts as empty and is
// named in a notice, so the user knows why it shows nothing.
struct EdicionConfiguracion::LecturaNumero {
    QStringList invalidos;

    // Blank text gives vacio without a note. Text that parses after trimming gives its number, so
    // " 3 " gives 3. Anything else, such as "abc", gives vacio and is recorded for avisa().
    int lee(const QString& texto, const QString& clave, int vacio)
    {
        if (texto.trimmed().isEmpty())
            return vacio;
        bool ok = false;
        const int n = texto.trimmed().toInt(&ok);
        if (ok)
            return n;
        invalidos << QStringLiteral("%1: \"%2\"").arg(clave, texto);
        return vacio;
    }

    // Shows a single notice listing every bad value, and shows nothing when all of them parsed.
    void avisa() const
    {
        if (invalidos.isEmpty())
            return;
        Mensaje(QStringLiteral("Estos valores de la configuración no son números; se muestran vacíos y se "
                               "reemplazarán al guardar:\n")
                    + invalidos.join(QLatin1Char('\n')),
                kAvisoSistema);
    }
};

void EdicionConfiguracion::Carga()
{
    // One collector serves the whole load, so every bad number read below ends up in a single
    // notice.
    LecturaNumero numeros;
    m_usaIni = usaOrdenesIni();
    cargaListas();
    // The lists above handle their own errors; from here on, a db::Error skips all remaining
    // steps.
    try {
        // An empty user falls back to the session's user, or to kSysdba when the session has none.
        if (m_usuario.isEmpty())
            m_usuario = m_sesion.Usuario.isEmpty() ? kSysdba : m_sesion.Usuario;
        cargaValoresUsuario();
        m_preciosEmpresa = lista(m_sesion, QStringLiteral("SELECT precio_empresa_id, nombre, id_interno\n"
                                                          "FROM precios_empresa\n"
                                                          "order by 2"));
        // cargaAjustes must run before cargaCliente and cargaPuertos, which use the client id,
        // port and display flag that it reads.
        cargaAjustes(numeros);
        cargaCliente();
        cargaPrecios(numeros);
        cargaPuertos();
    } catch (const db::Error& e) {
        m_sesion.DeshaceActualizacion();
        muestraError(QStringLiteral("Error: "), e);
    }
    // This runs after the catch, so values read before a failure are still reported.
    numeros.avisa();
}

void EdicionConfiguracion::cargaListas()
{
    const struct {
        QList<OpcionConfiguracion>* destino;
        QString sql;
        QString error;
    } listas[] = {
        {&m_cajas, QStringLiteral("select caja_id,nombre\nfrom cajas\norder by 2"),
         QStringLiteral("Error al cargar las cajas: ")},
        {&m_sucursales, QStringLiteral("SELECT sucursal_id, nombre\nFROM sucursales"),
         QStringLiteral("Error al cargar las sucursales: ")},
        {&m_almacenes, QStringLiteral("SELECT almacen_id, nombre\nFROM almacenes"),
         QStringLiteral("Error al cargar los almacenes: ")},
    };
    // Each list is loaded in its own try, so a failing query leaves that list unchanged while the
    // others still load.
    for (const auto& l : listas) {
        try {
            *l.destino = lista(m_sesion, l.sql);
        } catch (const db::Error& e) {
            muestraError(l.error, e);
        }
    }
}

void EdicionConfiguracion::CargaUsuarios()
{
    try {
        // SYSDBA always comes first with id 0, and rows whose trimmed name is kSysdba are skipped
        // so it appears only once.
        QList<OpcionConfiguracion> usuarios{{0, kSysdba}};
        auto q = m_sesion.creaQuery(true, &m_sesion.fbConfig);
        q->exec(QStringLiteral("SELECT usuario_id, nombre\nFROM usuarios"));
        while (q->next()) {
            if (q->string(1).trimmed() != kSysdba)
                usuarios.append({q->toInt(0), q->string(1).trimmed()});
        }
        // The list is assigned only after the whole read succeeds, so an error keeps the previous
        // list.
        m_usuarios = usuarios;
    } catch (const db::Error& e) {
        muestraError(QStringLiteral("Error al cargar los usuarios: "), e);
    }
}

void EdicionConfiguracion::CargaArticulos()
{
    // A db::Error is not caught here and reaches the caller; names are cut to 50 characters.
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("SELECT EOA.ARTICULO_ID,A.NOMBRE\n"
                           "FROM ZRT_ORDENES_ART   EOA\n"
                           "  JOIN ARTICULOS  A on A.ARTICULO_ID = EOA.ARTICULO_ID"));
    m_articulos->vacia();
    while (q->next())
        m_articulos->agregaRegistro({q->toInt(0), q->string(1).left(50)});
}

void EdicionConfiguracion::EligeUsuario(const QString& nombre)
{
    m_usuario = nombre;
    try {
        cargaValoresUsuario();
    } catch (const db::Error& e) {
        m_sesion.DeshaceActualizacion();
        muestraError(QStringLiteral("Error: "), e);
    }
}

void EdicionConfiguracion::cargaValoresUsuario()
{
    // SYSDBA uses id 0 without a lookup. Any other name is looked up among rows of tipo 'U', and
    // an unknown name leaves the id empty.
    m_usuarioId = QStringLiteral("0");
    if (m_usuario != kSysdba) {
        auto q = m_sesion.creaQuery(true, &m_sesion.fbConfig);
        q->exec(QStringLiteral("select usuario_id,acceso_empresas\n"
                               "from usuarios\n"
                               "where nombre=:usr\n"
                               "  and tipo='U'"),
                {{QStringLiteral("usr"), m_usuario}});
        m_usuarioId = q->next() ? QString::number(q->toInt(0)) : QString();
    }
    const ValoresUsuario v = leeValoresUsuario(m_sesion, m_usuarioId, m_usuario);
    // Each value is turned into text for the window's lists, while m_almcID keeps the warehouse
    // only when it is positive and 0 otherwise.
    m_caja = valorLista(v.caja);
    m_cajero = valorLista(v.cajero);
    m_sucursal = valorLista(v.sucursal);
    m_almacen = valorLista(v.almacen);
    m_almcID = v.almacen > 0 ? v.almacen : 0;
    cargaCajeros();
}

void EdicionConfiguracion::cargaAjustes(LecturaNumero& numeros)
{
    Registro& r = m_sesion.registro();
    // precio1, precio2 and Puerto become -1, and cliente predet becomes 0, when blank or not
    // numeric; a 0 client makes cargaCliente skip its lookup.
    Precio1 = numeros.lee(r.lee(QStringLiteral("precio1")), QStringLiteral("precio1"), -1);
    Precio2 = numeros.lee(r.lee(QStringLiteral("precio2")), QStringLiteral("precio2"), -1);
    m_articuloModificable = r.lee(QStringLiteral("articulo modificable"));
    m_cveCte = numeros.lee(r.lee(QStringLiteral("cliente predet")), QStringLiteral("cliente predet"), 0);
    for (const BanderaConfiguracion& b : BanderasConfiguracion())
        m_banderas.insert(b.clave, r.leeSN(b.clave));
    // The report name is kept only when ImpresionRapida() is true, and is left empty otherwise.
    NombreReporte = ImpresionRapida() ? r.lee(QStringLiteral("nombre reporte")) : QString();
    CorreoRem = r.lee(QStringLiteral("CorreoRem"));
    Password = r.lee(QStringLiteral("Password"));
    Host = r.lee(QStringLiteral("Host"));
    const QString puerto = r.lee(QStringLiteral("Puerto"));
    const int numeroPuerto = numeros.lee(puerto, QStringLiteral("Puerto"), -1);
    // The port text is kept, trimmed, only when it parses to 0 or more: "587 " gives "587", while
    // blank, "-5" or "abc" leave it empty.
    Puerto = numeroPuerto >= 0 ? puerto.trimmed() : QString();
    SerieCliente = r.lee(QStringLiteral("SerieCliente"));
    Display = r.leeSN(QStringLiteral("Display"));
    PtoCom = r.lee(QStringLiteral("PtoCom")).trimmed();
    // Only the exact text Google sets this; any other value, including a different case, does not.
    m_google = r.lee(QStringLiteral("TipoAutorizacion")) == QLatin1String("Google");
}

void EdicionConfiguracion::cargaCliente()
{
    m_cliente.clear();
    if (m_cveCte <= 0)
        return;
    auto q = m_sesion.creaQuery(true);
    // Picks the first of the client's keys when ordered by es_ppal descending, and finds only
    // active clients.
    q->exec(QStringLiteral("SELECT\n"
                           "  (select first 1 clave_cliente\n"
                           "   from claves_clientes x\n"
                           "     join roles_claves_clientes r on r.rol_clave_cli_id=x.rol_clave_cli_id\n"
                           "   where cliente_id=c.cliente_id\n"
                           "   order by r.es_ppal desc) as clave, c.nombre\n"
                           "FROM clientes c\n"
                           "WHERE c.estatus='A'\n"
                           "  AND c.cliente_id=:id"),
            {{QStringLiteral("id"), m_cveCte}});
    // No row, or a null name, leaves m_cliente empty; otherwise it reads "(key) name".
    if (q->next() && !q->isNull(1))
        m_cliente = QStringLiteral("(") + q->string(0) + QStringLiteral(") ") + q->string(1);
}

void EdicionConfiguracion::cargaPrecios(LecturaNumero& numeros)
{
    Registro& r = m_sesion.registro();
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("select precio_empresa_id,nombre\n"
                           "from precios_empresa\n"
                           "order by posicion"));
    QList<PrecioMostrado> precios;
    int contador = 1;
    while (q->next()) {
        PrecioMostrado p;
        p.id = q->toInt(0);
        p.nombre = q->string(1);
        // Each list's settings sit under OrdenesPV/Precio_<id>, for example Precio_7 for id 7.
        const QString carpeta = QStringLiteral("Precio_") + QString::number(p.id);
        const auto valor = [&](const QString& nombre) {
            QString v;
            r.ValorRegistro(kCarpeta, carpeta, QString(), nombre, v, true);
            return v;
        };
        const QString nombreMostrar = valor(QStringLiteral("nombre_mostrar"));
        // A blank stored name falls back to NombreMostrarPredeterminado, and incluir and neto
        // count only when they are exactly S.
        p.mostrarComo = nombreMostrar.isEmpty() ? NombreMostrarPredeterminado(p.nombre) : nombreMostrar;
        p.mostrar = valor(QStringLiteral("incluir")) == QLatin1String("S");
        p.neto = valor(QStringLiteral("neto")) == QLatin1String("S");
        // A stored orden above the running counter moves the counter up; each list then takes the
        // counter and increments it, so orders only rise and never repeat. For example, stored 0,
        // 5, 0, 3 give 1, 5, 6, 7.
        const int orden = numeros.lee(valor(QStringLiteral("orden")), carpeta + QStringLiteral(" orden"), 0);
        if (orden > 0 && orden > contador)
            contador = orden;
        p.orden = contador++;
        precios.append(p);
    }
    Precios = precios;
}

void EdicionConfiguracion::cargaPuertos()
{
    m_puertos = m_listaPuertos();
    // PtoCom is cleared when the current port list does not contain it.
    if (!m_puertos.contains(PtoCom))
        PtoCom.clear();
    if (Display && m_puertos.isEmpty())
        CambiaDisplay(true);
}
