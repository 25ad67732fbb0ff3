#pragma once

#include <QtGlobal>

class UbicacionErp;

// One workstation of quilvas-bench guardar, a process of its own: connects,
// prepares a capture on the configured cash register, says "listo", waits
// for a line on its standard input (every workstation starts at once) and
// saves `ordenes` orders of `lineas` lines through Captura::Guarda. Per
// order it prints "orden ID FOLIO PARTIDAS MS"; a save refused because
// another workstation held a row is saved again, as the cashier would, and
// prints "repetido TEXTO". Returns the exit status; throws on failure.
int estacionGuardar(const UbicacionErp& ubicacion, int ordenes, int lineas, quint32 semilla);
