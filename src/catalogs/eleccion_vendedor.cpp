/*
 * Looks a salesperson up by the key that claves_cat_sec holds for table VENDEDORES and keeps the
 * id and name until the key changes.
 */
#include "catalogs/eleccion_vendedor.h"

#include "comun/mensaje.h"
#include "db/query.h"
#include "shell/sesion.h"

EleccionVendedor::EleccionVendedor(Sesion& sesion)
    : m_sesion(sesion)
{
}

void EleccionVendedor::CambiaClave()
{
    ID = 0;
    Nombre.clear();
}

bool EleccionVendedor::ConfirmaClave(const QString& clave)
{
    // The previous result is forgotten first, so a failed lookup leaves ID at 0 and Acepta
    // refuses.
    CambiaClave();
    m_sesion.IniciaTransacciones();
    db::Query q(m_sesion.fbDatabase, m_sesion.fbViewTrans);
    q.setTrimText(true);
    q.prepare(QStringLiteral("select nombre, vendedor_id\n"
                             "from vendedores v\n"
                             "  join claves_cat_sec c on c.nombre_tabla='VENDEDORES' and c.elem_id=v.vendedor_id\n"
                             "where c.clave=:clave"));
    q.setParam(QStringLiteral("clave"), clave);
    q.execute();
    // When several rows match, the first one is used.
    if (!q.next()) {
        Mensaje(QStringLiteral("El vendedor no existe"), kAvisoSistema, mb::Ok | mb::IconInformation);
        return false;
    }
    Nombre = q.string(0);
    ID = q.toInt(1);
    return true;
}

bool EleccionVendedor::Acepta() const
{
    if (ID != 0)
        return true;
    Mensaje(QStringLiteral("Escriba la clave del vendedor"), kAvisoSistema, mb::Ok | mb::IconInformation);
    return false;
}
