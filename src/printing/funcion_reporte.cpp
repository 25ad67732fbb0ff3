/*
 * Keeps the report functions. registra takes ownership in a vector and indexes each function by
 * its upper-cased name, so "chr" and "CHR" are one key and a second registration throws
 * logic_error. busca returns a non-owning pointer, or null when the name is absent.
 */
#include "printing/funcion_reporte.h"

#include <stdexcept>

void RegistroFunciones::registra(std::unique_ptr<FuncionReporte> funcion)
{
    const QString clave = funcion->nombre().toUpper();
    if (m_porNombre.count(clave))
        throw std::logic_error("función de reporte registrada dos veces: " + clave.toStdString());
    m_porNombre[clave] = funcion.get();
    m_funciones.push_back(std::move(funcion));
}

FuncionReporte* RegistroFunciones::busca(const QString& nombre) const
{
    const auto f = m_porNombre.find(nombre.toUpper());
    return f == m_porNombre.end() ? nullptr : f->second;
}

std::vector<const FuncionReporte*> RegistroFunciones::funciones() const
{
    std::vector<const FuncionReporte*> lista;
    for (const auto& f : m_funciones)
        lista.push_back(f.get());
    return lista;
}
