/*
 * Ties a scope object to the session's update transaction; Confirma commits through it.
 */
#include "shell/actualizacion.h"

#include "shell/sesion.h"

namespace {

// Runs before m_alcance is built, so the transactions are started first.
db::Transaction& iniciadas(Sesion& sesion)
{
    sesion.IniciaTransacciones();
    return sesion.fbUpdateTrans;
}

} // namespace

Actualizacion::Actualizacion(Sesion& sesion)
    : m_alcance(iniciadas(sesion))
{
}

void Actualizacion::Confirma()
{
    m_alcance.commit();
}
