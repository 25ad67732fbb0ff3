/*
 * Implements the "conexion" command: agregaOpciones registers its options, and ejecuta reads the
 * positional arguments (index 1 the order, index 2 the name) to list, add or remove an ERP
 * connection through ConfiguracionErp and EdicionConexionesErp. It returns 0 on success, 2 on bad
 * usage and 1 when the change fails.
 */
#include "admin_conexion.h"

#include "shell/conexiones_erp.h"
#include "shell/edicion_conexiones_erp.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <stdexcept>

namespace {

// A failed load is reported but the listing still goes on; it names the common file when that is
// in use, otherwise the registry along with the missing file. It always returns 0.
int lista(QTextStream& salida, QTextStream& errores)
{
    ConfiguracionErp configuracion;
    if (!configuracion.carga())
        errores << configuracion.error() << Qt::endl;
    salida << (configuracion.usaArchivo() ? ConfiguracionErp::archivoComun()
                                          : QStringLiteral("Registro (no existe %1)").arg(ConfiguracionErp::archivoComun()))
           << Qt::endl;
    for (const ConexionErp& c : configuracion.conexiones())
        salida << "  " << c.nombre << "\t" << c.DB() << Qt::endl;
    salida << "Último usuario: " << configuracion.ultimoUsuario() << ", última conexión: "
           << configuracion.ultimaConexion() << Qt::endl;
    return 0;
}

} // namespace

namespace admin_conexion {

void agregaOpciones(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("directorio"), QStringLiteral("conexion agregar: directorio de datos del ERP."),
                      QStringLiteral("DIRECTORIO")});
    parser.addOption({QStringLiteral("servidor"),
                      QStringLiteral("conexion agregar: nombre del servidor Firebird (sin él, motor local)."),
                      QStringLiteral("SERVIDOR")});
    parser.addOption({QStringLiteral("protocolo"),
                      QStringLiteral("conexion agregar: 1 abre \\\\servidor\\directorio; otro valor, servidor:directorio "
                                     "(2 con servidor, 0 sin él)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("reemplazar"),
                      QStringLiteral("conexion agregar: sustituye una conexión del mismo nombre que lleve a otro lugar, "
                                     "o un archivo de conexiones que no se pueda leer.")});
}

int ejecuta(const QCommandLineParser& parser, QTextStream& salida, QTextStream& errores)
{
    const QStringList args = parser.positionalArguments();
    // QStringList::value gives an empty string past the end, so short argument lists fall through
    // to the usage message. listar takes exactly two positional arguments; agregar and quitar take
    // exactly three, with a name that is not blank.
    const QString orden = args.value(1);
    const QString nombre = args.value(2);
    if (orden == QLatin1String("listar") && args.size() == 2)
        return lista(salida, errores);
    const bool agregar = orden == QLatin1String("agregar");
    if (!(agregar || orden == QLatin1String("quitar")) || args.size() != 3 || nombre.trimmed().isEmpty()) {
        errores << "Use: conexion listar | conexion agregar NOMBRE --directorio DIR [--servidor S] [--protocolo N] | "
                   "conexion quitar NOMBRE"
                << Qt::endl;
        return 2;
    }
    ConexionErp conexion{nombre, parser.value(QStringLiteral("servidor")), parser.value(QStringLiteral("directorio")),
                         0};
    bool protocoloValido = true;
    // Without --protocolo the default is 2 with a server and 0 without one. A value that is not a
    // number makes protocoloValido false, which only agregar rejects.
    conexion.protocolo = parser.isSet(QStringLiteral("protocolo"))
        ? parser.value(QStringLiteral("protocolo")).toInt(&protocoloValido)
        : (conexion.servidor.isEmpty() ? 0 : 2);
    if (agregar && (conexion.directorio.isEmpty() || !protocoloValido)) {
        errores << "conexion agregar necesita --directorio y, si se da, un --protocolo numérico" << Qt::endl;
        return 2;
    }
    try {
        // Errors thrown while opening, adding or saving end with exit code 1 and their message;
        // agrega returns the name that is printed.
        EdicionConexionesErp edicion(parser.isSet(QStringLiteral("reemplazar")));
        if (agregar) {
            const QString listado = edicion.agrega(conexion);
            edicion.guarda();
            salida << "Conexión " << listado << ": " << conexion.DB() << Qt::endl;
            return 0;
        }
        // An unknown name returns 1 without saving anything.
        if (!edicion.quita(nombre)) {
            errores << "No existe la conexión " << nombre << Qt::endl;
            return 1;
        }
        edicion.guarda();
        salida << "Conexión " << nombre << " quitada" << Qt::endl;
        return 0;
    } catch (const std::exception& e) {
        errores << QString::fromStdString(e.what()) << Qt::endl;
        return 1;
    }
}

} // namespace admin_conexion
