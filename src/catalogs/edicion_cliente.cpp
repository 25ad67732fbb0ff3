/*
 * Holds one customer being created or edited and carries it from loading to saving. Abre loads the
 * pick lists, then either sets defaults and proposes an unused key from the registry series, or
 * reads the customer, its main address and its tax data. Guarda normalises the fields, validates
 * them, and checks new customers for a duplicate key or name. It then writes through
 * EscribeCliente inside an Actualizacion and afterwards moves the series past the saved key.
 * Values not edited here, such as the credit limit and status, are kept in m_conservados for the
 * write.
 */
#include "catalogs/edicion_cliente.h"

#include "catalogs/calle_compuesta.h"
#include "catalogs/escritura_cliente.h"
#include "comun/clave_serie.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/mensaje.h"
#include "comun/texto.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/actualizacion.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/texto_error_guardado.h"

namespace {

// Width that RellenaClave and SiguienteClave receive when padding and stepping series keys.
constexpr int kAnchoClave = 6;

// The main key is the first key of the main role, with ties broken by key id. The address is the
// one named 'Dirección principal', and the left join still returns a customer without one, with
// null address columns.
const QString kLeeCliente = QStringLiteral(
    "select c.nombre, c.contacto1, c.contacto2, c.limite_credito, c.moneda_id, c.cond_pago_id, c.vendedor_id,\n"
    "  c.estatus, c.fecha_hora_creacion, c.usuario_aut_creacion,\n"
    "  (select first 1 k.clave_cliente\n"
    "     from claves_clientes k\n"
    "     join roles_claves_clientes r on r.rol_clave_cli_id=k.rol_clave_cli_id\n"
    "    where k.cliente_id=c.cliente_id\n"
    "    order by r.es_ppal desc, k.clave_cliente_id) as clave,\n"
    "  d.calle, d.nombre_calle, d.num_exterior, d.num_interior, d.colonia, d.referencia, d.ciudad_id,\n"
    "  d.codigo_postal, d.telefono1, d.telefono2, d.fax, d.email, d.rfc_curp, d.Tipo_Persona,\n"
    "  d.Clave_Regimen_Fiscal\n"
    "from clientes c\n"
    "  left join dirs_clientes d on d.cliente_id=c.cliente_id and d.nombre_consig='Dirección principal'\n"
    "where c.cliente_id=:id");

int idOpcional(const db::Query& q, const QString& campo)
{
    // A null id becomes -1, the same "none" value that valida rejects when the pick list has
    // choices.
    return q.isNull(campo) ? -1 : q.toInt(campo);
}

void aviso(const QString& texto)
{
    Mensaje(texto, kAvisoSistema, mb::Ok | mb::IconInformation);
}

// Blanks at both ends removed, cut to the column's length.
void ajusta(QString& texto, int largo, bool mayusculas = true)
{
    // Trimmed before cutting, so leading blanks do not use up the column's length.
    texto = QuitaEspaciosIzquierda(QuitaEspaciosDerecha(texto)).left(largo);
    if (mayusculas)
        texto = texto.toUpper();
}

QString letrasSerie(const QString& clave)
{
    qsizetype n = 0;
    // Keeps only the leading capital letters: 'CL0012' gives 'CL', and a key that starts with a
    // digit gives an empty series.
    while (n < clave.size() && clave.at(n) >= QLatin1Char('A') && clave.at(n) <= QLatin1Char('Z'))
        ++n;
    return clave.left(n);
}

// Padded keys of one series compare by their number: the longer one is
// greater, then the text decides.
bool yaAdelante(const QString& serie, const QString& clave)
{
    if (letrasSerie(serie) != letrasSerie(clave))
        return false;
    // Example: 'C01000' against 'C00999' has the same length and the greater text, so it counts as
    // ahead. Keys with different letter prefixes never count as ahead.
    return serie.size() > clave.size() || (serie.size() == clave.size() && serie > clave);
}

} // namespace

// The tax id stored when setSinRFC(true) marks the customer as having none.
const QString EdicionCliente::kSinRFC = QStringLiteral("XAXX010101000");

