#include "printing/reporte.h"

#include "printing/datos_reporte.h"
#include "printing/generacion_reporte.h"
#include "printing/plantilla_reporte.h"
#include "printing/script_reporte.h"

DocumentoReporte GeneraReporte(const QString& forma, const QByteArray& plantilla, db::Transaction& transaccion,
                               const QVariant& valorParametros, const RegistroFunciones* funciones,
                               std::chrono::milliseconds limiteScript)
{
    const PlantillaReporte p = PlantillaReporte::lee(forma, plantilla);
    const DatosReporte datos = DatosReporte::lee(p, transaccion, valorParametros);
    ScriptReporte script(funciones, limiteScript);
    return GeneracionReporte(p, datos, script).genera();
}
