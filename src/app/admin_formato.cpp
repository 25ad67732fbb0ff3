/*
 * Implements the "formato" command on table rb_item, whose rows are keyed by folder and name and
 * hold a template. ejecuta calls sesion.IniciaConfig, finds the forms folder with CarpetaFormas
 * and hands off to lista, exporta, importa or prueba. It then calls ConfirmaConfig when that step
 * returned 0, and DeshaceConfig when it returned anything else or threw db::Error. importa parses
 * the file before writing, so a template that PlantillaReporte rejects never reaches the table.
 * prueba renders a stored template against the order or quote that documento resolves. ejecuta
 * indexes a[1] to a[3] unchecked, so argumentosValidos must have accepted the arguments first.
 */
#include "admin_formato.h"

#include "comun/texto.h"
#include "db/error.h"
#include "db/query.h"
#include "printing/error_reporte.h"
#include "printing/pdf_documento.h"
#include "printing/plantilla_reporte.h"
#include "shell/formatos_instalados.h"
#include "shell/sesion.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <optional>

namespace {

// The lookup shared by exporta, importa and prueba; a null result means the folder has no form of
// that name.
const QString kPlantilla = QStringLiteral("select template from rb_item where folder_id = :folder_id and name = :name");

// Prints every form name in the folder, sorted, one per line; an empty folder prints nothing and
// still returns 0.
int lista(db::Query& q, int carpeta, QTextStream& salida)
{
    q.prepare(QStringLiteral("select name from rb_item where folder_id = :folder_id order by name"));
    q.setParam(QStringLiteral("folder_id"), carpeta);
    q.execute();
    while (q.next())
        salida << q.string(0) << Qt::endl;
    q.close();
    return 0;
}

// Writes the stored template bytes to archivo unchanged. QSaveFile replaces the target only on
// commit, so a failed open, write or commit leaves any earlier file as it was.
int exporta(db::Query& q, int carpeta, const QString& nombre, const QString& archivo, QTextStream& errores)
{
    const QVariant plantilla =
        q.scalar(kPlantilla, {{QStringLiteral("folder_id"), carpeta}, {QStringLiteral("name"), nombre}});
    if (plantilla.isNull()) {
        errores << "No existe la forma \"" << nombre << "\" en Formas" << Qt::endl;
        return 1;
    }
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(plantilla.toByteArray()) < 0 || !f.commit()) {
        errores << "No se pudo escribir " << archivo << ": " << f.errorString() << Qt::endl;
        return 1;
    }
    return 0;
}

int importa(db::Query& q, int carpeta, const QString& archivo, const QString& nombre, QTextStream& salida,
            QTextStream& errores)
{
    // The file is opened before the name is checked, so an unreadable file is reported even when
    // the name is blank.
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        errores << "No se pudo leer " << archivo << ": " << f.errorString() << Qt::endl;
        return 1;
    }
    if (nombre.trimmed().isEmpty()) {
        errores << "Indique el nombre de la forma" << Qt::endl;
        return 1;
    }
    const QByteArray plantilla = f.readAll();
    try {
        // The parsed result is discarded; the call only validates, and a template that throws
        // ErrorReporte stops the import before anything is stored.
        PlantillaReporte::lee(nombre, plantilla);
    } catch (const ErrorReporte& e) {
        errores << e.texto() << Qt::endl << "No se guardó la forma." << Qt::endl;
        return 1;
    }
    const QVariantHash params{{QStringLiteral("folder_id"), carpeta}, {QStringLiteral("name"), nombre},
                              {QStringLiteral("template"), plantilla}};
    // Chooses update or insert: an existing name gets its template replaced and its modified
    // timestamp refreshed, a new name gets a new row.
    const bool existe = !q.scalar(kPlantilla, {{QStringLiteral("folder_id"), carpeta}, {QStringLiteral("name"), nombre}})
                             .isNull();
    q.exec(existe ? QStringLiteral("update rb_item set template = :template, modified = current_timestamp\n"
                                   "where folder_id = :folder_id and name = :name")
                  : QStringLiteral("insert into rb_item (folder_id, name, template) values (:folder_id, :name, :template)"),
           params);
    salida << (existe ? "Forma reemplazada: " : "Forma agregada: ") << nombre << Qt::endl;
    return 0;
}

// The stored order (by id) or quote (by folio) the options name, handed over
// as capture hands it: the folio shown, an order's without its zeros.
std::optional<DocumentoImpreso> documento(Sesion& sesion, const QCommandLineParser& parser, QTextStream& errores)
{
    auto q = sesion.creaQuery(true);
    if (parser.isSet(QStringLiteral("orden"))) {
        // argumentosValidos has already checked that the value is a whole number above zero.
        const int id = parser.value(QStringLiteral("orden")).toInt();
        const QVariant folio = q->scalar(QStringLiteral("select folio from doctos_pv where docto_pv_id = :id"),
                                         {{QStringLiteral("id"), id}});
        if (folio.isNull()) {
            errores << "No existe la orden de venta con id " << id << Qt::endl;
            return std::nullopt;
        }
        // An order carries its id for lookup and its stored folio passed through QuitaCeros as the
        // text shown.
        return DocumentoImpreso{DocumentoImpreso::Tipo::Orden, id, QuitaCeros(folio.toString())};
    }
    const int folio = parser.value(QStringLiteral("cotizacion")).toInt();
    // Only existence is checked. A quote is identified by its folio, and its shown text is the
    // plain decimal form, e.g. 42 gives "42".
    if (q->scalar(QStringLiteral("select folio from zrt_ov_cotiza where folio = :folio"), {{QStringLiteral("folio"), folio}})
            .isNull()) {
        errores << "No existe la cotización " << folio << Qt::endl;
        return std::nullopt;
    }
    return DocumentoImpreso{DocumentoImpreso::Tipo::Cotizacion, folio, QString::number(folio)};
}

