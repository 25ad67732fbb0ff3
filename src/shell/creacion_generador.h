#pragma once

#include <QString>

class Sesion;

// Makes sure that the generator exists, its creation committed, before any
// number is drawn from it. On the server a generator whose creation another
// workstation has not committed yet already answers gen_id, from 1, and the
// meaning of START WITH differs between server versions; so numbers are drawn
// only after a committed creation, and creations queue: a second
// workstation's CREATE waits for the first one's commit and then finds the
// generator made. The name must be a valid, upper-case identifier.
void CreaGenerador(Sesion& sesion, const QString& generador);