EdicionCliente::EdicionCliente(Sesion& sesion)
    : m_sesion(sesion)
{
}

void EdicionCliente::Abre(bool nuevo, int id)
{
    m_nuevo = nuevo;
    m_id = nuevo ? 0 : id;
    // Keys are proposed and advanced only when the registry's 'claves clientes' value is not 'S'.
    m_clavesAdministradas = m_sesion.registro().lee(QStringLiteral("claves clientes")) != QLatin1String("S");
    m_catalogos.Carga(m_sesion);
    if (nuevo) {
        // A new customer starts with the catalog defaults, which are -1 where no row is marked.
        VendedorId = m_catalogos.vendedorPredet();
        PlazoId = m_catalogos.plazoPredet();
        CiudadId = m_catalogos.ciudadPredet();
        // Setting person type 'F' also loads that type's tax regimes.
        setTipoPersona(QStringLiteral("F"));
        if (m_clavesAdministradas)
            proponeClave();
        return;
    }
    // leeDatosFiscales looks up the RFC that leeCliente sets, so this order is required.
    leeCliente();
    leeDatosFiscales();
    // Only a warning: the customer stays open for viewing, and Guarda refuses later.
    if (!PuedeGuardar())
        aviso(QStringLiteral("El cliente está dado de baja, no será posible guardar cambios"));
}

void EdicionCliente::leeCliente()
{
    db::Query q(m_sesion.fbDatabase, m_sesion.fbViewTrans);
    q.setTrimText(true);
    q.prepare(kLeeCliente);
    q.setParam(QStringLiteral("id"), m_id);
    q.execute();
    // A missing customer throws, and the caller receives the exception.
    if (!q.next())
        throw std::runtime_error("El cliente no existe");
    Nombre = q.string("nombre");
    Contacto1 = q.string("contacto1");
    Contacto2 = q.string("contacto2");
    m_conservados.limiteCredito = q.toMoney("limite_credito");
    m_conservados.monedaId = q.toInt("moneda_id");
    PlazoId = idOpcional(q, QStringLiteral("cond_pago_id"));
    VendedorId = idOpcional(q, QStringLiteral("vendedor_id"));
    m_conservados.estatus = q.string("estatus");
    m_conservados.fechaHoraCreacion = q.dateTime("fecha_hora_creacion");
    m_conservados.usuarioCreador = q.string("usuario_aut_creacion");
    Clave = q.string("clave");
    Calle = q.string("nombre_calle");
    NumExterior = q.string("num_exterior");
    NumInterior = q.string("num_interior");
    Colonia = q.string("colonia");
    Referencia = q.string("referencia");
    // When the separate street and colony columns are both empty, the three parts are taken from
    // the composed calle column instead.
    if (Calle.isEmpty() && Colonia.isEmpty()) {
        const PartesCalle partes = SeparaCalle(q.string("calle"));
        Calle = partes.Calle;
        Colonia = partes.Colonia;
        Referencia = partes.Referencia;
    }
    CiudadId = idOpcional(q, QStringLiteral("ciudad_id"));
    CodigoPostal = q.string("codigo_postal");
    Telefono1 = q.string("telefono1");
    Telefono2 = q.string("telefono2");
    Fax = q.string("fax");
    Email = q.string("email");
    RFC = q.string("rfc_curp");
    m_sinRFC = false;
    const QString tipo = q.string("Tipo_Persona");
    // Any stored type other than 'F' or 'M' becomes empty, and the regimes are then loaded as for
    // 'F'.
    setTipoPersona(tipo == QLatin1String("F") || tipo == QLatin1String("M") ? tipo : QString());
    Regimen = q.string("Clave_Regimen_Fiscal");
}

