/*
 * Runs the model of the capture. It builds two workstations and a reading connection on one ERP,
 * draws or replays steps, logs each step and checks the invariants after it. `Modelo::da` is the
 * single path for a step in both random runs and replays, so a replay goes through the same
 * checks. `reduce` replays candidate lists on fresh copies from `NuevaCopia` and keeps those that
 * break the same invariant. `informe` joins a run's log with the shortest failing list found.
 */
#include "corrida.h"

#include "catalogo_modelo.h"
#include "estacion.h"
#include "invariantes.h"
#include "mensajes_modelo.h"

#include "shell/sesion.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

constexpr int kEstaciones = 2;

// How often a cashier does each thing, among those the window allows.
const struct {
    Accion accion;
    int peso;
} kPesos[] = {
    {Accion::Nuevo, 3},          {Accion::Clave, 22},           {Accion::Juego, 4},
    {Accion::Cantidad, 8},       {Accion::Precio, 4},           {Accion::Descuento, 5},
    {Accion::Ofertas, 8},        {Accion::Guardar, 4},          {Accion::GuardarYNuevo, 5},
    {Accion::GuardarCotizacion, 3}, {Accion::AbrirOrden, 7},    {Accion::AbrirCotizacion, 5},
    {Accion::Arriba, 4},         {Accion::Abajo, 4},            {Accion::Editar, 7},
    {Accion::Imprimir, 4},       {Accion::Correo, 2},           {Accion::Convertir, 4},
    {Accion::Importar, 2},       {Accion::Cerrar, 2},           {Accion::BajaCliente, 1},
};

// After these the stored documents are compared as a whole.
bool escribe(Accion a)
{
    // These actions may commit documents, so only after them is the checker asked to compare all
    // stored documents.
    return a == Accion::Guardar || a == Accion::GuardarYNuevo || a == Accion::GuardarCotizacion
           || a == Accion::Imprimir || a == Accion::Correo;
}

// The part of a violation's text before its first number: the invariant.
QString regla(const QString& violacion)
{
    // Example: a violation text "abc 12 de 3" gives "abc ", so failures of the same rule with
    // other numbers count as the same.
    int i = 0;
    while (i < violacion.size() && !violacion[i].isDigit())
        ++i;
    return violacion.left(i);
}

// The two workstations, the connection that reads what is committed, and the checks.
class Modelo {
public:
    // The workstations hold the catalog, read once both have logged in.
    explicit Modelo(const CarpetaErp& erp)
        : m_lectura(erp.conecta())
    {
        // The workstations get the catalog while it is still empty. It is declared before them, so
        // it exists when they are built. It is filled right after, because the cash price list
        // comes from a logged-in workstation.
        for (int i = 0; i < kEstaciones; ++i)
            m_estaciones.push_back(std::make_unique<Estacion>(erp.conecta(), m_catalogo));
        m_catalogo = CatalogoModelo::lee(*m_lectura, m_estaciones[0]->listaContado());
        // The invariants read through the connection that sees committed data, with the tax
        // setting of the first workstation.
        m_invariantes = std::make_unique<Invariantes>(*m_lectura, m_estaciones[0]->conImpuesto(), m_catalogo);
    }

    Estacion& estacion(int i) { return *m_estaciones[size_t(i)]; }

    // False when the window does not allow it.
    bool da(const Paso& paso, ResultadoCorrida& r)
    {
        Estacion& e = estacion(paso.estacion);
        // A disallowed step is neither recorded nor logged.
        if (!e.puede(paso.accion))
            return false;
        const VistaEstacion antes = e.vista();
        // Clearing first keeps only the messages this step shows in its log line.
        m_mensajes.textos.clear();
        // This is a copy because `ejecuta` writes the dialog choices into `eleccion`; the recorded
        // step then carries them, and a replay makes the same choices.
        Paso hecho = paso;
        QString resultado;
        try {
            resultado = e.ejecuta(hecho.accion, hecho.semilla, hecho.eleccion);
        } catch (const std::exception& error) {
            // The window shows it and stays open.
            resultado = QStringLiteral("error: ") + QString::fromUtf8(error.what());
        }
        const VistaEstacion despues = e.vista();
        r.pasos.push_back(hecho);
        // The number is the count of steps done, including this one.
        QString linea = QStringLiteral("%1. %2").arg(r.pasos.size()).arg(textoPaso(hecho));
        if (!resultado.isEmpty())
            linea += QStringLiteral(" -> ") + resultado;
        if (!m_mensajes.textos.isEmpty())
            linea += QStringLiteral(" | ") + m_mensajes.textos.join(QStringLiteral(" | "));
        r.bitacora << linea;
        r.violacion = m_invariantes->revisa(hecho, antes, despues, escribe(hecho.accion));
        return true;
    }

private:
    MensajesModelo m_mensajes;
    std::unique_ptr<Sesion> m_lectura;
    CatalogoModelo m_catalogo;
    std::vector<std::unique_ptr<Estacion>> m_estaciones;
    std::unique_ptr<Invariantes> m_invariantes;
};

