/*
 * Reads which cash register, cashier and branch the current user or workstation uses, checks that
 * the ERP has them, and fills a capture context from ERP tables and registry settings. leeIds is
 * the one reader of the three ids and shows its own message when it fails. ValidaConfiguracion
 * only records whether each id has a row. PreparaCaptura adds prices, settings and the warehouse
 * chosen by ConfirmaAlmacen. Ids come from Ordenes.ini when usaOrdenesIni says so; otherwise they
 * come from the user's values, keyed by the user id found in the configuration database.
 */
#include "lists/preparacion_captura.h"

#include "capture/contexto_captura.h"
#include "comun/mensaje.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"

#include <exception>

namespace {

// True when the statement finds at least one row for :id; the row itself is not read.
bool existe(Sesion& sesion, const QString& sql, int id)
{
    auto q = sesion.creaQuery(true);
    q->exec(sql, {{QStringLiteral("id"), id}});
    return q->next();
}

int entero(const QString& texto)
{
    return texto.trimmed().toInt(); // 0 when empty or not a number
}

} // namespace

PreparacionCaptura::PreparacionCaptura(Sesion& sesion)
    : m_sesion(sesion)
{
}

// sysdba is given id "0" without a query. Other users are looked up by name among rows of type U,
// and an empty string comes back when none matches.
QString PreparacionCaptura::usuarioId()
{
    if (m_sesion.esSysdba())
        return QStringLiteral("0");
    // The configuration connection is started before a query is made on fbConfig.
    m_sesion.IniciaConfig();
    auto q = m_sesion.creaQuery(true, &m_sesion.fbConfig);
    q->exec(QStringLiteral("select usuario_id,acceso_empresas\n"
                           "from usuarios\n"
                           "where nombre=:usr\n"
                           "  and tipo='U'"),
            {{QStringLiteral("usr"), m_sesion.Usuario}});
    return q->next() ? q->string(0) : QString();
}

bool PreparacionCaptura::leeIds(int& cajaId, int& cajeroId, int& sucursalId)
{
    try {
        // With Ordenes.ini in use, the user id is left empty and not looked up.
        const ValoresUsuario v = leeValoresUsuario(m_sesion, usaOrdenesIni() ? QString() : usuarioId(), m_sesion.Usuario);
        cajaId = v.caja;
        cajeroId = v.cajero;
        sucursalId = v.sucursal;
        return true;
    } catch (const std::exception& error) {
        m_sesion.DeshaceActualizacion();
        const auto* deBase = dynamic_cast<const db::Error*>(&error);
        Mensaje(QStringLiteral("Error: \r") + (deBase ? deBase->message() : QString::fromUtf8(error.what())), kError,
                mb::Ok | mb::IconError);
        return false;
    }
}

bool PreparacionCaptura::ValidaConfiguracion()
{
    if (!leeIds(cajaid, cajeroid, Sucursalid))
        return false;
    // Each flag is true only when the id has a row in its catalog; an id that matches nothing
    // leaves the flag false without an error.
    caja = existe(m_sesion, QStringLiteral("select caja_id, nombre\nfrom cajas\nwhere caja_id=:id"), cajaid);
    cajero = existe(m_sesion, QStringLiteral("SELECT cajero_id, nombre\nFROM cajeros\nWHERE cajero_id = :id"), cajeroid);
    Sucursal = existe(m_sesion, QStringLiteral("SELECT sucursal_id\nFROM Sucursales\nWHERE sucursal_id = :id"), Sucursalid);
    return true;
}

bool PreparacionCaptura::PreparaCaptura(ContextoCaptura& c, const QString& mensajeSinConfigurar)
{
    int sucursal = 0;
    if (!leeIds(c.CajaID, c.CajeroID, sucursal))
        return false;
    // kSinRegistro on the cash register means the user has nothing configured, and the caller's
    // message is shown instead of an error.
    if (c.CajaID == ValoresUsuario::kSinRegistro) {
        Mensaje(mensajeSinConfigurar, kAvisoSistema, mb::Ok | mb::IconInformation);
        return false;
    }
    m_sesion.IniciaTransacciones();
    auto q = m_sesion.creaQuery(true);
    // The list price is taken from the PRECIOS_EMPRESA row whose name ends in "Precio de lista".
    c.PrecioLista = q->scalar(QStringLiteral("select PRECIO_EMPRESA_ID\n"
                                             "from PRECIOS_EMPRESA\n"
                                             "where Nombre like'%Precio de lista' "))
                        .toInt();
    c.vCajero = q->scalar(QStringLiteral("select nombre\nfrom cajeros c\nwhere cajero_id=:id"),
                          {{QStringLiteral("id"), c.CajeroID}})
                    .toString();
    Registro& r = m_sesion.registro();
    // Registry numbers read as 0 when the key is empty or not numeric.
    c.Precio1 = entero(r.lee(QStringLiteral("precio1")));
    c.Precio2 = entero(r.lee(QStringLiteral("precio2")));
    c.ArtID = entero(r.lee(QStringLiteral("articulo modificable")));
    c.CteID = entero(r.lee(QStringLiteral("cliente predet")));
    c.columnaDescuento = r.leeSN(QStringLiteral("clomuna descuento"));
    c.modificarDescuento = r.leeSN(QStringLiteral("modificar descuento"));
    c.PrecIVA = r.leeSN(QStringLiteral("precio captura con iva"));
    c.RecalcPrecios = r.leeSN(QStringLiteral("recalcular precios plazo"));
    q->exec(QStringLiteral("select almacen_id, nombre\nfrom cajas\nwhere caja_id=:id"), {{QStringLiteral("id"), c.CajaID}});
    // When the cash register row is missing, AlmID and vCaja keep what the context already held.
    if (q->next()) {
        c.AlmID = q->toInt(0);
        c.vCaja = q->string(1);
    }
    // The cash register query is closed before the same query object runs the warehouse name
    // lookup.
    q->close();
    const int almacen = ConfirmaAlmacen(c.AlmID);
    c.vAlmacen = q->scalar(QStringLiteral("select nombre\nfrom almacenes\nwhere almacen_id=:id"),
                           {{QStringLiteral("id"), c.AlmID}})
                     .toString();
    c.IDAlmacen = almacen;
    return true;
}

int PreparacionCaptura::ConfirmaAlmacen(int almacenCaja)
{
    int almacen = 0;
    // Ordenes.ini decides when it is in use. Otherwise the registry entry AlmacenUsuario under the
    // user's Reg_Id decides, and it is read only when Reg_Id is positive.
    if (usaOrdenesIni())
        almacen = leeValoresUsuario(m_sesion, QString(), m_sesion.Usuario).almacen;
    else if (m_sesion.Reg_Id > 0)
        almacen = entero(m_sesion.registro().LeerRegistro(QStringLiteral("AlmacenUsuario"), m_sesion.Reg_Id));
    // 0 means no warehouse is set: a user with AlmacenUsuario 0 and a cash register in warehouse 3
    // gets 3.
    return almacen != 0 ? almacen : almacenCaja;
}
