#pragma once

#include "printing/funcion_reporte.h"
#include "printing/funciones_reporte.h"

#include <QVariantList>

#include <stdexcept>

// The report function library registered as a report run sees it, called by name.
class BibliotecaReporte {
public:
    explicit BibliotecaReporte(Sesion& sesion, const QString& carpetaCatalogosSat = {})
        : estado(sesion, carpetaCatalogosSat)
    {
        RegistraFuncionesReporte(registro, estado);
    }

    // The parameters as the function left them.
    QVariantList llama(const QString& nombre, QVariantList parametros = {})
    {
        FuncionReporte* f = registro.busca(nombre);
        if (!f)
            throw std::logic_error("función no registrada: " + nombre.toStdString());
        f->ejecuta(parametros);
        return parametros;
    }

    // The result: the position after the last parameter.
    QVariant resultado(const QString& nombre, const QVariantList& parametros = {})
    {
        return llama(nombre, parametros).value(parametros.size());
    }

    EstadoFuncionesReporte estado;
    RegistroFunciones registro;
};
