#include "database/scripts_instalacion.h"

#include <QFile>

// Resources of a static library are registered only when referenced.
static void registraRecursos()
{
    Q_INIT_RESOURCE(scripts_instalacion);
}

namespace {

QString recurso(ScriptInstalacion s)
{
    switch (s) {
    case ScriptInstalacion::Tablas:
        return QStringLiteral(":/database/tablas.sql");
    case ScriptInstalacion::Datos:
        return QStringLiteral(":/database/datos.sql");
    case ScriptInstalacion::Indices:
        return QStringLiteral(":/database/indices.sql");
    case ScriptInstalacion::Procedimientos:
        return QStringLiteral(":/database/procedimientos.sql");
    case ScriptInstalacion::Permisos:
        return QStringLiteral(":/database/permisos.sql");
    }
    return {};
}

} // namespace

QString textoScript(ScriptInstalacion s)
{
    static const bool registrados = (registraRecursos(), true);
    Q_UNUSED(registrados);
    QFile archivo(recurso(s));
    if (!archivo.open(QIODevice::ReadOnly))
        qFatal("missing installation script %s", qPrintable(archivo.fileName()));
    return QString::fromUtf8(archivo.readAll());
}

QList<ScriptInstalacion> scriptsEnOrden()
{
    return {ScriptInstalacion::Tablas, ScriptInstalacion::Datos, ScriptInstalacion::Indices,
            ScriptInstalacion::Procedimientos, ScriptInstalacion::Permisos};
}