int prueba(Sesion& sesion, int carpeta, const QString& nombre, const QString& archivo, const QCommandLineParser& parser,
           QTextStream& salida, QTextStream& errores)
{
    // The template is read through the configuration query, while documento runs its lookups on a
    // query from creaQuery.
    const QVariant plantilla =
        sesion.qConfig().scalar(kPlantilla, {{QStringLiteral("folder_id"), carpeta}, {QStringLiteral("name"), nombre}});
    if (plantilla.isNull()) {
        errores << "No existe la forma \"" << nombre << "\" en Formas" << Qt::endl;
        return 1;
    }
    const std::optional<DocumentoImpreso> impreso = documento(sesion, parser, errores);
    if (!impreso)
        return 1;
    try {
        // Renders the template with the chosen document and saves the PDF to archivo; rendering
        // problems arrive as ErrorReporte and end with code 1.
        GuardaPdfDocumento(sesion, nombre, plantilla.toByteArray(), *impreso, archivo);
    } catch (const ErrorReporte& e) {
        errores << e.texto() << Qt::endl;
        return 1;
    }
    salida << "Se guardó " << archivo << Qt::endl;
    return 0;
}

// A whole number above zero.
bool numeroDeDocumento(const QString& texto)
{
    // toInt gives 0 when the text is not a number, so "12" passes while "0", "-3" and "12a" fail.
    bool ok = false;
    return texto.toInt(&ok) > 0 && ok;
}

} // namespace

namespace admin_formato {

// Printed by the program's main when argumentosValidos refuses the arguments, which then exits
// with 2.
const char* const kUso = "Use: formato listar | formato exportar NOMBRE ARCHIVO | formato importar ARCHIVO [NOMBRE] | "
                         "formato probar NOMBRE ARCHIVO.pdf (--orden ID | --cotizacion FOLIO)";

void agregaOpciones(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("orden"), QStringLiteral("formato probar: la orden de venta, por su id."),
                      QStringLiteral("ID")});
    parser.addOption({QStringLiteral("cotizacion"), QStringLiteral("formato probar: la cotización, por su folio."),
                      QStringLiteral("FOLIO")});
}

// a[0] is "formato" and a[1] the subcommand. probar needs exactly four arguments, a non-blank form
// name and exactly one of --orden or --cotizacion (esOrden != esCotizacion), with a positive
// number. importar accepts three arguments, or four with a non-blank name.
bool argumentosValidos(const QCommandLineParser& parser)
{
    const QStringList a = parser.positionalArguments();
    const QString orden = a.value(1);
    if (orden == QLatin1String("probar")) {
        const bool esOrden = parser.isSet(QStringLiteral("orden"));
        const bool esCotizacion = parser.isSet(QStringLiteral("cotizacion"));
        return a.size() == 4 && !a[2].trimmed().isEmpty() && esOrden != esCotizacion
            && numeroDeDocumento(parser.value(esOrden ? QStringLiteral("orden") : QStringLiteral("cotizacion")));
    }
    if (orden == QLatin1String("listar"))
        return a.size() == 2;
    if (orden == QLatin1String("exportar"))
        return a.size() == 4 && !a[2].trimmed().isEmpty();
    if (orden == QLatin1String("importar"))
        return (a.size() == 3 || (a.size() == 4 && !a[3].trimmed().isEmpty()));
    return false;
}

int ejecuta(Sesion& sesion, const QCommandLineParser& parser, QTextStream& salida, QTextStream& errores)
{
    const QStringList a = parser.positionalArguments();
    try {
        // Every path after this call ends in ConfirmaConfig or DeshaceConfig, including the
        // db::Error path.
        sesion.IniciaConfig();
        // A result of 0 means the folder is missing; codigo then stays 1 and the work is undone.
        const int carpeta = CarpetaFormas(sesion.qConfig());
        int codigo = 1;
        const QString orden = a[1];
        // The final branch is importar. Its default name comes from completeBaseName, which drops
        // only the last suffix: "Formato.v2.json" becomes "Formato.v2".
        if (carpeta == 0)
            errores << "No existe la carpeta de formas; instale el sistema con actualizar-bd" << Qt::endl;
        else if (orden == QLatin1String("listar"))
            codigo = lista(sesion.qConfig(), carpeta, salida);
        else if (orden == QLatin1String("exportar"))
            codigo = exporta(sesion.qConfig(), carpeta, a[2], a[3], errores);
        else if (orden == QLatin1String("probar"))
            codigo = prueba(sesion, carpeta, a[2], a[3], parser, salida, errores);
        else // without a name the file's gives it: "Orden de venta.json" is "Orden de venta"
            codigo = importa(sesion.qConfig(), carpeta, a[2], a.size() == 4 ? a[3] : QFileInfo(a[2]).completeBaseName(), salida,
                             errores);
        // Any nonzero code undoes the session's configuration work, so a refused import leaves
        // rb_item as it was.
        if (codigo == 0)
            sesion.ConfirmaConfig();
        else
            sesion.DeshaceConfig();
        return codigo;
    } catch (const db::Error& e) {
        // A database error in any step rolls back first, then reports the engine's code and
        // message.
        sesion.DeshaceConfig();
        errores << "Error " << e.code() << "\n" << e.message() << Qt::endl;
        return 1;
    }
}

} // namespace admin_formato
