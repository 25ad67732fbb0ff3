// quilvas-admin: installs or checks the system's schema in a company
// database from the command line, opening the databases as the login does,
// takes report formats out and puts them back, and edits the ERP connections.
#include "admin_conexion.h"
#include "admin_formato.h"
#include "comun/clave_consola.h"
#include "comun/mensaje.h"
#include "comun/senales_consola.h"
#include "db/attachment.h"
#include "db/error.h"
#include "shell/conexion_login.h"
#include "shell/esquema.h"
#include "shell/instalacion.h"
#include "shell/sesion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {

// Function-local statics are built on first use and shared by every caller, so each standard
// stream has a single buffered writer.
QTextStream& salida()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& errores()
{
    static QTextStream s(stderr);
    return s;
}

// Messages go to the terminal; questions get their default answer.
class MensajesConsola : public MensajePresenter {
public:
    // Each message goes to stderr with its title, and is answered without input. The answer is
    // IdNo when the caller made the second button the default and IdOk otherwise, so a question
    // defaulting to "no" is declined.
    int mostrar(const QString& texto, const QString& titulo, unsigned opciones) override
    {
        errores() << titulo << ": " << texto << Qt::endl;
        return (opciones & mb::DefButton2) ? mb::IdNo : mb::IdOk;
    }
};

// The text for a schema state. verificar-bd always prints it; actualizar-bd prints it only for the
// states it refuses. The Incompleto text ends in a colon because the list of missing objects
// follows it.
QString explicacion(EstadoEsquema estado, const QString& versionErp)
{
    switch (estado) {
    case EstadoEsquema::Actual:
        return QStringLiteral("La base de datos está actualizada (versión %1).").arg(kVersionEsquema);
    case EstadoEsquema::ErpNoSoportado:
        return QStringLiteral("Ordenes Quilvas 2025 no es compatible con la versión de Microsip ") + versionErp;
    case EstadoEsquema::SinEsquema:
        return QStringLiteral("Es necesario actualizar la base de datos para continuar (no tiene las tablas del sistema).");
    case EstadoEsquema::Anterior:
        return QStringLiteral("Es necesario actualizar la base de datos para continuar (versión anterior a %1).")
            .arg(kVersionEsquema);
    case EstadoEsquema::Incompleto:
        return QStringLiteral("Es necesario actualizar la base de datos para continuar (le faltan objetos del sistema):");
    case EstadoEsquema::Posterior:
        return QStringLiteral("La base de datos no es compatible, debe actualizar el sistema");
    }
    return {};
}

