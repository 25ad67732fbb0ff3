/*
 * Measures a single workstation on a large ERP. It saves 3 warm-up and 20 measured orders of 50
 * lines, reopens the measured ones, then loads the customers 5 times. Medida::mide wraps each
 * operation and records its wall time, the process's CPU time and the statements it executed.
 * Medida::imprime reports their medians through Figuras, and only the wall-time median is checked
 * against a target in milliseconds.
 */
#include "orden_grande_bench.h"

#include "caja_bench.h"
#include "figuras.h"
#include "mensajes_contados.h"
#include "orden_bench.h"
#include "ubicacion_erp.h"

#include "capture/captura.h"
#include "comun/tabla_memoria.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <QElapsedTimer>

#include <ctime>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr int kLineas = 50;
constexpr int kCalentamiento = 3; // orders left out of the figures
constexpr int kOrdenes = 20;
// How many times CargaClientes is run and measured.
constexpr int kCargasClientes = 5;

// Wall time is what the cashier waits; the process's CPU time (the
// embedded engine included) tells how much of it a loaded machine added.
struct Medida {
    std::vector<double> ms;
    std::vector<double> msCpu;
    std::vector<double> sentencias;

    // Returns the operation's own result, so the caller can test for failure after the time has
    // been recorded.
    template <typename F>
    auto mide(F&& operacion)
    {
        // The statement count is the difference of a counter read before and after, so it includes
        // every statement counted while the operation runs.
        const quint64 antes = db::Query::executedStatements();
        const std::clock_t cpu = std::clock();
        QElapsedTimer timer;
        timer.start();
        auto resultado = operacion();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        // clock() measures this process's CPU time, which is turned into milliseconds through
        // CLOCKS_PER_SEC.
        msCpu.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
        sentencias.push_back(double(db::Query::executedStatements() - antes));
        return resultado;
    }
    void imprime(Figuras& figuras, const QString& texto, double objetivoMs)
    {
        // Only the wall-time median counts toward the exit status. The CPU time and statement
        // medians are printed for reference.
        figuras.menorQue(texto + QStringLiteral(", mediana"), Figuras::mediana(ms), objetivoMs, QStringLiteral("ms"), 2);
        Figuras::imprime(texto + QStringLiteral(", tiempo de CPU del proceso (mediana): %1 ms")
                                     .arg(Figuras::mediana(msCpu), 0, 'f', 2));
        Figuras::imprime(texto + QStringLiteral(", sentencias (mediana): %1").arg(Figuras::mediana(sentencias)));
    }
};

} // namespace

void mideOrdenGrande(const UbicacionErp& ubicacion, Figuras& figuras)
{
    MensajesContados mensajes;
    MensajePresenter* anterior = instalaPresentadorMensajes(&mensajes);
    struct Restaura {
        MensajePresenter* anterior;
        ~Restaura() { instalaPresentadorMensajes(anterior); }
    } restaura{anterior};

    Sesion sesion;
    ubicacion.conecta(sesion);
    const ContextoCaptura contexto = contextoDeCaja(sesion);
    const OrdenBench orden(sesion, contexto.Precio1);
    // A fixed seed makes every run fill the same articles and quantities.
    QRandomGenerator azar(20240612);
    Captura captura(sesion, contexto);
    captura.muestra();
    captura.ajustes().OrdenSinImp = true;

    Medida guardado, calentamiento;
    std::vector<std::pair<int, QString>> guardadas;
    for (int i = 0; i < kCalentamiento + kOrdenes; ++i) {
        orden.llena(captura, kLineas, azar);
        // The warm-up orders are measured into a Medida that is never printed, so they stay out of
        // the figures.
        Medida& medida = i < kCalentamiento ? calentamiento : guardado;
        if (!medida.mide([&] { return captura.Guarda(false); }))
            throw std::runtime_error("no se guardó la orden de 50 partidas: " + mensajes.ultimo.toStdString());
        // The id and folio of each saved order, kept for the reopening below.
        guardadas.emplace_back(captura.encabezado().FolioInt, captura.encabezado().vFolio);
    }
    guardado.imprime(figuras, QStringLiteral("Guardar una orden de %1 partidas (%2 órdenes)").arg(kLineas).arg(kOrdenes),
                     60);

    Medida reapertura;
    // Starts after the warm-up entries, so exactly the 20 measured orders are reopened.
    for (size_t i = kCalentamiento; i < guardadas.size(); ++i)
        if (!reapertura.mide([&] { return captura.CargaOrden(guardadas[i].first, guardadas[i].second); }))
            throw std::runtime_error("no se pudo reabrir la orden " + guardadas[i].second.toStdString());
    reapertura.imprime(figuras, QStringLiteral("Reabrir la orden (CargaOrden)"), 30);

    Medida clientes;
    for (int i = 0; i < kCargasClientes; ++i)
        clientes.mide([&] {
            captura.CargaClientes();
            return true;
        });
    // The count shown is the number of customers after the last load.
    clientes.imprime(figuras,
                     QStringLiteral("Cargar los %1 clientes (CargaClientes, %2 cargas)")
                         .arg(captura.mClientes().numeroRegistros())
                         .arg(kCargasClientes),
                     500);
}
