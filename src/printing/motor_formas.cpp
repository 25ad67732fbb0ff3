/*
 * Holds the report function library and its shared state for one session, and runs templates
 * through GeneraReporte with that library and a ten-second limit.
 */
#include "printing/motor_formas.h"

#include "printing/catalogo_sat.h"
#include "printing/reporte.h"

MotorFormas::MotorFormas(Sesion& sesion)
    : m_estado(sesion, CarpetaCatalogosSat())
{
    // The registered functions refer to m_estado, which this object owns, so they are only usable
    // while the engine lives.
    RegistraFuncionesReporte(m_funciones, m_estado);
}

DocumentoReporte MotorFormas::genera(const QString& forma, const QByteArray& plantilla, db::Transaction& transaccion,
                                     int valorParametros, const std::atomic_bool* cancelado) const
{
    return GeneraReporte(forma, plantilla, transaccion, valorParametros, &m_funciones, std::chrono::seconds(10), cancelado);
}
