#pragma once

#include "carpeta_erp.h"
#include "paso.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// What became of a run of the model.
struct ResultadoCorrida {
    std::vector<Paso> pasos;          // the steps done, in order (skipped ones left out)
    QStringList bitacora;             // per step done: the step, what came of it, the messages shown
    std::optional<QString> violacion; // the first invariant violated; the run stops there
    double segundos = 0;              // spent on the steps and their checks
};

// A fresh copy of the ready ERP, for a run or a replay; the copy before it may go.
using NuevaCopia = std::function<CarpetaErp()>;

// Runs of the model: two workstations, each on its own connection to the
// same ERP, driving the capture through the cashier's actions, with the
// invariants checked after every step.
namespace corrida {

// `pasos` steps drawn from `semilla`: each step a workstation and an action
// the window allows at that moment.
ResultadoCorrida aleatoria(const CarpetaErp& erp, quint32 semilla, int pasos);
// The steps given, in order; a step the window does not allow at its turn is skipped.
ResultadoCorrida reproduce(const CarpetaErp& erp, const std::vector<Paso>& pasos);
// The shortest list found, within `intentos` replays on fresh copies, that
// still violates the same invariant.
std::vector<Paso> reduce(const NuevaCopia& copia, std::vector<Paso> pasos, const QString& violacion, int intentos);
// What to print on a violation: the seed, the steps that led to it, the
// shortest list found and its record.
QString informe(quint32 semilla, const ResultadoCorrida& corrida, const NuevaCopia& copia, int intentos);

} // namespace corrida
