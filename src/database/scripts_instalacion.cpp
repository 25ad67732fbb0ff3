/*
 * Reads the installation scripts compiled into the program's resources and hands them out by
 * script and in running order. textoScript joins the files of one script, each followed by a
 * newline, after registering the resources once on first use; scriptsEnOrden fixes the order in
 * which the installation runs them.
 */
#include "database/scripts_instalacion.h"

#include <QFile>
#include <QStringList>

// Resources of a static library are registered only when referenced.
static void registraRecursos()
{
    Q_INIT_RESOURCE(scripts_instalacion);
}

namespace {

// The files of a script, run one after the other.
QStringList archivos(ScriptInstalacion s)
{
    switch (s) {
    case ScriptInstalacion::Tablas:
        return {QStringLiteral("tablas.sql")};
    case ScriptInstalacion::Datos:
        return {QStringLiteral("datos.sql")};
    case ScriptInstalacion::Indices:
        return {QStringLiteral("indices.sql")};
    case ScriptInstalacion::Procedimientos:
        return {QStringLiteral("procedimientos_descuento.sql"), QStringLiteral("procedimientos_documentos.sql")};
    case ScriptInstalacion::Permisos:
        return {QStringLiteral("permisos.sql")};
    }
    return {};
}

} // namespace

QString textoScript(ScriptInstalacion s)
{
    // A function-local static runs registraRecursos exactly once, on the first call and before any
    // file is opened; the comma operator gives the call a value to store.
    static const bool registrados = (registraRecursos(), true);
    Q_UNUSED(registrados);
    QString texto;
    for (const QString& nombre : archivos(s)) {
        QFile archivo(QStringLiteral(":/database/") + nombre);
        if (!archivo.open(QIODevice::ReadOnly))
            qFatal("missing installation script %s", qPrintable(archivo.fileName()));
        texto += QString::fromUtf8(archivo.readAll()) + QLatin1Char('\n');
    }
    return texto;
}

QList<ScriptInstalacion> scriptsEnOrden()
{
    return {ScriptInstalacion::Tablas, ScriptInstalacion::Datos, ScriptInstalacion::Indices,
            ScriptInstalacion::Procedimientos, ScriptInstalacion::Permisos};
}
