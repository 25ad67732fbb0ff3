#include "shell/formatos_instalados.h"

#include "db/query.h"

#include <QFile>

std::vector<FormatoInstalado> FormatosInstalados()
{
    Q_INIT_RESOURCE(formatos);
    const struct {
        const char* nombre;
        const char* archivo;
    } formatos[] = {
        {"Orden de venta", ":/formatos/orden_venta.json"},
        {"Cotización", ":/formatos/cotizacion.json"},
        {"Ticket 80 mm", ":/formatos/ticket_80mm.json"},
    };
    std::vector<FormatoInstalado> lista;
    for (const auto& f : formatos) {
        QFile archivo(QString::fromLatin1(f.archivo));
        if (!archivo.open(QIODevice::ReadOnly))
            qFatal("falta el recurso %s", f.archivo);
        lista.push_back({QString::fromUtf8(f.nombre), archivo.readAll()});
    }
    return lista;
}

int CarpetaFormas(db::Query& q)
{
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
    QStringList agregados;
    for (const FormatoInstalado& f : FormatosInstalados()) {
        const QVariantHash params{{QStringLiteral("folder_id"), carpeta}, {QStringLiteral("name"), f.nombre}};
        if (!q.scalar(QStringLiteral("select item_id from rb_item where folder_id = :folder_id and name = :name"), params)
                 .isNull())
            continue;
        QVariantHash nuevo = params;
        nuevo.insert(QStringLiteral("template"), f.plantilla);
        q.exec(QStringLiteral("insert into rb_item (folder_id, name, template) values (:folder_id, :name, :template)"),
               nuevo);
        agregados << f.nombre;
    }
    return agregados;
}
