// Validating and saving the configuration window's state.
#include "admin/banderas_configuracion.h"
#include "comun/correos.h"
#include "admin/edicion_configuracion.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "comun/texto.h"
#include "db/query.h"
#include "shell/actualizacion.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"

namespace {

// The company-wide settings folder. The display flag is written under it, and so is each price
// list's "Precio_" subfolder.
const QString kCarpeta = QStringLiteral("OrdenesPV");

// The id of a lookup value, or 0 when nothing is chosen ("-1", "--1", empty).
int idElegido(const QString& valor)
{
    // Example: "12" gives 12. "-1" gives -1, and "--1" and "" fail to parse and give 0, so each of
    // those three gives 0.
    const int id = valor.toInt();
    return id > 0 ? id : 0;
}

QString sn(bool valor)
{
    // Flags are stored in the settings as "S" or "N".
    return valor ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// Always returns false, so a check can end with return rechaza(...) and leave the focus target
// set.
bool EdicionConfiguracion::rechaza(CampoConfiguracion campo, CampoConfiguracion* foco, const QString& texto) const
{
    *foco = campo;
    Mensaje(texto, kAvisoSistema);
    return false;
}

bool EdicionConfiguracion::Guarda(CampoConfiguracion* foco)
{
    *foco = CampoConfiguracion::Ninguno;
    if (!valida(foco))
        return false;
    // The display port is checked only after every check in valida passes. When the display is
    // off, PtoCom is not written and the stored port stays as it was.
    if (Display) {
        if (PtoCom.isEmpty()) {
            return rechaza(CampoConfiguracion::PtoCom, foco,
                           m_puertos.isEmpty()
                               ? QStringLiteral("Este equipo no tiene puertos serie: quite la opción \"Caja con "
                                                "display\" para guardar.")
                               : QStringLiteral("Debe seleccionar el puerto del display."));
        }
        m_sesion.registro().escribe(QStringLiteral("PtoCom"), PtoCom);
    }
    m_sesion.registro().GuardaSN(kCarpeta, QString(), QString(), QStringLiteral("Display"), Display);
    // Settings, then price captions, then articles. An exception from the article write arrives
    // after the settings and prices are already stored.
    escribeAjustes();
    escribePrecios();
    escribeArticulos();
    // A Google account leaves TipoAutorizacion as it is stored; any other type clears it.
    if (!m_google)
        m_sesion.registro().escribe(QStringLiteral("TipoAutorizacion"), QString());
    return true;
}

bool EdicionConfiguracion::valida(CampoConfiguracion* foco)
{
    using C = CampoConfiguracion;
    if (idElegido(m_caja) == 0)
        return rechaza(C::Caja, foco, QStringLiteral("Debe seleccionar una caja"));
    if (idElegido(m_cajero) == 0)
        return rechaza(C::Cajero, foco, QStringLiteral("Debe seleccionar un cajero"));
    // This write comes after the register and cashier checks but before the rest. If the branch
    // check fails, the four values have already been stored with the branch as 0.
    escribeValoresUsuario();
    if (Precio1 <= 0)
        return rechaza(C::Precio1, foco, QStringLiteral("Debe seleccionar un precio de contado"));
    if (idElegido(m_sucursal) == 0)
        return rechaza(C::Sucursal, foco, QStringLiteral("Debe seleccionar una sucursal"));
    if (Precio2 <= 0)
        return rechaza(C::Precio2, foco, QStringLiteral("Debe seleccionar un precio de crédito"));
    // The document name is required only while quick printing is on.
    if (ImpresionRapida() && EsVacio(NombreReporte))
        return rechaza(C::NombreReporte, foco, QStringLiteral("Debe proporcionar el nombre del documento."));
    if (!cajaConFolio()) {
        *foco = C::Caja;
        // This refusal uses its own caption and an Ok button, so it sets the focus itself instead
        // of calling rechaza.
        Mensaje(QStringLiteral("La caja seleccionada no cuenta con un folio para Ordenes de venta."),
                QStringLiteral("Quilvas"), mb::Ok);
        return false;
    }
    // With no sender address, the password, host and port are not checked at all.
    if (EsVacio(CorreoRem))
        return true;
    QString invalido;
    if (!CorreosValidos(CorreoRem, &invalido))
        return rechaza(C::CorreoRem, foco, MensajeCorreoInvalido(invalido));
    // Uses isEmpty, not EsVacio like the other fields.
    if (Password.isEmpty())
        return rechaza(C::Password, foco, QStringLiteral("Debe proporcionar la contraseña del correo."));
    if (EsVacio(Host))
        return rechaza(C::Host, foco, QStringLiteral("Debe proporcionar un host para el correo."));
    if (EsVacio(Puerto))
        return rechaza(C::Puerto, foco, QStringLiteral("Debe proporcionar un puerto para el correo."));
    return true;
}

bool EdicionConfiguracion::cajaConFolio() const
{
    auto q = m_sesion.creaQuery(true);
    const QVariant consecutivo = q->scalar(QStringLiteral("SELECT Consecutivo\n"
                                                          "FROM Folios_Cajas\n"
                                                          "WHERE caja_id=:ID and Tipo_Docto='O'"),
                                           {{QStringLiteral("ID"), idElegido(m_caja)}});
    // A null or zero Consecutivo for document type 'O' counts as no folio and refuses the save.
    return consecutivo.toInt() != 0;
}

void EdicionConfiguracion::escribeValoresUsuario()
{
    ValoresUsuario v;
    v.caja = idElegido(m_caja);
    v.cajero = idElegido(m_cajero);
    v.sucursal = idElegido(m_sucursal);
    // The warehouse id is passed as stored, not through idElegido.
    v.almacen = m_almcID;
    ::escribeValoresUsuario(m_sesion, m_usuarioId, m_usuario, v);
}

void EdicionConfiguracion::escribeAjustes()
{
    Registro& r = m_sesion.registro();
    r.escribe(QStringLiteral("precio1"), QString::number(Precio1));
    r.escribe(QStringLiteral("precio2"), QString::number(Precio2));
    r.escribe(QStringLiteral("Almacen"), QString::number(m_almcID));
    // Written back unchanged, because the window never edits it.
    r.escribe(QStringLiteral("articulo modificable"), m_articuloModificable);
    r.escribe(QStringLiteral("cliente predet"), QString::number(m_cveCte));
    // Every known flag is written as S or N, including flags that have no check box.
    for (const BanderaConfiguracion& b : BanderasConfiguracion())
        r.escribe(b.clave, sn(Bandera(b.clave)));
    // With quick printing off, the stored report name is not overwritten.
    if (ImpresionRapida())
        r.escribe(QStringLiteral("nombre reporte"), NombreReporte);
    r.escribe(QStringLiteral("CorreoRem"), CorreoRem);
    r.escribe(QStringLiteral("Password"), Password);
    r.escribe(QStringLiteral("Host"), Host);
    r.escribe(QStringLiteral("Puerto"), Puerto);
    r.escribe(QStringLiteral("SerieCliente"), SerieCliente);
}

void EdicionConfiguracion::escribePrecios()
{
    Registro& r = m_sesion.registro();
    for (const PrecioMostrado& p : std::as_const(Precios)) {
        // Example: price id 7 is written under OrdenesPV / "Precio_7".
        const QString carpeta = QStringLiteral("Precio_") + QString::number(p.id);
        const auto escribe = [&](const QString& nombre, QString valor) {
            r.ValorRegistro(kCarpeta, carpeta, QString(), nombre, valor, false);
        };
        escribe(QStringLiteral("nombre_mostrar"), p.mostrarComo);
        escribe(QStringLiteral("incluir"), sn(p.mostrar));
        escribe(QStringLiteral("neto"), sn(p.neto));
        escribe(QStringLiteral("orden"), QString::number(p.orden));
    }
}

void EdicionConfiguracion::escribeArticulos()
{
    // Confirma is reached only when the delete and every insert ran without throwing.
    Actualizacion guardado(m_sesion);
    auto q = m_sesion.creaQuery(false);
    q->setAutoCommit(false);
    // The table is emptied and then refilled from the shown list, so it ends up holding exactly
    // the listed articles.
    q->exec(QStringLiteral("DELETE FROM ZRT_ORDENES_ART  "));
    q->prepare(QStringLiteral("INSERT INTO ZRT_ORDENES_ART  \n"
                              "  (Articulo_id,fecha_hora_creacion,usuario_creador)\n"
                              "VALUES(:Articulo_id,current_date,current_user)"));
    for (int r = 0; r < m_articulos->numeroRegistros(); ++r) {
        // Column 0 of m_articulos is the article ID.
        q->setParam(QStringLiteral("Articulo_id"), m_articulos->valorRegistro(r, 0).toInt());
        q->execute();
    }
    guardado.Confirma();
}
