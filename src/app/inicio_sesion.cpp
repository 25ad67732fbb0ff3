/*
 * Runs the steps after the connection window: PreparaUsuario checks the schema and loads rights,
 * and the other functions read the company name, the user's ids and the pole display port.
 */
#include "app/inicio_sesion.h"

#include "comun/mensaje.h"
#include "db/query.h"
#include "shell/derechos.h"
#include "shell/esquema.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"

namespace {

const QString kTablaRegistro = QStringLiteral("ZRT_REGISTRO");

} // namespace

// Users other than SYSDBA have every right cleared before anything else, so a failed schema check
// leaves them with none, and their rights load only on a current schema. SYSDBA loads rights
// first, then is let in on a current schema or sent to the update window on a missing or old one.
ResultadoAcceso PreparaUsuario(Sesion& sesion, const QString& userid)
{
    sesion.Usuario = userid.toUpper();
    if (!sesion.esSysdba()) {
        sesion.AccesoModulos.fill(0);
        sesion.IniciaTransacciones();
        const EstadoEsquema estado = EstadoBaseDatos(sesion);
        if (estado == EstadoEsquema::ErpNoSoportado) {
            VerificaBaseDatos(sesion, true); // its message, then the end of the program
            sesion.Usuario.clear();
            return ResultadoAcceso::Terminar;
        }
        if (estado != EstadoEsquema::Actual) {
            sesion.Usuario.clear();
            Mensaje(QStringLiteral("Es necesario actualizar la base de datos, para eso necesita entrar al sistema "
                                   "con el usuario SYSDBA"),
                    kAvisoSistema, mb::Ok | mb::IconInformation);
            return ResultadoAcceso::Rechazado;
        }
        CargaPermisos(sesion);
        return ResultadoAcceso::Listo;
    }
    CargaPermisos(sesion);
    const EstadoEsquema estado = EstadoBaseDatos(sesion);
    if (estado == EstadoEsquema::Actual)
        return ResultadoAcceso::Listo;
    VerificaBaseDatos(sesion, false); // tells SYSDBA why
    return estado == EstadoEsquema::ErpNoSoportado ? ResultadoAcceso::Terminar : ResultadoAcceso::ActualizarEsquema;
}

QString LeeNombreEmpresa(Sesion& sesion)
{
    auto q = sesion.creaQuery(true);
    const QString nombre = q->scalar(QStringLiteral("select Valor\n"
                                                    "from registry\n"
                                                    "where padre_id=(select elemento_id from registry where "
                                                    "padre_id=0 and nombre='DatosEmpresa')\n"
                                                    "  and nombre='Nombre'"))
                               .toString()
                               .trimmed();
    // A missing row or a blank value gives the default name.
    return nombre.isEmpty() ? kEmpresaPorOmision : nombre;
}

void LeeDatosUsuario(Sesion& sesion)
{
    if (sesion.esSysdba()) {
        sesion.Usuario_Id = QStringLiteral("0");
    } else {
        // Looked up in the fbConfig database by the upper-cased login name, among users of type U
        // only.
        auto q = sesion.creaQuery(true, &sesion.fbConfig);
        q->exec(QStringLiteral("select usuario_id,acceso_empresas\n"
                               "from usuarios\n"
                               "where nombre=:usr\n"
                               "  and tipo='U'"),
                {{QStringLiteral("usr"), sesion.Usuario}});
        // When no user matches, Usuario_Id is left empty.
        sesion.Usuario_Id = q->next() ? QString::number(q->toInt(0)) : QString();
    }
    // Reg_Id is 0 when the ZRT_REGISTRO table does not exist.
    sesion.Reg_Id = ExisteTabla(sesion, kTablaRegistro) ? registroUsuario(sesion, sesion.Usuario_Id, sesion.Usuario) : 0;
}

QString PuertoDisplay(Sesion& sesion)
{
    // Checked in this order so that no query runs on a closed connection.
    if (!sesion.fbDatabase.isConnected() || !ExisteTabla(sesion, kTablaRegistro))
        return {};
    Registro& r = sesion.registro();
    // Display must read as yes before PtoCom is read at all.
    if (!r.leeSN(QStringLiteral("Display")))
        return {};
    return r.lee(QStringLiteral("PtoCom")).trimmed();
}