void EdicionCliente::leeDatosFiscales()
{
    db::Query q(m_sesion.fbDatabase, m_sesion.fbViewTrans);
    q.setTrimText(true);
    q.prepare(QStringLiteral("SELECT RFC_LCO_ID, NOMBRE_FISCAL, DOMICILIO_FISCAL, ESTATUS_VERIFICACION\n"
                             "FROM RFCS_LCO\n"
                             "WHERE RFC = :RFC"));
    q.setParam(QStringLiteral("RFC"), RFC);
    q.execute();
    // When no row has this tax id, the fiscal fields and the kept verification data stay
    // unchanged.
    if (!q.next())
        return;
    m_conservados.rfcLcoId = q.toInt(0);
    NombreFiscal = q.string(1);
    DomicilioFiscal = q.string(2);
    const QString estatus = q.string(3);
    // A blank verification status is kept as 'C'.
    m_conservados.estatusVerificacion = EsVacio(estatus) ? QStringLiteral("C") : estatus;
}

void EdicionCliente::proponeClave()
{
    // Starts at the registry series padded to six characters, then steps with SiguienteClave until
    // no claves_clientes row has that key.
    Clave = RellenaClave(m_sesion.registro().lee(QStringLiteral("SerieCliente")), kAnchoClave);
    db::Query q(m_sesion.fbDatabase, m_sesion.fbViewTrans);
    q.prepare(QStringLiteral("select count(*)\nfrom claves_Clientes\nwhere clave_cliente=:c"));
    for (;;) {
        q.setParam(QStringLiteral("c"), Clave);
        q.execute();
        q.next();
        if (q.toInt(0) == 0)
            return;
        Clave = SiguienteClave(Clave, kAnchoClave);
    }
}

void EdicionCliente::setTipoPersona(const QString& tipo)
{
    m_tipoPersona = tipo;
    // An empty type loads the regimes for 'F', but m_tipoPersona stays empty.
    m_catalogos.CargaRegimenes(m_sesion, tipo.isEmpty() ? QStringLiteral("F") : tipo);
}

void EdicionCliente::setSinRFC(bool sinRFC)
{
    m_sinRFC = sinRFC;
    if (sinRFC)
        RFC = kSinRFC;
}

bool EdicionCliente::Guarda(CampoCliente* foco)
{
    *foco = CampoCliente::Ninguno;
    if (!PuedeGuardar()) {
        aviso(QStringLiteral("El cliente está dado de baja, no será posible guardar cambios"));
        return false;
    }
    // Normalised first, so that a tax id with no valid character counts as missing.
    normaliza();
    if (!valida(foco))
        return false;
    try {
        // Only new customers are checked for duplicates, so an edit can keep its own name and key.
        if (m_nuevo && duplicado(foco))
            return false;
        // Confirma is reached only when EscribeCliente returns; an exception skips it.
        Actualizacion guardado(m_sesion);
        const int id = EscribeCliente(m_sesion, *this);
        guardado.Confirma();
        // The returned id is kept, so resultado reports a new customer's id.
        m_id = id;
    } catch (const db::Error& e) {
        Mensaje(TextoErrorGuardado(e, TablaErroresGuardado::Clientes), kErrorDatos, mb::Ok | mb::IconError);
        return false;
    } catch (const std::exception& e) {
        Mensaje(QString::fromUtf8(e.what()), kError, mb::Ok | mb::IconError);
        return false;
    }
    // The customer is saved: a failure of the series is shown but does not undo it.
    const bool eraNuevo = m_nuevo;
    // Cleared so that a later Guarda skips the duplicate check and does not advance the series
    // again.
    m_nuevo = false;
    if (eraNuevo)
        EjecutaConAviso([this] { avanzaSerie(); });
    return true;
}

