// The customer menu of the capture window: a customer added or edited in the
// customer catalog becomes (again) the document's customer.
#include "capture/captura.h"

#include "catalogs/edicion_cliente.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "shell/registro.h"
#include "shell/sesion.h"

namespace {

// Columns of the customer cache (id, clave, nombre, rfc, vendedor_id).
constexpr int kClave = 1, kNombre = 2, kRfc = 3;

} // namespace

bool Captura::puedeEditarClientes()
{
    if (!m_sesion.registro().lee(QStringLiteral("SerieCliente")).trimmed().isEmpty())
        return true;
    Mensaje(QStringLiteral("Debe cofigurar una serie para el cliente."), kAvisoSistema);
    return false;
}

bool Captura::clienteAgregado(const ResultadoCliente& cliente)
{
    if (m_clientesCargados)
        m_clientes->agregaRegistro({cliente.id, cliente.clave, cliente.nombre, cliente.rfc,
                                    cliente.vendedorId > 0 ? QVariant(cliente.vendedorId) : QVariant()});
    m_enc.CveCte = cliente.id;
    if (!AsignaCliente())
        return false;
    muestraCliente(cliente);
    pideFoco(FocoCaptura::Control::Observaciones);
    return true;
}

bool Captura::clienteModificado(const ResultadoCliente& cliente)
{
    const int registro = registroCliente(cliente.id);
    if (registro >= 0) {
        m_clientes->asigna(registro, kNombre, cliente.nombre);
        m_clientes->asigna(registro, kRfc, cliente.rfc);
        m_clientes->asigna(registro, kClave, cliente.clave);
    }
    const bool editando = Editando;
    Editando = true; // the grid does no look-ups of its own meanwhile
    const bool aceptado = AsignaCliente();
    Editando = editando;
    if (!aceptado)
        return false;
    muestraCliente(cliente);
    const int vendedor = qMax(0, cliente.vendedorId);
    if (!m_ajustes.PedirVendedor && vendedor != m_enc.VendID) {
        asignaVendedor(vendedor, nombreVendedor(vendedor));
        RecalculaComisiones();
    }
    pideFoco(FocoCaptura::Control::Cliente);
    return true;
}

void Captura::muestraCliente(const ResultadoCliente& cliente)
{
    m_enc.CveCteStr = cliente.clave;
    m_enc.NombreCte = cliente.nombre;
    m_enc.RFC = cliente.rfc;
    Q_EMIT encabezadoCambiado();
}
