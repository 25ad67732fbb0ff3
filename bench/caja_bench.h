#pragma once

#include "capture/contexto_captura.h"

class Sesion;

// The cash register a benchmark saves orders on: SYSDBA's cash register,
// cashier and branch of the settings store, read as the orders list reads
// them.

// When SYSDBA has no usable cash register or cashier yet, writes the first
// cash register that numbers orders, the first cashier and the first branch.
// Returns a line that tells what it wrote (empty when nothing).
QString configuraCaja(Sesion& sesion);

// The capture context of a new order on that cash register, with the price
// lists of the settings ("Precio de lista" where none is set).
// Throws std::runtime_error when the cash register is missing.
ContextoCaptura contextoDeCaja(Sesion& sesion);
