/*
 * Runs one format end to end: the template is parsed, its data read on the caller's transaction,
 * then pages are laid out with a script engine made for this run alone.
 */
#include "printing/reporte.h"

#include "printing/datos_reporte.h"
#include "printing/error_reporte.h"
#include "printing/generacion_reporte.h"
#include "printing/plantilla_reporte.h"
#include "printing/script_reporte.h"

DocumentoReporte GeneraReporte(const QString& forma, const QByteArray& plantilla, db::Transaction& transaccion,
                               const QVariant& valorParametros, const RegistroFunciones* funciones,
                               std::chrono::milliseconds limiteScript, const std::atomic_bool* cancelado)
{
    const PlantillaReporte p = PlantillaReporte::lee(forma, plantilla);
    const DatosReporte datos = DatosReporte::lee(p, transaccion, valorParametros);
    // Checked once the data is read and before the script engine is built.
    if (cancelado && *cancelado)
        throw ReporteCancelado();
    ScriptReporte script(funciones, limiteScript);
    GeneracionReporte generacion(p, datos, script);
    generacion.setCancelado(cancelado);
    return generacion.genera();
}