bool EdicionCliente::valida(CampoCliente* foco) const
{
    const auto rechaza = [foco](const QString& texto, CampoCliente campo) {
        aviso(texto);
        *foco = campo;
        return false;
    };
    if (EsVacio(Nombre))
        return rechaza(QStringLiteral("Debe escribir un nombre para el cliente"), CampoCliente::Nombre);
    if (EsVacio(RFC))
        return rechaza(QStringLiteral("Debe especificar un RFC"), CampoCliente::RFC);
    // Each pick list is required only when the catalog offers choices.
    if (!m_catalogos.vendedores().isEmpty() && VendedorId == -1)
        return rechaza(QStringLiteral("Seleccione un vendedor para el cliente"), CampoCliente::Vendedor);
    if (!m_catalogos.plazos().isEmpty() && PlazoId == -1)
        return rechaza(QStringLiteral("Seleccione un plazo para el cliente"), CampoCliente::Plazo);
    // The city must be in the loaded list, so -1 or an id that is no longer listed fails.
    if (!m_catalogos.ciudades().isEmpty() && !m_catalogos.ciudad(CiudadId))
        return rechaza(QStringLiteral("Seleccione una ciudad para el cliente"), CampoCliente::Ciudad);
    return true;
}

bool EdicionCliente::duplicado(CampoCliente* foco)
{
    db::Query q(m_sesion.fbDatabase, m_sesion.fbViewTrans);
    const QString comillas = QStringLiteral("\"");
    // The key is checked only when keys are administered here and the key is not empty.
    if (m_clavesAdministradas && !Clave.isEmpty()
        && !q.scalar(QStringLiteral("Select Clave_cliente from claves_clientes\nWhere Clave_cliente=:Clave"),
                     {{QStringLiteral("Clave"), Clave}})
                .isNull()) {
        Mensaje(QStringLiteral("Clave del cliente duplicada: ") + comillas + Clave + comillas
                    + QStringLiteral("\nLa clave ya existe asociada a otro cliente."),
                kAvisoSistema, mb::Ok);
        *foco = CampoCliente::Clave;
        return true;
    }
    // Compared exactly as normalised, that is trimmed and upper-cased.
    if (!q.scalar(QStringLiteral("Select Nombre from clientes\nWhere Nombre=:Nombre"), {{QStringLiteral("Nombre"), Nombre}})
             .isNull()) {
        Mensaje(QStringLiteral("Nombre del cliente duplicado: ") + comillas + Nombre + comillas
                    + QStringLiteral("\nEl Nombre ya existe asociado a otro cliente."),
                kAvisoSistema, mb::Ok);
        *foco = CampoCliente::Nombre;
        return true;
    }
    return false;
}

void EdicionCliente::normaliza()
{
    ajusta(Clave, 20);
    ajusta(Nombre, 100);
    ajusta(Contacto1, 50);
    ajusta(Contacto2, 50);
    ajusta(Calle, 50);
    ajusta(NumExterior, 10);
    ajusta(NumInterior, 10);
    ajusta(Colonia, 50);
    ajusta(Referencia, 50);
    ajusta(CodigoPostal, 10);
    ajusta(Telefono1, 35);
    ajusta(Telefono2, 35);
    ajusta(Fax, 35);
    // Email is not upper-cased by ajusta; it is lower-cased on the next line instead.
    ajusta(Email, 200, false);
    Email = Email.toLower();
    // NormalizaRFC runs before the cut to 18 characters.
    RFC = NormalizaRFC(RFC).left(18);
    ajusta(NombreFiscal, 250);
    ajusta(DomicilioFiscal, 10);
}

// The series moves past the key just saved, and never back: a key typed
// below it leaves it where it was.
void EdicionCliente::avanzaSerie()
{
    // A customer saved without a key leaves the series unchanged.
    if (Clave.isEmpty())
        return;
    Registro& registro = m_sesion.registro();
    const QString actual = RellenaClave(registro.lee(QStringLiteral("SerieCliente")), kAnchoClave);
    const QString siguiente = SiguienteClave(Clave, kAnchoClave);
    // Example: with the series at C00005, a next key of C00008 is not behind it, so it is written;
    // a next key of C00004 is behind, so the series stays. A next key with different letters is
    // always written.
    if (!yaAdelante(actual, siguiente))
        registro.escribe(QStringLiteral("SerieCliente"), siguiente);
}

ResultadoCliente EdicionCliente::resultado() const
{
    return {m_id, Clave, Nombre, RFC, VendedorId};
}
