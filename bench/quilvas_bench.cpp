// quilvas-bench NAME ARGS...: the benchmarks, each printing one line per
// figure with its target and exiting with 1 when a figure misses it.
#include "bench_articulos.h"
#include "bench_captura.h"
#include "bench_erp.h"
#include "bench_guardar.h"
#include "bench_impresion.h"
#include "bench_lista.h"
#include "bench_soak.h"
#include "bench_ventana_impresion.h"

#include "db/attachment.h"
#include "db/error.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char* argv[])
{
    // Printing lays text out with fonts, which need the GUI application, and
    // the print window needs widgets; neither is shown, so no display is needed.
    const bool ventana = argc > 1 && qstrcmp(argv[1], "ventana-impresion") == 0;
    // "ventana-impresion" implies printing too, so both print benchmarks get the offscreen
    // platform.
    const bool imprime = ventana || (argc > 1 && qstrcmp(argv[1], "impresion") == 0);
    // offscreen is set only when the environment names no platform of its own.
    if (imprime && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is created before any benchmark runs: QApplication for the print
    // window, QGuiApplication for printing, and QCoreApplication otherwise.
    std::unique_ptr<QCoreApplication> app;
    if (ventana)
        app = std::make_unique<QApplication>(argc, argv);
    else if (imprime)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    // Drops the program name. The first remaining argument picks the benchmark, and the rest are
    // handed to it.
    QStringList argumentos = app->arguments().mid(1);
    // With no arguments the name is empty, which falls through to the usage text.
    const QString nombre = argumentos.isEmpty() ? QString() : argumentos.takeFirst();
    int estado = 0;
    try {
        if (nombre == QLatin1String("erp"))
            estado = benchErp(argumentos);
        else if (nombre == QLatin1String("captura"))
            estado = benchCaptura(argumentos);
        else if (nombre == QLatin1String("guardar"))
            estado = benchGuardar(argumentos);
        else if (nombre == QLatin1String("lista"))
            estado = benchLista(argumentos);
        else if (nombre == QLatin1String("articulos"))
            estado = benchArticulos(argumentos);
        else if (nombre == QLatin1String("impresion"))
            estado = benchImpresion(argumentos);
        else if (nombre == QLatin1String("soak"))
            estado = benchSoak(argumentos);
        else if (nombre == QLatin1String("ventana-impresion"))
            estado = benchVentanaImpresion(argumentos);
        else {
            // An unknown or missing name prints the usage and exits with 2, apart from the 1 that
            // a caught error gives.
            std::fprintf(stderr, "Uso: quilvas-bench erp [--carpeta DIR] [--reusar] [--articulos N] [--clientes N]"
                                 " [--corridas N]\n"
                                 "     quilvas-bench captura DIR\n"
                                 "     quilvas-bench guardar DIR|HOST:DIR [--procesos P] [--ordenes N] [--lineas L]\n"
                                 "     quilvas-bench lista DIR [--ordenes N]\n"
                                 "     quilvas-bench articulos DIR\n"
                                 "     quilvas-bench impresion DIR [--corridas N]\n"
                                 "     quilvas-bench ventana-impresion DIR [--corridas N]\n"
                                 "     quilvas-bench soak DIR|HOST:DIR [--pasos N] [--semilla S]\n");
            estado = 2;
        }
    } catch (const db::Error& e) {
        // db::Error is caught first and printed with its Firebird code and message. Any other
        // std::exception prints only what().
        std::fprintf(stderr, "Error de Firebird %ld: %s\n", e.code(), qPrintable(e.message()));
        estado = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        estado = 1;
    }
    // Runs after success, after usage and after either caught error, before the status is
    // returned.
    db::shutdown();
    return estado;
}
