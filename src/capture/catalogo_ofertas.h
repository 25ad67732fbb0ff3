#pragma once

#include "money/money.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

// One detail of an ERP offer: an article, or a classification value (any
// value of the classifier when valorClasifId is 0).
struct DetalleOfertaErp {
    int articuloId = 0;
    int clasifId = 0;
    int valorClasifId = 0;
    bool requisito = false;
    double unidadesMinimas = 0;
    QString tipoDscto;        // "P": special price; anything else: a discount
    Money precioEspecial;
    double pctjeDscto = 0;
};

// An ERP offer with its details, as one evaluation sees it.
struct OfertaErp {
    int id = 0;
    int tipo = 0;
    double unidadesCompra = 0;
    double pctjeDscto = 0;
    bool enVigor = false;     // valid now by its dates, hours and weekdays
    std::vector<DetalleOfertaErp> detalles;
};

// An offer one of whose details names an article, with that detail's
// minimum units.
struct OfertaDeArticulo {
    int ofertaId = 0;
    double unidadesMinimas = 0;
};

// Everything the offers engine needs to know of the ERP for one document,
// read before any line changes so that the rules run without the database.
struct CatalogoOfertas {
    // Per article of the document, its offers in order of creation.
    std::map<int, std::vector<OfertaDeArticulo>> porArticulo;
    std::map<int, OfertaErp> ofertas;
    // Per article of the document, its (classifier, value) pairs.
    std::map<int, std::vector<std::pair<int, int>>> clasificaciones;

    // Whether the detail takes in the article, by itself or by classification.
    bool nombra(const DetalleOfertaErp& d, int articuloId) const
    {
        if (d.articuloId > 0)
            return d.articuloId == articuloId;
        const auto it = clasificaciones.find(articuloId);
        if (d.clasifId <= 0 || it == clasificaciones.end())
            return false;
        for (const auto& [clasif, valor] : it->second)
            if (clasif == d.clasifId && (d.valorClasifId <= 0 || d.valorClasifId == valor))
                return true;
        return false;
    }
};

// The validity procedure's answer plus the weekday rule: today (Sunday 1 ...
// Saturday 7) must be in the offer's list when it applies on some days only.
inline bool ofertaEnVigor(const QString& valida, const QString& aplicarDias, const QString& listaDias, int hoy)
{
    if (valida.trimmed() != QLatin1String("S"))
        return false;
    return aplicarDias.trimmed() != QLatin1String("S") || listaDias.contains(QString::number(hoy));
}
