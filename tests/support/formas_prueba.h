#pragma once

// Report formats of a test in the configuration database.
#include "db/query.h"
#include "db/transaction.h"
#include "shell/sesion.h"

#include <QByteArray>
#include <QString>

namespace formasprueba {

// Runs one statement on the configuration database, committed.
inline QVariant ejecuta(Sesion& sesion, const QString& sql, const QVariantHash& parametros = {})
{
    db::Transaction t(sesion.fbConfig, db::TransactionKind::Default);
    t.start();
    db::Query q(sesion.fbConfig, t);
    QVariant valor;
    if (sql.contains(QLatin1String("returning"), Qt::CaseInsensitive))
        valor = q.scalar(sql, parametros);
    else
        q.exec(sql, parametros);
    q.close();
    t.commit();
    return valor;
}

// A folder of its own for a test's formats.
inline int carpetaNueva(Sesion& sesion, const QString& nombre)
{
    return ejecuta(sesion,
                   QStringLiteral("insert into rb_folder (name, parent_id) values (:nombre, 0) returning folder_id"),
                   {{QStringLiteral("nombre"), nombre}})
        .toInt();
}

// A format of the folder; its id.
inline int agrega(Sesion& sesion, int carpeta, const QString& nombre, const QByteArray& plantilla)
{
    return ejecuta(sesion,
                   QStringLiteral("insert into rb_item (folder_id, name, template)\n"
                                  "values (:carpeta, :nombre, :plantilla) returning item_id"),
                   {{QStringLiteral("carpeta"), carpeta},
                    {QStringLiteral("nombre"), nombre},
                    {QStringLiteral("plantilla"), plantilla}})
        .toInt();
}

// A format of one text line: the fixed text, then the values of the SQL's
// columns A and B (both optional: leave the SQL empty for none).
inline QByteArray plantilla(const QString& texto, const QString& sql = {})
{
    QString json = QStringLiteral(R"({"papel": {"ancho": 100, "alto": 60},)");
    if (!sql.isEmpty())
        json += QStringLiteral(R"("vistas": [{"nombre": "v", "sql": "%1"}],)").arg(sql);
    json += QStringLiteral(R"("titulo": {"alto": 10, "elementos": [{"tipo": "texto", "texto": "%1", "x": 0, "y": 0, "ancho": 80, "alto": 8}]})")
                .arg(texto);
    if (!sql.isEmpty())
        json += QStringLiteral(R"(, "detalle": {"vista": "v", "alto": 8, "elementos": [)"
                               R"({"tipo": "campo", "campo": "A", "x": 0, "y": 0, "ancho": 40, "alto": 8},)"
                               R"({"tipo": "campo", "campo": "B", "x": 45, "y": 0, "ancho": 40, "alto": 8}]})");
    json += QLatin1Char('}');
    return json.toUtf8();
}

} // namespace formasprueba
