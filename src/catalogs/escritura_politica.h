#pragma once

class EdicionPolitica;
class Sesion;

// Writes a validated policy on the session's update transaction: a new one
// is inserted with a new id; a saved one is updated and its tiers replaced.
// Then every row of the three grids becomes a tier, in grid order. Returns
// the policy's id. The caller's scoped save commits or rolls back.
int EscribePolitica(Sesion& sesion, const EdicionPolitica& edicion);
