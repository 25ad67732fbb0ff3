/*
 * Writes an edited customer with UPDATE OR INSERT statements on the session's update transaction:
 * the clientes row first, then the main key when wanted, the main address and the RFCS_LCO tax
 * row. For each child row the existing id is looked up first and -1 is passed when none is found.
 * Values the window does not show come from conservados(), except that a new customer gets its id,
 * creation time, creator and status at write time.
 */
#include "catalogs/escritura_cliente.h"

#include "catalogs/calle_compuesta.h"
#include "catalogs/edicion_cliente.h"
#include "db/query.h"
#include "shell/sesion.h"

namespace {

// The same name both finds and writes the main address, so each save reaches the row found by that
// name.
const QString kDireccionPrincipal = QStringLiteral("Dirección principal");

QVariant idOpcional(int id)
{
    // Ids of 0 or less are written as null, e.g. PlazoId -1 gives a null cond_pago_id.
    return id > 0 ? QVariant(id) : QVariant();
}

QVariant textoOpcional(const QString& texto)
{
    // Empty text is written as null, e.g. TipoPersona "" gives a null Tipo_Persona.
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

int primerId(Sesion& sesion, const QString& sql, int id)
{
    db::Query q(sesion.fbDatabase, sesion.fbUpdateTrans);
    const QVariant v = q.scalar(sql, {{QStringLiteral("id"), id}});
    // A null scalar, as when no row matches, gives -1.
    return v.isNull() ? -1 : v.toInt();
}

void escribeClave(Sesion& sesion, const EdicionCliente& e, int id)
{
    // Picks the customer's key with a main role first, then the lowest id, so each save writes
    // that one key row; a new customer has none and gets -1.
    const int claveId = primerId(sesion,
                                 QStringLiteral("select clave_cliente_id\n"
                                                "from claves_clientes k\n"
                                                "  join roles_claves_clientes r on r.rol_clave_cli_id=k.rol_clave_cli_id\n"
                                                "where k.cliente_id=:id\n"
                                                "order by r.es_ppal desc, k.clave_cliente_id"),
                                 id);
    db::Query q(sesion.fbDatabase, sesion.fbUpdateTrans);
    // The key row always takes the first role by es_ppal descending, whatever role it had before.
    const int rol = q.scalar(QStringLiteral("SELECT first 1 rol_clave_cli_id \n"
                                            "FROM roles_claves_clientes \n"
                                            "ORDER BY es_ppal desc"))
                        .toInt();
    q.exec(QStringLiteral("UPDATE or INSERT INTO claves_clientes\n"
                          "(clave_cliente_id, clave_cliente, cliente_id, rol_clave_cli_id)\n"
                          "VALUES (:clave_cliente_id, :clave_cliente, :cliente_id, :rol_clave_cli_id)"),
           {{QStringLiteral("clave_cliente_id"), claveId},
            {QStringLiteral("clave_cliente"), e.Clave},
            {QStringLiteral("cliente_id"), id},
            {QStringLiteral("rol_clave_cli_id"), rol}});
}

void escribeDireccion(Sesion& sesion, const EdicionCliente& e, int id)
{
    db::Query q(sesion.fbDatabase, sesion.fbUpdateTrans);
    const QVariant dir = q.scalar(QStringLiteral("select dir_cli_id\nfrom dirs_clientes\n"
                                                 "where cliente_id=:id and nombre_consig=:consig"),
                                  {{QStringLiteral("id"), id}, {QStringLiteral("consig"), kDireccionPrincipal}});
    // A CiudadId missing from the catalog gives null, and then city, state and country are all
    // written as null.
    const CiudadCliente* ciudad = e.catalogos().ciudad(e.CiudadId);
    const QString& tipo = e.TipoPersona();
    // calle holds the text composed from the parts, which are also stored one by one; the row is
    // always flagged main, for shipping and for invoicing.
    q.exec(QStringLiteral(
               "UPDATE or INSERT INTO dirs_clientes\n"
               "(dir_cli_id, cliente_id, nombre_consig, calle, nombre_calle, num_exterior, num_interior, colonia,\n"
               " referencia, ciudad_id, estado_id, pais_id, codigo_postal, telefono1, telefono2, fax, email,\n"
               " rfc_curp, es_dir_ppal, usar_para_envios, usar_para_facturar, Tipo_Persona, Clave_Regimen_Fiscal)\n"
               "VALUES (:dir_cli_id, :cliente_id, :nombre_consig, :calle, :nombre_calle, :num_exterior,\n"
               " :num_interior, :colonia, :referencia, :ciudad_id, :estado_id, :pais_id, :codigo_postal,\n"
               " :telefono1, :telefono2, :fax, :email, :rfc_curp, 'S', 'S', 'S', :Tipo_Persona,\n"
               " :Clave_Regimen_Fiscal)"),
           {{QStringLiteral("dir_cli_id"), dir.isNull() ? -1 : dir.toInt()},
            {QStringLiteral("cliente_id"), id},
            {QStringLiteral("nombre_consig"), kDireccionPrincipal},
            {QStringLiteral("calle"), ComponeCalle(e.Calle, e.NumExterior, e.NumInterior, e.Colonia, e.Referencia)},
            {QStringLiteral("nombre_calle"), e.Calle},
            {QStringLiteral("num_exterior"), e.NumExterior},
            {QStringLiteral("num_interior"), e.NumInterior},
            {QStringLiteral("colonia"), e.Colonia},
            {QStringLiteral("referencia"), e.Referencia},
            {QStringLiteral("ciudad_id"), ciudad ? QVariant(ciudad->cd_id) : QVariant()},
            {QStringLiteral("estado_id"), ciudad ? QVariant(ciudad->edo_id) : QVariant()},
            {QStringLiteral("pais_id"), ciudad ? QVariant(ciudad->pais_id) : QVariant()},
            {QStringLiteral("codigo_postal"), e.CodigoPostal},
            {QStringLiteral("telefono1"), e.Telefono1},
            {QStringLiteral("telefono2"), e.Telefono2},
            {QStringLiteral("fax"), e.Fax},
            {QStringLiteral("email"), e.Email},
            {QStringLiteral("rfc_curp"), e.RFC},
            {QStringLiteral("Tipo_Persona"), textoOpcional(tipo)},
            {QStringLiteral("Clave_Regimen_Fiscal"), textoOpcional(e.Regimen)}});
}

void escribeDatosFiscales(Sesion& sesion, const EdicionCliente& e)
{
    const ConservadosCliente& c = e.conservados();
    db::Query q(sesion.fbDatabase, sesion.fbUpdateTrans);
    // RFC_LCO_ID is the id read when the customer was opened, or -1 for a new one; the
    // verification status is written back unchanged.
    q.exec(QStringLiteral("UPDATE or INSERT INTO RFCS_LCO\n"
                          "(RFC_LCO_ID,RFC,NOMBRE_FISCAL,DOMICILIO_FISCAL,ESTATUS_VERIFICACION)\n"
                          "VALUES (:RFC_LCO_ID, :RFC, :NOMBRE_FISCAL, :DOMICILIO_FISCAL, :ESTATUS_VERIFICACION)"),
           {{QStringLiteral("RFC_LCO_ID"), c.rfcLcoId},
            {QStringLiteral("RFC"), e.RFC},
            {QStringLiteral("NOMBRE_FISCAL"), e.NombreFiscal},
            {QStringLiteral("DOMICILIO_FISCAL"), e.DomicilioFiscal},
            {QStringLiteral("ESTATUS_VERIFICACION"), c.estatusVerificacion}});
}

} // namespace

int EscribeCliente(Sesion& sesion, const EdicionCliente& e)
{
    const ConservadosCliente& c = e.conservados();
    db::Query q(sesion.fbDatabase, sesion.fbUpdateTrans);
    int id = e.id();
    // An existing customer keeps its id, creation time, creator and status as read.
    QVariant creacion = c.fechaHoraCreacion;
    QVariant creador = textoOpcional(c.usuarioCreador);
    QString estatus = c.estatus;
    if (e.esNuevo()) {
        // One query gives the new id from generator id_catalogos, advanced by 1, with the server's
        // time and user as creation data; status is set to 'A'.
        q.prepare(QStringLiteral("select gen_id(id_catalogos,1), current_timestamp, current_user from rdb$database"));
        q.execute();
        q.next();
        id = q.toInt(0);
        creacion = q.dateTime(1);
        creador = q.string(2).trimmed();
        estatus = QStringLiteral("A");
    }
    // Last-modified user and time always come from the server.
    q.exec(QStringLiteral("UPDATE or INSERT INTO clientes\n"
                          "(cliente_id, nombre, contacto1, contacto2, estatus, limite_credito, moneda_id,\n"
                          " cond_pago_id, vendedor_id, fecha_hora_creacion, usuario_creador, usuario_ult_modif,\n"
                          " fecha_hora_ult_modif)\n"
                          "VALUES (:cliente_id, :nombre, :contacto1, :contacto2, :estatus, :limite_credito,\n"
                          " :moneda_id, :cond_pago_id, :vendedor_id, :fecha_hora_creacion, :usuario_creador,\n"
                          " current_user, current_timestamp)"),
           {{QStringLiteral("cliente_id"), id},
            {QStringLiteral("nombre"), e.Nombre},
            {QStringLiteral("contacto1"), e.Contacto1},
            {QStringLiteral("contacto2"), e.Contacto2},
            {QStringLiteral("estatus"), estatus},
            {QStringLiteral("limite_credito"), QVariant::fromValue(c.limiteCredito)},
            {QStringLiteral("moneda_id"), c.monedaId},
            {QStringLiteral("cond_pago_id"), idOpcional(e.PlazoId)},
            {QStringLiteral("vendedor_id"), idOpcional(e.VendedorId)},
            {QStringLiteral("fecha_hora_creacion"), creacion},
            {QStringLiteral("usuario_creador"), creador}});
    // Without managed keys or with an empty key, existing key rows are left as they are.
    if (e.ClavesAdministradas() && !e.Clave.isEmpty())
        escribeClave(sesion, e, id);
    // These run after the clientes row so they carry the id it was written with.
    escribeDireccion(sesion, e, id);
    escribeDatosFiscales(sesion, e);
    return id;
}
