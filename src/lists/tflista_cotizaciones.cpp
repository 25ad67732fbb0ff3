/*
 * Specializes the document list for quotes: module 31, the status choices normal, filled and all,
 * and three ways of opening the capture window with the quote title. New quotes and recovered
 * unsaved ones go through preparaNuevo's checks. Opening an existing quote uses PreparacionCaptura
 * directly and titles the window with the kind of the current row.
 */
#include "lists/tflista_cotizaciones.h"

#include "capture/contexto_captura.h"
#include "lists/lista_cotizaciones.h"
#include "lists/preparacion_captura.h"
#include "shell/derechos.h"

namespace {

const QString kSinConfigurar = QStringLiteral("Primero debe configurar el sistema.");
const QString kTitulo = QStringLiteral("Cotización");

} // namespace

TfLista_cotizaciones::TfLista_cotizaciones(Sesion& sesion, QWidget* parent)
    : TfLista_documentos(sesion, std::make_unique<ListaCotizaciones>(sesion), QStringLiteral("Cotizaciones"),
                         {{QStringLiteral("Cot. Normal"), 'A'}, {QStringLiteral("Cot. Surtida"), 'S'}, {QStringLiteral("Todos"), 'T'}},
                         parent)
{
    // Tag is the module number used for rights and stamped on the capture context.
    Tag = 31;
}

void TfLista_cotizaciones::bNuevoClick()
{
    if (!TienePermiso(m_sesion, Tag, kNuevo, QStringLiteral("hacer una cotización nueva"))) {
        // Without the right to create, the list is reloaded and nothing opens.
        SetDate();
        return;
    }
    ContextoCaptura c;
    if (!preparaNuevo(c, kSinConfigurar))
        return;
    c.NuevoD = true;
    c.EsOV = false;
    c.Cotizacion = true;
    abreCaptura(c, kTitulo);
}

void TfLista_cotizaciones::recupera(const DocumentoCaptura& documento)
{
    ContextoCaptura c;
    if (!preparaNuevo(c, kSinConfigurar))
        return;
    // The recovered document rides in the context, so the capture window starts from it.
    c.recuperado = documento;
    abreCaptura(c, kTitulo);
}

void TfLista_cotizaciones::bAbrirClick()
{
    ContextoCaptura c;
    c.Cotizacion = true;
    c.EsOV = false;
    if (!PreparacionCaptura(m_sesion).PreparaCaptura(c, kSinConfigurar))
        return;
    c.NuevoD = false;
    c.vFolio = lista().folioActual();
    abreCaptura(c, lista().textoTipo(lista().mOyC().texto(lista().mOyC().filaActual(), ListaDocumentos::TipoDoc)));
}
