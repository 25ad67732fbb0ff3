/*
 * Runs one workstation of the concurrent save benchmark. Messages are counted instead of shown, a
 * capture is prepared on the benchmark cash register, and the order's customer and articles are
 * read once. After one line arrives on standard input, each order is filled and saved. A save
 * refused for a lock or conflict is retried, and one result line per order goes to standard
 * output.
 */
#include "estacion_guardar.h"

#include "caja_bench.h"
#include "mensajes_contados.h"
#include "orden_bench.h"
#include "ubicacion_erp.h"

#include "capture/captura.h"
#include "shell/sesion.h"

#include <QElapsedTimer>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// Most save attempts for one order before the workstation gives up and throws.
constexpr int kIntentos = 1000;

// Whether the last message asks to save again, judged only by its opening words.
bool vuelveAGuardar(const QString& texto)
{
    return texto.startsWith(QStringLiteral("Bloqueo de datos, vuelva a guardar en un momento"))
           || texto.startsWith(QStringLiteral("Conflicto de datos, vuelva a guardar en un momento"));
}

} // namespace

int estacionGuardar(const UbicacionErp& ubicacion, int ordenes, int lineas, quint32 semilla)
{
    MensajesContados mensajes;
    MensajePresenter* anterior = instalaPresentadorMensajes(&mensajes);
    // Its destructor restores the previous presenter on every way out of the function, a throw
    // included.
    struct Restaura {
        MensajePresenter* anterior;
        ~Restaura() { instalaPresentadorMensajes(anterior); }
    } restaura{anterior};

    Sesion sesion;
    ubicacion.conecta(sesion);
    const ContextoCaptura contexto = contextoDeCaja(sesion);
    const OrdenBench orden(sesion, contexto.Precio1);
    QRandomGenerator azar(semilla);
    Captura captura(sesion, contexto);
    captura.muestra();
    captura.ajustes().OrdenSinImp = true;

    // The flush sends "listo" at once. The blocking getline then holds every workstation until its
    // start line arrives.
    std::printf("listo\n");
    std::fflush(stdout);
    std::string linea;
    std::getline(std::cin, linea);

    for (int i = 0; i < ordenes; ++i) {
        orden.llena(captura, lineas, azar);
        const int partidas = captura.mDetalle().partidas();
        for (int intento = 1;; ++intento) {
            // mensajes.ultimo is what decides a retry. Resetting the count per attempt keeps each
            // attempt's messages apart.
            mensajes.cuenta = 0;
            QElapsedTimer timer;
            timer.start();
            const bool guardada = captura.Guarda(false);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            if (guardada) {
                std::printf("orden %d %s %d %.3f\n", captura.encabezado().FolioInt,
                            qPrintable(captura.encabezado().FolioFact), partidas, ms);
                break;
            }
            // A refusal for any other reason, or one still refused on the 1000th attempt, ends the
            // workstation with that message.
            if (!vuelveAGuardar(mensajes.ultimo) || intento == kIntentos)
                throw std::runtime_error("no se guardó la orden: " + mensajes.ultimo.toStdString());
            // Only the message text up to its first comma is printed.
            std::printf("repetido %s\n", qPrintable(mensajes.ultimo.section(QLatin1Char(','), 0, 0)));
        }
        std::fflush(stdout);
    }
    return 0;
}
