#pragma once

class EdicionCliente;
class Sesion;

// Writes the customer, its main key (when keys are managed and one was
// typed), its main address and its tax data with the session's update
// transaction, which the caller has started and confirms. Returns the
// customer's id (a new one for a new customer).
int EscribeCliente(Sesion& sesion, const EdicionCliente& edicion);
