#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace db {
class Transaction;
}
struct PlantillaReporte;

// The rows of one data view, read in full before anything is laid out.
struct VistaDatos {
    QString nombre;
    QStringList columnas; // upper case, as the database names them
    std::vector<QVariantList> filas;

    int columna(const QString& campo) const { return columnas.indexOf(campo.toUpper()); }
};

// The data of one report run: every view of the template, read on the
// caller's transaction so that rows it has not committed (the document
// handed over in ZRT_DATOSRB) are seen. Every parameter of a view's SQL is
// bound to the one value the caller gives (the document's id).
class DatosReporte {
public:
    // Throws ErrorReporte naming the format and the view whose SQL failed.
    static DatosReporte lee(const PlantillaReporte& plantilla, db::Transaction& transaccion, const QVariant& valorParametros);

    // nullptr when the template has no view of that name (case-insensitive).
    const VistaDatos* vista(const QString& nombre) const;

private:
    std::vector<VistaDatos> m_vistas;
};