// A step the window allows, drawn by weight.
std::optional<Paso> sorteaPaso(Modelo& modelo, QRandomGenerator& azar)
{
    // The workstation is drawn first, then an action among those its window allows.
    const int estacion = int(azar.bounded(kEstaciones));
    Estacion& e = modelo.estacion(estacion);
    int total = 0;
    for (const auto& p : kPesos)
        if (e.puede(p.accion))
            total += p.peso;
    if (total == 0)
        return std::nullopt;
    // Example: with no window open, the allowed weights are Nuevo 3, AbrirOrden 7, AbrirCotizacion
    // 5 and BajaCliente 1, for a total of 16. A roll of 5 passes Nuevo (5 ≥ 3, leaving 2) and
    // picks AbrirOrden (2 < 7).
    int tiro = int(azar.bounded(quint32(total)));
    for (const auto& p : kPesos) {
        if (!e.puede(p.accion))
            continue;
        if (tiro < p.peso)
            return Paso{estacion, p.accion, azar.generate(), {}};
        tiro -= p.peso;
    }
    return std::nullopt;
}

} // namespace

namespace corrida {

ResultadoCorrida aleatoria(const CarpetaErp& erp, quint32 semilla, int pasos)
{
    ResultadoCorrida r;
    Modelo modelo(erp);
    QRandomGenerator azar(semilla);
    QElapsedTimer reloj;
    reloj.start();
    // Only steps done count toward `pasos`, and the run ends at the first violation.
    while (int(r.pasos.size()) < pasos && !r.violacion) {
        if (const std::optional<Paso> paso = sorteaPaso(modelo, azar))
            modelo.da(*paso, r);
    }
    r.segundos = double(reloj.nsecsElapsed()) / 1e9;
    return r;
}

ResultadoCorrida reproduce(const CarpetaErp& erp, const std::vector<Paso>& pasos)
{
    ResultadoCorrida r;
    Modelo modelo(erp);
    QElapsedTimer reloj;
    reloj.start();
    for (const Paso& paso : pasos) {
        modelo.da(paso, r);
        if (r.violacion)
            break;
    }
    r.segundos = double(reloj.nsecsElapsed()) / 1e9;
    return r;
}

std::vector<Paso> reduce(const NuevaCopia& copia, std::vector<Paso> pasos, const QString& violacion, int intentos)
{
    const QString buscada = regla(violacion);
    // Whether the list still fails the same way; then it becomes the steps
    // done up to the failure.
    const auto falla = [&](std::vector<Paso>& lista) {
        // Every replay costs one attempt, whether or not it fails.
        --intentos;
        const ResultadoCorrida r = reproduce(copia(), lista);
        if (!r.violacion || regla(*r.violacion) != buscada)
            return false;
        // The list becomes the steps actually done, which drops skipped steps and those after the
        // violation.
        lista = r.pasos;
        return true;
    };
    // Removes chunks of the list, coarse ones first. Example: 10 steps start as 2 chunks of 5. If
    // dropping either half loses the failure, 4 chunks of 3 are tried ([0,3), [3,6), [6,9),
    // [9,10)), then 8 chunks of 2, then 10 of 1.
    size_t partes = 2;
    while (pasos.size() > 1 && intentos > 0) {
        // Ceiling division, so the last chunk may be shorter than the others.
        const size_t trozo = (pasos.size() + partes - 1) / partes;
        bool reducida = false;
        for (size_t inicio = 0; inicio < pasos.size() && intentos > 0; inicio += trozo) {
            std::vector<Paso> candidata(pasos.begin(), pasos.begin() + std::ptrdiff_t(inicio));
            candidata.insert(candidata.end(), pasos.begin() + std::ptrdiff_t(std::min(pasos.size(), inicio + trozo)),
                             pasos.end());
            // An empty candidate is never replayed, so a list of one step is returned as it is.
            if (!candidata.empty() && falla(candidata)) {
                pasos = std::move(candidata);
                // After a success one part fewer is tried on the shorter list, but never fewer
                // than two.
                partes = std::max<size_t>(partes - 1, 2);
                reducida = true;
                break;
            }
        }
        if (reducida)
            continue;
        // With one-step chunks and nothing removable, no smaller list is reachable this way.
        if (trozo == 1)
            break;
        // Capped at the list's size, so chunks never shrink below one step.
        partes = std::min(partes * 2, pasos.size());
    }
    return pasos;
}

QString informe(quint32 semilla, const ResultadoCorrida& corrida, const NuevaCopia& copia, int intentos)
{
    const QChar fin = QLatin1Char('\n');
    QString texto = QStringLiteral("Semilla %1: ").arg(semilla) + corrida.violacion.value_or(QString()) + fin
                    + QStringLiteral("Pasos (%1):").arg(corrida.pasos.size()) + fin + corrida.bitacora.join(fin) + fin;
    if (!corrida.violacion)
        return texto;
    const std::vector<Paso> corta = reduce(copia, corrida.pasos, *corrida.violacion, intentos);
    // Each replay runs on a fresh copy because earlier runs changed the ERP; the short list is
    // replayed once more to log its steps.
    const ResultadoCorrida repetida = reproduce(copia(), corta);
    texto += QStringLiteral("La lista más corta hallada (%1 pasos) da: ").arg(repetida.pasos.size())
             + repetida.violacion.value_or(QStringLiteral("(ya no falla)")) + fin + repetida.bitacora.join(fin) + fin;
    return texto;
}

} // namespace corrida
