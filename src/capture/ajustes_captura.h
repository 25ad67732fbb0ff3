#pragma once

#include <QString>

class Registro;

// The company settings the capture window reads when it is first shown
// (folder OrdenesPV); a flag is on when its value is exactly "S".
struct AjustesCaptura {
    bool PedirVendedor = false;   // "vendedor_x_docto"
    bool NoPrecioMin = false;     // "preciomin"
    bool NoAlmac = false;         // "artnoalmacen"
    bool PrecSp = false;          // "PoliticasDesc"
    bool CapturaRapida = false;   // "CapturaRapida"
    bool NoBaja = false;          // "Articulos baja"
    bool Combos = false;          // "Descuento combos"
    bool RespetarDescuento = false; // "Respetardescuento"
    bool EliminaCotiz = false;    // "elimina cotizacion"
    bool FastPrint = false;       // "impresion rapida" / "impresion rapidaC"
    bool VerificaCte = false;     // "verificar cliente"
    bool VerificaCrdto = false;   // "vercredito cliente"
    bool VerificaExis = false;    // "Existencias"
    bool VerificaDisp = false;    // "UnidadesComprometidas"
    bool Agrupa = false;          // "AcumularArticulosIguales"
    bool CompromUnid = false;     // "Comprometer"
    bool OrdenSinImp = false;     // "GenOrdenSinImp" / "GenCotSinImp"
    int CteID = 0;                // "cliente predet"
    bool creditoPredeterminado = false; // "Permitir ventas a credito"
    QString SerieCliente;
    QString CorreoRem;
    bool Sucursales = false;      // stock window per warehouse
    bool precioCapturaConIva = false; // "precio captura con iva"
};

AjustesCaptura leeAjustesCaptura(Registro& registro, bool cotizacion);
