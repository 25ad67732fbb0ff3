#pragma once

class EdicionPolitica;
class Sesion;
struct FocoPolitica;

// The checks of a policy before it is saved, in this order: some tier at
// all, a name, the dates of the validity period, every row of the groups,
// lines and articles grids complete, every article priced in its list. The
// first failure shows its message and gives the place to focus.
bool ValidaPolitica(Sesion& sesion, const EdicionPolitica& edicion, FocoPolitica* foco);
