/*
 * Holds the fixed list of company-wide yes/no settings shown in the configuration window, each
 * with its stored key, its caption and the page group it belongs to. The list is built once, on
 * the first call, as a function-local static, and every later call returns that same object. The
 * loader walks it in this order, reading each key into its flag map.
 */
#include "admin/banderas_configuracion.h"

// The returned reference points at the static list, so it stays valid for the rest of the program.
const QList<BanderaConfiguracion>& BanderasConfiguracion()
{
    using G = BanderaConfiguracion::Grupo;
    // The key strings are what gets stored and looked up, so their spelling, spacing and case must
    // stay exactly as written; changing one makes the window read and save a different setting.
    // Four entries take their keys from the banderas constants, so capture and this window share
    // the same text.
    static const QList<BanderaConfiguracion> kBanderas{
        {QStringLiteral("Sucursales"), QStringLiteral("Mostrar existencia de almacenes."), G::Existencias},
        {QStringLiteral("artnoalmacen"), QStringLiteral("Permitir artículos no almacenables."), G::Existencias},
        {QStringLiteral("preciomin"), QStringLiteral("No tomar en cuenta precio minimo por artículo."), G::Precios},
        {QStringLiteral("mostrar OV"), QStringLiteral("No eliminar órdenes al generar la venta."), G::Documentos},
        {QStringLiteral("modificar descuento"), QStringLiteral("Modificar descuento."), G::Precios},
        {QStringLiteral("clomuna descuento"), QStringLiteral("Mostrar la columna de descuentos."), G::Precios},
        {QStringLiteral("verificar cliente"), QStringLiteral("Verificar la situación del cliente."), G::Clientes},
        {QStringLiteral("vercredito cliente"), QStringLiteral("Verificar credito del cliente."), G::Clientes},
        {QStringLiteral("vendedor_x_docto"), QStringLiteral("Solicitar el vendedor en cada orden de venta."), G::Captura},
        {QStringLiteral("precio captura con iva"), QStringLiteral("Mostrar precios netos en la captura."), G::Precios},
        {QStringLiteral("recalcular precios plazo"), QStringLiteral("Recalcular los precios al cambiar el plazo del cliente."),
         G::Precios},
        {QStringLiteral("claves clientes"),
         QStringLiteral("No sugerir ni solicitar una clave para el cliente en el catálogo."), G::Clientes},
        {QStringLiteral("elimina cotizacion"), QStringLiteral("Eliminar las cotizaciones despues de surtirse en una orden."),
         G::Documentos},
        {banderas::kImpresionRapida,
         QStringLiteral("Impresión rápida en órdenes, sin cuadro de diálogo después de guardar."), G::Impresion},
        {banderas::kImpresionRapidaC,
         QStringLiteral("Impresión rápida en cotizaciones, sin cuadro de diálogo después de guardar."), G::Impresion},
        {QStringLiteral("Existencias"), QStringLiteral("No permitir artículos sin existencia."), G::Existencias},
        {banderas::kAcumular, QStringLiteral("Acumular artículos iguales"), G::Captura},
        {QStringLiteral("UnidadesComprometidas"), QStringLiteral("No permitir artículos sin disponibilidad."), G::Existencias},
        {QStringLiteral("CapturaRapida"), QStringLiteral("Captura rápida."), G::Captura},
        {QStringLiteral("Respetardescuento"), QStringLiteral("Respetar descuento asignado."), G::Precios},
        {QStringLiteral("Comprometer"), QStringLiteral("Comprometer unidades."), G::Existencias},
        {banderas::kCombos, QStringLiteral("Aplicar descuentos por combos."), G::Precios},
        {QStringLiteral("Articulos baja"), QStringLiteral("No admitir artículos dados de baja."), G::Captura},
        {QStringLiteral("PoliticasDesc"), QStringLiteral("Aplicar políticas de descuento para clientes."), G::Precios},
        {QStringLiteral("Permitir ventas a credito"), QStringLiteral("Permitir ventas a crédito al cliente predeterminado"),
         G::Clientes},
        {QStringLiteral("GenOrdenSinImp"), QStringLiteral("Generar orden sin impresión y sin aviso de folio."),
         G::Impresion},
        {QStringLiteral("GenCotSinImp"), QStringLiteral("Generar cotización sin impresión y sin aviso de folio."),
         G::Impresion},
    };
    return kBanderas;
}
