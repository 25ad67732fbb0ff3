#include "lists/tflista_ordenesvta.h"

#include "capture/contexto_captura.h"
#include "comun/mensaje.h"
#include "lists/lista_ordenes.h"
#include "lists/preparacion_captura.h"
#include "shell/derechos.h"
#include "shell/registro.h"
#include "shell/sesion.h"

namespace {

const QString kSinConfigurar = QStringLiteral("Primero debe configurar el sistema");

void aviso(const QString& texto)
{
    Mensaje(texto, kAvisoSistema, mb::Ok | mb::IconInformation);
}

} // namespace

TfLista_ordenesvta::TfLista_ordenesvta(Sesion& sesion, QWidget* parent)
    : TfLista_documentos(sesion, std::make_unique<ListaOrdenes>(sesion), QStringLiteral("Órdenes de venta"),
                         {{QStringLiteral("OV. Pendientes"), 'P'}, {QStringLiteral("Todos"), 'T'}}, parent)
{
    Tag = 30;
}

ListaOrdenes& TfLista_ordenesvta::ordenes()
{
    return static_cast<ListaOrdenes&>(lista());
}

void TfLista_ordenesvta::bNuevoClick()
{
    if (!TienePermiso(m_sesion, Tag, kNuevo, QStringLiteral("hacer una órden de venta nueva"))) {
        SetDate();
        return;
    }
    if (m_sesion.registro().lee(QStringLiteral("SerieCliente")).trimmed().isEmpty()) {
        aviso(QStringLiteral("Debe cofigurar un prefijo para la clave del cliente."));
        return;
    }
    PreparacionCaptura preparacion(m_sesion);
    if (!preparacion.ValidaConfiguracion())
        return;
    if (!preparacion.caja || !preparacion.cajero) {
        aviso(QStringLiteral("Primero debe configurar un cajero o caja."));
        return;
    }
    if (!preparacion.Sucursal) {
        aviso(QStringLiteral("Primero debe configurar una sucursal."));
        return;
    }
    ContextoCaptura c;
    if (!preparacion.PreparaCaptura(c, kSinConfigurar))
        return;
    c.NuevoD = true;
    c.EsOV = true;
    c.Cotizacion = false;
    c.suc_id = preparacion.Sucursalid;
    abreCaptura(c, QStringLiteral("Órdenes de venta"));
}

void TfLista_ordenesvta::bAbrirClick()
{
    if (!TienePermiso(m_sesion, Tag, kConsultar, QStringLiteral("consultar ordenes de venta")))
        return;
    const TablaMemoria& filas = lista().mOyC();
    const int fila = filas.filaActual();
    const QString tipo = filas.texto(fila, ListaDocumentos::TipoDoc);
    const QString estatus = filas.texto(fila, ListaDocumentos::Estatus);
    ContextoCaptura c;
    c.EsOV = true;
    if (!PreparacionCaptura(m_sesion).PreparaCaptura(c, kSinConfigurar))
        return;
    c.NuevoD = false;
    c.surtida = tipo == QLatin1String("V") && estatus == QLatin1String("N");
    c.cancelada = tipo == QLatin1String("V") && estatus == QLatin1String("C");
    c.vFolio = lista().folioActual();
    c.ID = lista().idActual();
    abreCaptura(c, lista().textoTipo(tipo));
}
