// Opening the print window on a large ERP, embedded: its creation with the
// printer list and the formats of a folder of 30, until it is ready to show.
#include "bench_ventana_impresion.h"

#include "figuras.h"
#include "mensajes_contados.h"
#include "carpeta_y_numero.h"
#include "ubicacion_erp.h"

#include "db/query.h"
#include "printing/tfimprimirformat.h"
#include "shell/formatos_instalados.h"
#include "shell/sesion.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QPrinterInfo>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Size of the test folder, and also the count the window must list for the run to pass.
constexpr int kFormas = 30;

struct Opciones {
    QString carpeta;
    int corridas = 11;
};

// A folder of kFormas formats, the installed templates in turn, on the
// session's configuration transaction: the window reads through it, and
// rolling it back leaves nothing behind. Returns the folder's id.
int carpetaDeFormas(Sesion& sesion)
{
    // The folder and its items go on the configuration transaction, and DeshaceConfig at the end
    // discards them.
    sesion.IniciaConfig();
    db::Query& q = sesion.qConfig();
    // The insert returns the new folder's id; parent_id 0 places the folder at the top level.
    const int carpeta = q.scalar(QStringLiteral("insert into rb_folder (name, parent_id) values (:nombre, 0)"
                                                " returning folder_id"),
                                 {{QStringLiteral("nombre"), QStringLiteral("Bench ventana de impresión")}})
                            .toInt();
    const std::vector<FormatoInstalado> instalados = FormatosInstalados();
    for (int i = 0; i < kFormas; ++i) {
        // Cycles through the installed templates: with 4 installed, items 1 to 30 use templates 0,
        // 1, 2, 3, 0 and so on.
        const FormatoInstalado& f = instalados[size_t(i) % instalados.size()];
        q.exec(QStringLiteral("insert into rb_item (folder_id, name, template) values (:carpeta, :nombre, :plantilla)"),
               {{QStringLiteral("carpeta"), carpeta},
                {QStringLiteral("nombre"), QStringLiteral("%1 %2").arg(f.nombre).arg(i + 1, 2, 10, QLatin1Char('0'))},
                {QStringLiteral("plantilla"), f.plantilla}});
    }
    return carpeta;
}

} // namespace

int benchVentanaImpresion(const QStringList& argumentos)
{
    Opciones o;
    if (!leeCarpetaYNumero(argumentos, QLatin1String("--corridas"), o.carpeta, o.corridas)) {
        std::fprintf(stderr, "Uso: quilvas-bench ventana-impresion DIR [--corridas N]\n"
                             "  DIR: un ERP hecho por quilvas-demo (quilvas-bench erp), abierto con el motor embebido.\n"
                             "  Mide, mediana de N corridas (11), la creación de la ventana \"Imprimir\" con la lista de\n"
                             "  impresoras y una carpeta de 30 formas, hasta que está lista para mostrarse (sin dejar\n"
                             "  nada en la base de datos).\n");
        return 2;
    }
    const std::optional<UbicacionErp> erp = ErpEmbebido(o.carpeta, "ventana-impresion");
    if (!erp)
        return 2;
    const UbicacionErp& ubicacion = *erp;
    Sesion sesion;
    ubicacion.conectaEInstala(sesion);
    // While the runs go on, messages the window raises are counted by MensajesContados rather than
    // shown. The previous presenter is put back after the runs.
    MensajesContados mensajes;
    MensajePresenter* anterior = instalaPresentadorMensajes(&mensajes);
    const int carpeta = carpetaDeFormas(sesion);
    // The update transaction is opened after the folder exists, and the window is given
    // fbUpdateTrans.
    sesion.IniciaTransacciones();

    std::vector<double> ms;
    int formas = 0;
    // The first run warms the caches.
    for (int r = 0; r <= o.corridas; ++r) {
        QElapsedTimer timer;
        timer.start();
        // The timer covers only construction. The window is destroyed at the end of each
        // iteration, after the time is recorded.
        TfImprimirFormat ventana(sesion, sesion.fbUpdateTrans, carpeta);
        if (r > 0)
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Taken from the last run's window; every run builds the same list.
        formas = int(ventana.lbFormas->count());
    }
    // The update transaction is rolled back before the configuration one, which removes the test
    // folder.
    sesion.DeshaceActualizacion();
    sesion.DeshaceConfig();
    instalaPresentadorMensajes(anterior);
    // Checked only after both rollbacks and the presenter's restore, so a throw here leaves
    // neither the folder nor the counting presenter in place.
    if (formas != kFormas)
        throw std::runtime_error("la ventana listó " + std::to_string(formas) + " formas");
    if (mensajes.cuenta > 0)
        throw std::runtime_error("la ventana mostró un mensaje: " + mensajes.ultimo.toStdString());

    Figuras figuras;
    Figuras::imprime(QStringLiteral("Abrir la ventana \"Imprimir\" (%1 impresoras, %2 formas), mediana de %3 corridas:")
                         .arg(QPrinterInfo::availablePrinterNames().size())
                         .arg(formas)
                         .arg(o.corridas));
    // The median creation time must stay under 100 ms.
    figuras.menorQue(QStringLiteral("  creación hasta lista para mostrarse"), Figuras::mediana(ms), 100,
                     QStringLiteral("ms"), 1);
    return figuras.cumplen() ? 0 : 1;
}
