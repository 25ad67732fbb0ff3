/*
 * Reads the connection timeout from the local settings and falls back to 10 seconds: " 15 " gives
 * 15, while "0", "-3" or "abc" give 10.
 */
#include "shell/tiempo_espera_conexion.h"

#include <QSettings>

int TiempoEsperaConexion()
{
    constexpr int porOmision = 10;
    const QSettings ajustes(QStringLiteral("Quilvas"), QStringLiteral("Quilvas"));
    bool esNumero = false;
    const int segundos = ajustes.value(QStringLiteral("conexion/tiempo_espera")).toString().trimmed().toInt(&esNumero);
    return esNumero && segundos > 0 ? segundos : porOmision;
}
