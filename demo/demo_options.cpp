/*
 * Turns the command-line arguments into DemoOptions and supplies the help text. A single pass over
 * the list dispatches each "--" option, takes values and bounded counts through two helpers, and
 * accepts exactly one positional argument, the folder. After the pass it checks the folder and the
 * company name, makes the folder absolute and clean, and fills in a password when none was given.
 */
#include "demo_options.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The value is the next argument, so "--empresa --listo" reports a missing value instead of taking
// "--listo" as the name.
bool takeValue(const QStringList& args, int& i, QString* value, QString* error)
{
    if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
        *error = QStringLiteral("Falta el valor de %1").arg(args[i]);
        return false;
    }
    *value = args[++i];
    return true;
}

bool takeCount(const QStringList& args, int& i, int minimum, int* count, QString* error)
{
    QString text;
    if (!takeValue(args, i, &text, error))
        return false;
    bool ok = false;
    // Text that is not a whole number, such as "2k" or an empty string, fails here.
    const int n = text.toInt(&ok);
    // Counts must fall between the option's minimum and 10000000: "--clientes 5" fails because the
    // minimum for customers is 10.
    if (!ok || n < minimum || n > 10000000) {
        *error = QStringLiteral("%1 necesita un número entero de %2 a 10000000: %3").arg(args[i - 1]).arg(minimum).arg(text);
        return false;
    }
    *count = n;
    return true;
}

} // namespace

bool DemoOptions::parse(const QStringList& args, DemoOptions* o, QString* error)
{
    // A repeated option overwrites the earlier value: "--empresa A --empresa B" keeps B.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if (a == QLatin1String("--empresa"))
            ok = takeValue(args, i, &o->company, error);
        else if (a == QLatin1String("--articulos"))
            ok = takeCount(args, i, 20, &o->articles, error);
        else if (a == QLatin1String("--clientes"))
            ok = takeCount(args, i, 10, &o->customers, error);
        else if (a == QLatin1String("--ordenes"))
            ok = takeCount(args, i, 0, &o->orders, error);
        else if (a == QLatin1String("--reemplazar"))
            o->replace = true;
        else if (a == QLatin1String("--reemplazar-conexion"))
            o->replaceConnection = true;
        else if (a == QLatin1String("--restablecer-claves"))
            o->resetPasswords = true;
        else if (a == QLatin1String("--sucursales"))
            o->branchCompanion = true;
        else if (a == QLatin1String("--listo"))
            o->ready = true;
        else if (a == QLatin1String("--servidor"))
            ok = takeValue(args, i, &o->server, error);
        else if (a == QLatin1String("--usuario"))
            ok = takeValue(args, i, &o->user, error);
        else if (a == QLatin1String("--clave"))
            ok = takeValue(args, i, &o->password, error);
        else if (a == QLatin1String("--clave-demo"))
            ok = takeValue(args, i, &o->demoPassword, error);
        else if (a.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("Opción desconocida: %1").arg(a);
            return false;
        } else if (o->folder.isEmpty())
            o->folder = a;
        else {
            *error = QStringLiteral("Sobra el argumento: %1").arg(a);
            return false;
        }
        if (!ok)
            return false;
    }
    if (o->folder.isEmpty()) {
        *error = QStringLiteral("Falta la carpeta donde crear el ERP de demostración");
        return false;
    }
    // Letters, digits and "_" only, 1 to 30 of them; the name becomes the "<company>.fdb" file
    // name. The default "DEMO" is checked as well.
    static const QRegularExpression companyName(QStringLiteral("^[A-Za-z0-9_]{1,30}$"));
    if (!companyName.match(o->company).hasMatch()) {
        *error = QStringLiteral("El nombre de la empresa admite de 1 a 30 letras sin acentos, dígitos o \"_\": %1")
                     .arg(o->company);
        return false;
    }
    // "demo" run from "/home/u" becomes "/home/u/demo". cleanPath also drops ".", ".." and any
    // trailing slash, which the path builders rely on.
    o->folder = QDir::cleanPath(QFileInfo(o->folder).absoluteFilePath());
    // On a server the password may still be empty after this, and the caller then asks for it.
    if (!o->server.isEmpty() && o->password.isEmpty())
        o->password = qEnvironmentVariable("ISC_PASSWORD");
    // This applies only without a server, so it never replaces a server password that is still
    // empty.
    if (o->server.isEmpty() && o->password.isEmpty())
        o->password = QStringLiteral("masterkey"); // the embedded engine does not check it
    return true;
}

QString DemoOptions::usage()
{
    // The defaults named in this text (DEMO, 2000, 800, 200) must be kept in step with the
    // initializers in DemoOptions.
    return QStringLiteral(
        "Uso: quilvas-demo CARPETA [--empresa NOMBRE] [--articulos N] [--clientes N] [--ordenes N]\n"
        "                   [--reemplazar] [--reemplazar-conexion] [--sucursales] [--listo]\n"
        "                   [--servidor HOST [--usuario U] [--clave-demo C] [--restablecer-claves]]\n"
        "\n"
        "Crea en CARPETA un ERP de demostración: System/Config.fdb, System/Metadatos.fdb y NOMBRE.fdb\n"
        "(NOMBRE: DEMO), y registra la conexión (nombre: la última carpeta de CARPETA).\n"
        "  --articulos, --clientes, --ordenes  tamaño de los datos (2000, 800 y 200)\n"
        "  --reemplazar   sustituye las bases de datos que ya existan en la carpeta\n"
        "  --reemplazar-conexion  sustituye una conexión del mismo nombre que lleve a otra carpeta, o\n"
        "                 un archivo ProgramData.xml que no se pueda leer (si no, no se toca)\n"
        "  --sucursales   agrega las tablas del sincronizador de sucursales (ZRT_SYNC_SUCURSALES,\n"
        "                 ZRT_EXISTENCIAS, ZRT_ZONAS) con las existencias de cada sucursal\n"
        "  --listo        deja el ERP listo para capturar: instala las tablas del sistema, guarda una\n"
        "                 configuración (precios, cliente predeterminado, prefijo de clientes) y da a\n"
        "                 SYSDBA, CAJERO1 y VENDEDOR1 su caja, cajero, sucursal y almacén, y a CAJERO1 y\n"
        "                 VENDEDOR1 sus permisos, y guarda unos cientos de órdenes de venta (algunas ya\n"
        "                 surtidas, una cancelada). Sin ella, el primer ingreso de SYSDBA instala las\n"
        "                 tablas.\n"
        "  --servidor     crea las bases en un servidor Firebird (HOST:CARPETA) y los usuarios de\n"
        "                 demostración que no existan en él. --usuario: administrador del servidor\n"
        "                 (SYSDBA); su contraseña se toma de ISC_PASSWORD o se pregunta (--clave C\n"
        "                 también sirve, pero queda a la vista de los demás usuarios del equipo)\n"
        "  --clave-demo   contraseña de todos los usuarios de demostración (por omisión, cada uno\n"
        "                 tiene la suya: CAJERO1 cajero1, VENDEDOR1 vendedor1, CONTADOR1 contador1)\n"
        "  --restablecer-claves  también cambia la contraseña de los usuarios de demostración que\n"
        "                 ya existan en el servidor (si no, se dejan como están)\n");
}
