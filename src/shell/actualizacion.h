#pragma once

#include "db/transaction.h"

class Sesion;

// The scoped save of the session: every write of the company database runs
// inside one. It starts the transactions (IniciaTransacciones); Confirma()
// commits the update transaction (ConfirmaActualizacion); leaving the scope
// without it rolls the update transaction back (DeshaceActualizacion), also
// when an exception passes, so a failed save leaves nothing behind.
//
//   Actualizacion guardado(sesion);
//   ... statements on sesion.fbUpdateTrans ...
//   guardado.Confirma();
class Actualizacion {
public:
    explicit Actualizacion(Sesion& sesion);
    Actualizacion(const Actualizacion&) = delete;
    Actualizacion& operator=(const Actualizacion&) = delete;

    void Confirma();

private:
    db::UpdateScope m_alcance;
};
