/*
 * Maps the spooler's printer status code to the Spanish text the print window shows, by an exact
 * lookup in a fixed table. A value such as 3, the sum of the rows 1 and 2, matches no row and
 * gives an empty string, as does any other code not listed.
 */
#include "printing/estado_impresora.h"

#include <utility>

namespace {

const std::pair<quint32, const char*> kEstados[] = {
    {0, "Inactiva"},
    {1, "Pausada"},
    {2, "Error"},
    {4, "Pendiente borrar"},
    {8, "Papel atorado"},
    {16, "Sin papel"},
    {32, "Alimentación manual"},
    {64, "Problema con el papel"},
    {128, "Apagada"},
    {256, "E/S Activada"},
    {512, "Ocupada"},
    {1024, "Imprimiendo"},
    {2048, "Bandeja llena"},
    {4096, "No disponible"},
    {8192, "Esperando"},
    {16384, "Procesando"},
    {32768, "Inicializando"},
    {65536, "Calentandose"},
    {131072, "Toner bajo"},
    {262144, "Sin toner"},
    {524288, "Liberación de hoja"},
    {1048576, "Se requiere que el usuario intervenga"},
    {2097152, "Sin memoria"},
    {4194304, "Puerta abierta"},
    {8388608, "Desconocido"},
    {16777216, "Ahorro de energia"},
};

} // namespace

QString TextoEstadoImpresora(quint32 estado)
{
    // Linear scan that returns the first row whose value equals the code.
    for (const auto& [valor, texto] : kEstados)
        if (valor == estado)
            return QString::fromUtf8(texto);
    return {};
}
