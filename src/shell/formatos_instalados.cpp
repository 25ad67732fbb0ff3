/*
 * Installs the report templates bundled as Qt resources into a folder of the configuration
 * database. FormatosInstalados reads each resource together with its display name and the SHA-256
 * digests of the templates it replaces. CarpetaFormas finds the target folder by its three-level
 * path. InstalaFormatos compares each stored template's digest with that list to decide whether to
 * insert, replace or leave it. The caller owns the query's transaction and commits it.
 */
#include "shell/formatos_instalados.h"

#include "db/query.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// Gives lowercase hex (QByteArray::toHex), the form in which the lists of earlier versions are
// written.
QString huella(const QByteArray& plantilla)
{
    return QString::fromLatin1(QCryptographicHash::hash(plantilla, QCryptographicHash::Sha256).toHex());
}

} // namespace

std::vector<FormatoInstalado> FormatosInstalados()
{
    // Registers the resource collection named formatos, so the ':/formatos/...' paths below
    // resolve.
    Q_INIT_RESOURCE(formatos);
    // When a format changes, the hash of the version it replaces joins its
    // list, so that installations that never edited it get the new one.
    const struct {
        const char* nombre;
        const char* archivo;
        QStringList anteriores;
    } formatos[] = {
        {"Orden de venta",
         ":/formatos/orden_venta.json",
         {QStringLiteral("73ba8c58f9ab6a8f1824c9162c78f95882aa73a58d1667953dcbe7e57f171044"),
          QStringLiteral("bcec1aaf67cdb35633ed144ec95b1a1a24c54406e18cf184b0bc5bd20eda0f95")}},
        {"Cotización",
         ":/formatos/cotizacion.json",
         {QStringLiteral("2259010c64871b36c5d7acee6aef2e0b624b7b5e23a41048f895bd5c3af12791"),
          QStringLiteral("039eb54874f0ba02762ca131c61ce58bf1aa9242d384a2ce34e135bbad43ab8d")}},
        {"Ticket 80 mm",
         ":/formatos/ticket_80mm.json",
         {QStringLiteral("0dd4cc9cf66c673244577739eab5a70b6b0a02043e2c9c24240d50a1bae0a2b0")}},
    };
    std::vector<FormatoInstalado> lista;
    for (const auto& f : formatos) {
        QFile archivo(QString::fromLatin1(f.archivo));
        // qFatal ends the program, so a missing resource never reaches the caller as a shorter
        // list.
        if (!archivo.open(QIODevice::ReadOnly))
            qFatal("falta el recurso %s", f.archivo);
        lista.push_back({QString::fromUtf8(f.nombre), archivo.readAll(), f.anteriores});
    }
    return lista;
}

int CarpetaFormas(db::Query& q)
{
    // Matches the folder by name at each of three levels, with the top one directly under the root
    // (parent 0). toInt gives 0 when no row comes back, which callers read as the folder not
    // existing.
    return q
        .scalar(QStringLiteral("select f.folder_id from rb_folder f\n"
                               "join rb_folder o on o.folder_id = f.parent_id\n"
                               "join rb_folder q on q.folder_id = o.parent_id\n"
                               "where f.name = 'Formas' and o.name = 'Órdenes Quilvas' and q.name = 'Quilvas'\n"
                               "  and q.parent_id = 0"))
        .toInt();
}

QStringList InstalaFormatos(db::Query& q, int carpeta)
{
    QStringList escritos;
    for (const FormatoInstalado& f : FormatosInstalados()) {
        QVariantHash params{{QStringLiteral("folder_id"), carpeta}, {QStringLiteral("name"), f.nombre}};
        // The stored template, or a null variant when the folder has no item of that name.
        const QVariant guardada =
            q.scalar(QStringLiteral("select template from rb_item where folder_id = :folder_id and name = :name"), params);
        params.insert(QStringLiteral("template"), f.plantilla);
        // There are three cases. With no row, the template is inserted. A stored template whose
        // digest is in the list of earlier versions is overwritten and its modified stamp set. Any
        // other stored content, such as one an administrator edited, is skipped and not reported.
        if (guardada.isNull())
            q.exec(QStringLiteral("insert into rb_item (folder_id, name, template) values (:folder_id, :name, :template)"),
                   params);
        else if (f.versionesAnteriores.contains(huella(guardada.toByteArray())))
            q.exec(QStringLiteral("update rb_item set template = :template, modified = current_timestamp\n"
                                  "where folder_id = :folder_id and name = :name"),
                   params);
        else
            continue;
        // Only inserted or replaced names reach the result, so an empty list means nothing was
        // written.
        escritos << f.nombre;
    }
    return escritos;
}