// Parses and checks the command line, logs in as the interactive login does and runs the command.
// Exit codes are 0 for done, 1 for refused or failed, and 2 for wrong or missing arguments.
int ejecuta(const QCoreApplication& app)
{
    MensajesConsola consola;
    instalaPresentadorMensajes(&consola);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Instala o verifica las tablas del sistema en la base de datos de una "
                                                    "empresa, saca y vuelve a guardar formas de impresión, o edita las conexiones del ERP."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("orden"),
                                 QStringLiteral("actualizar-bd, verificar-bd, formato listar | exportar NOMBRE ARCHIVO | "
                                                "importar ARCHIVO [NOMBRE] | probar NOMBRE ARCHIVO.pdf (--orden ID | "
                                                "--cotizacion FOLIO), o conexion listar | agregar NOMBRE | quitar NOMBRE"));
    parser.addOption({QStringLiteral("datos"), QStringLiteral("Directorio de datos, o servidor:directorio."), QStringLiteral("PREFIJO")});
    parser.addOption({QStringLiteral("empresa"), QStringLiteral("Nombre corto de la empresa."), QStringLiteral("NOMBRE")});
    parser.addOption({QStringLiteral("usuario"), QStringLiteral("Usuario del ERP."), QStringLiteral("USUARIO")});
    parser.addOption({QStringLiteral("clave"),
                      QStringLiteral("Contraseña; mejor en la variable QUILVAS_CLAVE, o se pregunta sin mostrarla."),
                      QStringLiteral("CLAVE")});
    admin_conexion::agregaOpciones(parser);
    admin_formato::agregaOpciones(parser);
    // QCommandLineParser::process handles --help and unknown options by printing and ending the
    // program.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    const QString orden = args.value(0);
    // conexion is handled before any login, so it needs no --datos, --empresa or --usuario.
    if (orden == QLatin1String("conexion"))
        return admin_conexion::ejecuta(parser, salida(), errores());
    const bool formato = orden == QLatin1String("formato");
    // formato arguments are checked here, before any database work, because admin_formato::ejecuta
    // indexes them unchecked.
    if (formato && !admin_formato::argumentosValidos(parser)) {
        errores() << admin_formato::kUso << Qt::endl;
        return 2;
    }
    // Apart from formato, the only valid commands are actualizar-bd and verificar-bd, each with no
    // further positional argument.
    if (!formato
        && (args.size() != 1 || (orden != QLatin1String("actualizar-bd") && orden != QLatin1String("verificar-bd")))) {
        errores() << "Indique una orden: actualizar-bd, verificar-bd, formato o conexion" << Qt::endl;
        return 2;
    }
    QString datos = parser.value(QStringLiteral("datos"));
    const QString empresa = parser.value(QStringLiteral("empresa"));
    const QString usuario = parser.value(QStringLiteral("usuario"));
    if (datos.isEmpty() || empresa.isEmpty() || usuario.isEmpty()) {
        errores() << "Faltan datos: --datos, --empresa y --usuario son obligatorios" << Qt::endl;
        return 2;
    }
    // An explicit --clave wins, then QUILVAS_CLAVE. The console prompt appears only when the
    // result is empty and the variable does not exist, so setting QUILVAS_CLAVE to an empty value
    // passes an empty password without asking.
    QString clave = parser.isSet(QStringLiteral("clave")) ? parser.value(QStringLiteral("clave"))
                                                          : qEnvironmentVariable("QUILVAS_CLAVE");
    if (clave.isEmpty() && !qEnvironmentVariableIsSet("QUILVAS_CLAVE"))
        clave = LeeClaveConsola(QStringLiteral("Contraseña de %1: ").arg(usuario));
    // The prefix is a folder: the database names follow it directly.
    if (!datos.endsWith(QLatin1Char('/')) && !datos.endsWith(QLatin1Char('\\')))
        datos += datos.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');

    // Stays 1 unless a path below sets it.
    int codigo = 1;
    {
        Sesion sesion;
        bool empresaEncontrada = false;
        // The callback chooses the company: the requested name if the offered list contains it,
        // otherwise an empty string.
        ConexionLogin login(sesion, [&](const QStringList& empresas, const QString&) {
            empresaEncontrada = empresas.contains(empresa);
            return empresaEncontrada ? empresa : QString();
        });
        // Of the two messages, one covers a user with no companies on a working connection, the
        // other a company missing from a non-empty list. When neither applies, nothing more is
        // printed here and the exit code is 1.
        if (!login.conectaConfiguracion(usuario, clave, datos)) {
            if (sesion.fbConfig.isConnected() && login.empresas().isEmpty())
                errores() << "El usuario " << usuario << " no tiene acceso a ninguna empresa de esta conexión" << Qt::endl;
            if (!login.empresas().isEmpty() && !login.empresas().contains(empresa))
                errores() << "La empresa " << empresa << " no existe o el usuario no tiene acceso a ella. Empresas: "
                          << login.empresas().join(QStringLiteral(", ")) << Qt::endl;
            return 1;
        }
        // Checked again after a successful connection, since the company finally chosen must be
        // the one requested.
        if (login.empresa() != empresa) {
            errores() << "La empresa " << empresa << " no existe o el usuario no tiene acceso a ella." << Qt::endl;
            return 1;
        }
        if (!login.conectaMetadatos(usuario, clave, datos))
            return 1;
        sesion.Usuario = login.userid().toUpper();
        // formato takes over from here and handles its own database errors and exit code.
        if (formato)
            return admin_formato::ejecuta(sesion, parser, salida(), errores());
        try {
            QString versionErp;
            // EstadoBaseDatos also fills versionErp, which only the ErpNoSoportado text uses.
            const EstadoEsquema estado = EstadoBaseDatos(sesion, &versionErp);
            if (orden == QLatin1String("verificar-bd")) {
                salida() << explicacion(estado, versionErp) << Qt::endl;
                if (estado == EstadoEsquema::Incompleto)
                    salida() << "   " << FaltantesEsquema(sesion).join(QStringLiteral("\n   ")) << Qt::endl;
                // verificar-bd exits with 0 only when the schema is current, so scripts can test
                // the exit code.
                codigo = estado == EstadoEsquema::Actual ? 0 : 1;
            } else if (!sesion.esSysdba()) {
                errores() << "Solo el usuario SYSDBA puede actualizar la base de datos" << Qt::endl;
            } else if (estado == EstadoEsquema::ErpNoSoportado || estado == EstadoEsquema::Posterior) {
                errores() << explicacion(estado, versionErp) << Qt::endl;
            } else {
                // Every other state, Actual included, runs the installer, with each progress line
                // printed as it arrives; only Completa gives 0.
                const auto resultado = InstalacionEsquema::ejecuta(sesion, [](const QString& linea) {
                    salida() << linea << Qt::endl;
                });
                codigo = resultado == InstalacionEsquema::Resultado::Completa ? 0 : 1;
            }
        } catch (const db::Error& e) {
            errores() << "Error " << e.code() << "\n" << e.message() << Qt::endl;
            codigo = 1;
        }
    }
    return codigo;
}

// The command is "formato probar", wherever the options stand.
bool dibujaPaginas(int argc, char* argv[])
{
    // Stops at argc - 1 so argv[i + 1] always exists. The first "formato" decides: "--datos x
    // formato probar" is true and "formato listar" is false.
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "formato") == 0)
            return qstrcmp(argv[i + 1], "probar") == 0;
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // The Ctrl+C handling is set up before any application object exists.
    TerminaConCtrlC();
    // "formato probar" lays pages out with fonts, which need a GUI
    // application, on no screen (no window is shown); the other commands
    // do without one and its warnings.
    std::unique_ptr<QCoreApplication> app;
    if (dibujaPaginas(argc, argv)) {
        // A platform the user already chose in QT_QPA_PLATFORM is kept.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("quilvas-admin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILVAS_VERSION));
    const int codigo = ejecuta(*app);
    // Runs after ejecuta has ended its session and while the application object is still alive.
    db::shutdown();
    return codigo;
}
