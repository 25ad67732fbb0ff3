#pragma once

#include <QString>
#include <QVariantList>

#include <map>
#include <memory>
#include <vector>

// A function of the report library, as the scripts of a format call it by
// its registered name: the category under which the format designer's
// toolbox lists it, its declaration in the script language, and what it
// does. Parameters are read and written by position (0 first, in
// declaration order); the result goes at the position after the last
// parameter; "var" parameters are written back in place.
class FuncionReporte {
public:
    virtual ~FuncionReporte() = default;

    virtual QString nombre() const = 0;
    virtual QString categoria() const = 0;
    virtual QString declaracion() const = 0;
    // Throws std::runtime_error (or db::Error) with a message for the report run.
    virtual void ejecuta(QVariantList& parametros) = 0;
};

// The functions a report run may call, by name (case-insensitive, as the
// script language treats names).
class RegistroFunciones {
public:
    void registra(std::unique_ptr<FuncionReporte> funcion);
    FuncionReporte* busca(const QString& nombre) const;
    // In registration order.
    std::vector<const FuncionReporte*> funciones() const;

private:
    std::vector<std::unique_ptr<FuncionReporte>> m_funciones;
    std::map<QString, FuncionReporte*> m_porNombre; // upper-case name
};
