/*
 * Reads every view of a template, in template order, fully into memory on the caller's
 * transaction, so that layout later works from complete rows with no cursor left open.
 */
#include "printing/datos_reporte.h"

#include "db/error.h"
#include "db/named_parameters.h"
#include "db/query.h"
#include "db/transaction.h"
#include "printing/error_reporte.h"
#include "printing/plantilla_reporte.h"

DatosReporte DatosReporte::lee(const PlantillaReporte& plantilla, db::Transaction& transaccion,
                               const QVariant& valorParametros)
{
    DatosReporte datos;
    for (const VistaReporte& v : plantilla.vistas) {
        VistaDatos vista;
        vista.nombre = v.nombre;
        try {
            db::Query q(transaccion.attachment(), transaccion);
            q.setTrimText(true);
            q.prepare(v.sql);
            // Each named parameter the SQL uses gets the same single value.
            for (const QString& parametro : db::toPositional(v.sql).names)
                q.setParam(parametro, valorParametros);
            q.execute();
            for (int i = 0; i < q.fieldCount(); ++i)
                vista.columnas << q.fieldName(i).toUpper();
            while (q.next()) {
                QVariantList fila;
                for (int i = 0; i < q.fieldCount(); ++i)
                    fila << q.value(i);
                vista.filas.push_back(std::move(fila));
            }
        } catch (const db::Error& e) {
            // Only database errors are rewritten to name the format and the view; other exceptions
            // pass through unchanged.
            throw ErrorReporte(QStringLiteral("Forma \"%1\", vista \"%2\": %3").arg(plantilla.forma, v.nombre, e.message()));
        }
        datos.m_vistas.push_back(std::move(vista));
    }
    return datos;
}

const VistaDatos* DatosReporte::vista(const QString& nombre) const
{
    // Linear search; with two views of the same name the first is returned.
    for (const VistaDatos& v : m_vistas)
        if (v.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}
