#pragma once

#include "money/money.h"

#include <QString>

// Quantities and tax fractions are kept to 4 decimals, as money is.
double Redondea4(double valor);

// One line of the document under capture (a row of mDetalle). Money fields
// are Money; quantities, tax fractions and percentages are double.
struct LineaDetalle {
    // Partida of a row made with the Insert key that has no article yet.
    static constexpr int kPartidaInsertada = 999999;

    int ID = 0;                // article id; 0 on a blank row
    QString Clave;             // article key (35)
    QString Articulo;          // article name (100)
    double Cantidad = 0;
    Money Precio1;             // price in the cash list (or the fallback list)
    Money Precio2;             // price in the credit list
    Money PMinimo = Money::fromRaw(-10000); // minimum price; -1 when none
    double IVA = 0;            // sum of the sales tax rates (0.16 = 16 %)
    double Descuento = 0;      // 0-100
    double Existencia = 0;
    QString Unidad;
    Money PrecioEdit;          // the "Precio" column (with tax when prices include it)
    bool Modificable = false;
    double Disponible = 0;
    double Comision = 0;
    QString Nota;              // (80)
    int Partida = 0;
    Money ImpNeto;             // stored unit price of a saved order line
    Money Subtotal;            // unit price without tax, before discount
    Money ImpNeto2;            // regular price, for the cascading tiers
    bool PrecioEditado = false;
    bool Excepcion = false;    // the article keeps its price and discount
    QString ES_JGO;            // "S": a kit
    QString ES_ALMAC;          // "S"/"N": storable
    int COMBO1 = 0, COMBO2 = 0, COMBO3 = 0; // offer of type 1/2/3 the line belongs to
    int OFERTA1 = 0, OFERTA2 = 0, OFERTA3 = 0; // offer records written at save
    QString TIPO_DSCTO;        // "D", "P", "0"; empty: no offer
    double Descuento_Original = 0;
    Money Precio_Original;
    int Origen = 0;            // Partida of the line an offer split this one from; 0 none
    bool Desc_Modificado = false; // the discount was typed by hand

    bool tieneArticulo() const { return ID > 0; }
    bool enOferta() const { return COMBO1 >= 1 || COMBO2 >= 1 || COMBO3 >= 1; }
    // The offer the line belongs to and its type (1-3); 0 and 0 when none.
    int ofertaId() const { return COMBO1 >= 1 ? COMBO1 : COMBO2 >= 1 ? COMBO2 : COMBO3; }
    int tipoOferta() const { return COMBO1 >= 1 ? 1 : COMBO2 >= 1 ? 2 : COMBO3 >= 1 ? 3 : 0; }
    double factorImpuesto() const { return 1.0 + IVA; }

    // Calculated fields.
    Money Neto() const;        // PrecioEdit less the discount, 4 decimals
    Money Importe() const;     // Cantidad × Neto, to cents
    Money ImporteNeto() const { return Importe(); }
    Money PSinIVA() const { return Neto(); }
    // The description column: the name, and ": " + the note when there is one.
    QString descripcion() const;
};
