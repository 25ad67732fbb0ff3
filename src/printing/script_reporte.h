#pragma once

#include <QJSEngine>
#include <QString>
#include <QVariant>

#include <chrono>
#include <memory>

class RegistroFunciones;
class PuenteFunciones;
class Vigilante;

// The JavaScript of one report run. Every function of the registry is a
// global function of the script by its registered name: it returns the
// function's result, and for a "var" parameter it takes an object whose
// property "valor" is read before the call and written after it.
// A piece of script that runs longer than the limit is stopped.
class ScriptReporte {
public:
    explicit ScriptReporte(const RegistroFunciones* funciones,
                           std::chrono::milliseconds limite = std::chrono::seconds(10));
    ~ScriptReporte();
    ScriptReporte(const ScriptReporte&) = delete;
    ScriptReporte& operator=(const ScriptReporte&) = delete;

    // Runs the code and gives its value; throws ErrorReporte with the script's
    // error, or with the time limit's message when the code was stopped.
    QVariant evalua(const QString& codigo);
    // A global variable the code sees. Money arrives as a number.
    void fijaVariable(const QString& nombre, const QVariant& valor);

    // The value as a script sees it: Money as a number, rows as objects.
    static QVariant paraScript(const QVariant& valor);

private:
    QJSEngine m_motor;
    std::unique_ptr<PuenteFunciones> m_puente;
    std::chrono::milliseconds m_limite;
    std::unique_ptr<Vigilante> m_vigilante; // after the engine it watches
};
