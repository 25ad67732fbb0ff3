#include "capture/ajustes_captura.h"

#include "shell/registro.h"

// Fills the capture settings from the registry, one fixed key per field. Flags come from leeSN,
// and the default customer, customer series and sender mail are read as text. Two keys depend on
// whether the window captures quotes.
AjustesCaptura leeAjustesCaptura(Registro& r, bool cotizacion)
{
    // Converts each Latin-1 key literal to a QString before leeSN reads it.
    const auto sn = [&](const char* clave) { return r.leeSN(QString::fromLatin1(clave)); };
    AjustesCaptura a;
    a.PedirVendedor = sn("vendedor_x_docto");
    a.NoPrecioMin = sn("preciomin");
    a.NoAlmac = sn("artnoalmacen");
    a.PrecSp = sn("PoliticasDesc");
    a.CapturaRapida = sn("CapturaRapida");
    a.NoBaja = sn("Articulos baja");
    a.Combos = sn("Descuento combos");
    a.RespetarDescuento = sn("Respetardescuento");
    a.EliminaCotiz = sn("elimina cotizacion");
    // Quotes read their own key for quick printing, and for the same reason their own key for
    // saving without printing below.
    a.FastPrint = sn(cotizacion ? "impresion rapidaC" : "impresion rapida");
    a.VerificaCte = sn("verificar cliente");
    a.VerificaCrdto = sn("vercredito cliente");
    a.VerificaExis = sn("Existencias");
    a.VerificaDisp = sn("UnidadesComprometidas");
    a.Agrupa = sn("AcumularArticulosIguales");
    a.CompromUnid = sn("Comprometer");
    a.OrdenSinImp = sn(cotizacion ? "GenCotSinImp" : "GenOrdenSinImp");
    // An empty or non-numeric value gives 0 through toInt, which means no default customer.
    a.CteID = r.lee(QStringLiteral("cliente predet")).trimmed().toInt();
    a.creditoPredeterminado = sn("Permitir ventas a credito");
    a.SerieCliente = r.lee(QStringLiteral("SerieCliente"));
    a.CorreoRem = r.lee(QStringLiteral("CorreoRem"));
    a.Sucursales = sn("Sucursales");
    a.precioCapturaConIva = sn("precio captura con iva");
    return a;
}
