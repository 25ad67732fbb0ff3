#pragma once

#include "printing/consulta_reporte.h"
#include "printing/documento_cfd.h"

#include <QString>

class RegistroFunciones;
class Sesion;

// What the library's functions share between calls of a report run: the
// current query and its copy, the current electronic document. Owned by
// whoever registers the functions; they refer to it.
struct EstadoFuncionesReporte {
    EstadoFuncionesReporte(Sesion& sesion, const QString& carpetaCatalogosSat)
        : sesion(sesion)
        , carpetaCatalogosSat(carpetaCatalogosSat)
        , consulta(sesion)
    {
    }

    Sesion& sesion;
    QString carpetaCatalogosSat;
    ConsultaReporte consulta;
    DocumentoCfd documento;
};

// Registers every function of the report library that format scripts call:
// the tax authority's catalogues, the electronic document readers, Chr,
// CurrToStr, GetParam, the query facility, the text and number functions.
void RegistraFuncionesReporte(RegistroFunciones& registro, EstadoFuncionesReporte& estado);
