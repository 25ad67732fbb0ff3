#include "lists/tflista_ordenesvta.h"

#include "capture/contexto_captura.h"
#include "lists/lista_ordenes.h"
#include "lists/preparacion_captura.h"
#include "shell/derechos.h"

namespace {

const QString kSinConfigurar = QStringLiteral("Primero debe configurar el sistema");

} // namespace

TfLista_ordenesvta::TfLista_ordenesvta(Sesion& sesion, QWidget* parent)
    : TfLista_documentos(sesion, std::make_unique<ListaOrdenes>(sesion), QStringLiteral("Órdenes de venta"),
                         {{QStringLiteral("OV. Pendientes"), 'P'}, {QStringLiteral("Todos"), 'T'}}, parent)
{
    // Module number that TienePermiso checks kNuevo and kConsultar against.
    Tag = 30;
}

ListaOrdenes& TfLista_ordenesvta::ordenes()
{
    return static_cast<ListaOrdenes&>(lista());
}

void TfLista_ordenesvta::bNuevoClick()
{
    if (!TienePermiso(m_sesion, Tag, kNuevo, QStringLiteral("hacer una órden de venta nueva"))) {
        // A refused Nuevo still reloads the rows.
        SetDate();
        return;
    }
    ContextoCaptura c;
    if (!preparaNuevo(c, kSinConfigurar))
        return;
    c.NuevoD = true;
    c.EsOV = true;
    c.Cotizacion = false;
    abreCaptura(c, QStringLiteral("Órdenes de venta"));
}

void TfLista_ordenesvta::recupera(const DocumentoCaptura& documento)
{
    ContextoCaptura c;
    if (!preparaNuevo(c, kSinConfigurar))
        return;
    // Unlike bNuevoClick, no right is checked here, and NuevoD, EsOV and Cotizacion keep whatever
    // value preparaNuevo or ContextoCaptura gives them.
    c.recuperado = documento;
    abreCaptura(c, QStringLiteral("Órdenes de venta"));
}

void TfLista_ordenesvta::bAbrirClick()
{
    if (!TienePermiso(m_sesion, Tag, kConsultar, QStringLiteral("consultar ordenes de venta")))
        return;
    const TablaMemoria& filas = lista().mOyC();
    // The type of the focused row is read now, because textoTipo turns it into the capture
    // window's title.
    const QString tipo = filas.texto(filas.filaActual(), ListaDocumentos::TipoDoc);
    ContextoCaptura c;
    c.EsOV = true;
    // EsOV is set before PreparaCaptura sees the context; the focused row's fields are filled in
    // only after it succeeds.
    if (!PreparacionCaptura(m_sesion).PreparaCaptura(c, kSinConfigurar))
        return;
    c.NuevoD = false;
    c.surtida = lista().surtidaActual();
    c.cancelada = lista().canceladaActual();
    c.vFolio = lista().folioActual();
    c.ID = lista().idActual();
    abreCaptura(c, lista().textoTipo(tipo));
}
