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
