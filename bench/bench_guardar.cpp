// Orders saved at once by several workstation processes on one cash
// register, read back: throughput, save times, folios, complete orders. On
// an embedded folder also the figures of a single cashier on a large ERP.
#include "bench_guardar.h"

#include "caja_bench.h"
#include "estacion_guardar.h"
#include "figuras.h"
#include "orden_grande_bench.h"
#include "ubicacion_erp.h"

#include "db/query.h"
#include "shell/sesion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// 600 000 ms, the limit for each wait on a workstation's output or input.
constexpr int kEsperaMs = 600000;

struct Opciones {
    QString ubicacion;
    int procesos = 1;
    int ordenes = 20;
    int lineas = 5;
    // When set, this process is a workstation and not the coordinator.
    int estacion = 0; // a workstation process started by the benchmark (its seed)
};

bool leeOpciones(const QStringList& args, Opciones& o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Each numeric option takes the next argument. args.value gives an empty string past the
        // end, which fails toInt, so a missing value returns false, as does any value below 1.
        int* destino = a == QLatin1String("--procesos") ? &o.procesos
                       : a == QLatin1String("--ordenes") ? &o.ordenes
                       : a == QLatin1String("--lineas")  ? &o.lineas
                       : a == QLatin1String("--estacion") ? &o.estacion
                                                           : nullptr;
        if (destino) {
            bool ok = false;
            *destino = args.value(++i).toInt(&ok);
            if (!ok || *destino < 1)
                return false;
        } else if (a.startsWith(QLatin1Char('-')) || !o.ubicacion.isEmpty()) {
            return false;
        } else {
            o.ubicacion = a;
        }
    }
    return !o.ubicacion.isEmpty();
}

// One "orden" line from a workstation: id, folio, line count and save time in ms.
struct Guardada {
    int id = 0;
    QString folio;
    int partidas = 0;
    double ms = 0;
};

struct Resultados {
    std::vector<Guardada> guardadas;
    QMap<QString, int> repetidos; // refused saves made again, by message
    int fallidas = 0;             // workstations that ended in error
    double segundos = 0;
};

Resultados ejecutaEstaciones(const UbicacionErp& ubicacion, const Opciones& o)
{
    std::vector<std::unique_ptr<QProcess>> estaciones;
    for (int k = 1; k <= o.procesos; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each workstation is this same executable, run with "guardar" and --estacion k. k runs
        // from 1 to procesos and is also its seed. stderr goes straight to the console, while
        // stdout is kept to be parsed.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("guardar"), ubicacion.texto(), QStringLiteral("--ordenes"), QString::number(o.ordenes),
                  QStringLiteral("--lineas"), QString::number(o.lineas), QStringLiteral("--estacion"),
                  QString::number(k)});
        estaciones.push_back(std::move(p));
    }
    Resultados r;
    for (auto& p : estaciones) {
        // Every workstation must print "listo". One that exits first leaves no such line, and the
        // run throws.
        while (!p->canReadLine() && p->state() != QProcess::NotRunning)
            p->waitForReadyRead(kEsperaMs);
        if (p->readLine().trimmed() != "listo")
            throw std::runtime_error("una estación no se conectó");
    }
    // The clock starts once all are connected, so connection time is not counted. A newline to
    // each one is the start signal.
    QElapsedTimer timer;
    timer.start();
    for (auto& p : estaciones) {
        p->write("\n");
        p->waitForBytesWritten(kEsperaMs);
    }
    for (auto& p : estaciones) {
        // The input is closed, then each is waited for with no timeout. An abnormal exit or a
        // nonzero code counts as failed.
        p->closeWriteChannel();
        if (!p->waitForFinished(-1) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            ++r.fallidas;
    }
    r.segundos = double(timer.nsecsElapsed()) / 1e9;
    for (auto& p : estaciones) {
        // Output is parsed only after every process has ended. "orden" lines must have exactly 5
        // fields. A "repetido " line is counted by the text after its 9-character prefix.
        for (const QString& linea : QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList partes = linea.split(QLatin1Char(' '));
            if (partes.value(0) == QLatin1String("orden") && partes.size() == 5)
                r.guardadas.push_back({partes[1].toInt(), partes[2], partes[3].toInt(), partes[4].toDouble()});
            else if (partes.value(0) == QLatin1String("repetido"))
                ++r.repetidos[linea.mid(9)];
        }
    }
    return r;
}

// What the database holds of the saved orders.
struct Revision {
    int escritas = 0;
    int completas = 0;
    int foliosDistintos = 0;
    int foliosRepetidos = 0; // orders whose folio another order of type O also has
};

Revision revisa(const UbicacionErp& ubicacion, const std::vector<Guardada>& guardadas)
{
    Sesion sesion;
    ubicacion.conecta(sesion);
    auto q = sesion.creaQuery(true);
    // Prepared once and run for each saved id. It returns the folio, the line count, the zrt
    // header count, the zrt lines joined to this order, and the number of type-O orders sharing
    // the folio.
    q->prepare(QStringLiteral(
        "select d.folio,\n"
        "  (select count(*) from doctos_pv_det l where l.docto_pv_id = d.docto_pv_id),\n"
        "  (select count(*) from zrt_doctos_pv s where s.docto_pv_id = d.docto_pv_id),\n"
        "  (select count(*) from zrt_doctos_pv_det s join doctos_pv_det l\n"
        "     on l.docto_pv_det_id = s.zrt_docto_pv_det_id where l.docto_pv_id = d.docto_pv_id),\n"
        "  (select count(*) from doctos_pv o where o.tipo_docto = 'O' and o.folio = d.folio)\n"
        "from doctos_pv d\n"
        "where d.docto_pv_id = :id and d.tipo_docto = 'O'"));
    Revision r;
    QSet<QString> folios;
    for (const Guardada& g : guardadas) {
        q->setParam(QStringLiteral("id"), g.id);
        q->execute();
        if (q->next()) {
            ++r.escritas;
            folios.insert(q->string(0));
            // Complete means the same folio as reported, the reported line count, exactly one zrt
            // header and one zrt row per line.
            if (q->string(0) == g.folio && q->toInt(1) == g.partidas && q->toInt(2) == 1 && q->toInt(3) == g.partidas)
                ++r.completas;
            if (q->toInt(4) > 1)
                ++r.foliosRepetidos;
        }
        // Closed before the next id is bound and executed.
        q->close();
    }
    // Counts only folios of orders found in the database.
    r.foliosDistintos = int(folios.size());
    return r;
}

double maximo(const std::vector<double>& valores)
{
    return valores.empty() ? 0 : *std::max_element(valores.begin(), valores.end());
}

} // namespace

int benchGuardar(const QStringList& argumentos)
{
    Opciones o;
    if (!leeOpciones(argumentos, o)) {
        std::fprintf(stderr,
                     "Uso: quilvas-bench guardar DIR|HOST:DIR [--procesos P] [--ordenes N] [--lineas L]\n"
                     "  Un ERP hecho por quilvas-demo (DIR: motor embebido; HOST:DIR: servidor Firebird, con la\n"
                     "  contraseña de SYSDBA en ISC_PASSWORD). Instala el esquema y configura caja y cajero de\n"
                     "  SYSDBA si faltan; P procesos (1) guardan N órdenes (20) de L partidas (5) cada uno en la\n"
                     "  misma caja. En una carpeta embebida mide además una orden de 50 partidas, su reapertura\n"
                     "  y la carga de los clientes. Varios procesos requieren el servidor.\n");
        return 2;
    }
    const UbicacionErp ubicacion(o.ubicacion);
    // A workstation process does its own saving and returns its own status.
    if (o.estacion > 0)
        return estacionGuardar(ubicacion, o.ordenes, o.lineas, quint32(o.estacion));
    // The embedded engine keeps a database to the one process that opened it.
    if (!ubicacion.servidor() && o.procesos > 1) {
        std::fprintf(stderr, "Varios procesos requieren un servidor (HOST:DIR): con el motor embebido una base de\n"
                             "datos la abre un solo proceso a la vez.\n");
        return 2;
    }

    int caja = 0;
    {
        // The block ends this session before any workstation starts, so during the run only the
        // workstations are attached.
        Sesion sesion;
        ubicacion.conectaEInstala(sesion);
        // Returns text describing what it configured, and an empty string when nothing was
        // missing.
        const QString configurados = configuraCaja(sesion);
        if (!configurados.isEmpty())
            Figuras::imprime(configurados);
        caja = contextoDeCaja(sesion).CajaID;
    }
    Figuras::imprime(QStringLiteral("ERP %1: %2 procesos × %3 órdenes de %4 partidas en la caja %5")
                         .arg(ubicacion.texto())
                         .arg(o.procesos)
                         .arg(o.ordenes)
                         .arg(o.lineas)
                         .arg(caja));

    const Resultados r = ejecutaEstaciones(ubicacion, o);
    std::vector<double> tiempos;
    for (const Guardada& g : r.guardadas)
        tiempos.push_back(g.ms);
    // E.g. 3 processes × 20 orders gives 60 expected.
    const int esperadas = o.procesos * o.ordenes;
    const Revision revision = revisa(ubicacion, r.guardadas);
    int repetidos = 0;
    for (auto it = r.repetidos.cbegin(); it != r.repetidos.cend(); ++it)
        repetidos += it.value();

    // Saved orders divided by the time from the start signal to the last exit.
    Figuras::imprime(QStringLiteral("Órdenes por segundo (partidas capturadas y guardadas): %1").arg(double(r.guardadas.size()) / r.segundos, 0, 'f', 1));
    Figuras::imprime(QStringLiteral("Guardado, mediana: %1 ms").arg(Figuras::mediana(tiempos), 0, 'f', 2));
    Figuras::imprime(QStringLiteral("Guardado, peor: %1 ms").arg(maximo(tiempos), 0, 'f', 2));
    Figuras::imprime(QStringLiteral("Guardados rechazados por un bloqueo y hechos de nuevo: %1").arg(repetidos));
    for (auto it = r.repetidos.cbegin(); it != r.repetidos.cend(); ++it)
        Figuras::imprime(QStringLiteral("  %1: %2").arg(it.key()).arg(it.value()));
    Figuras::imprime(QStringLiteral("Folios distintos: %1 de %2").arg(revision.foliosDistintos).arg(esperadas));
    Figuras::imprime(QStringLiteral("Órdenes escritas: %1 de %2").arg(revision.escritas).arg(esperadas));
    Figuras::imprime(QStringLiteral("Órdenes completas con sus partidas: %1 de %2").arg(revision.completas).arg(esperadas));
    // Correct needs no failed workstation and no shared folio, with distinct folios, written
    // orders and complete orders all equal to the expected count.
    bool correcto = r.fallidas == 0 && revision.foliosRepetidos == 0 && revision.foliosDistintos == esperadas
                    && revision.escritas == esperadas && revision.completas == esperadas;
    if (r.fallidas > 0)
        Figuras::imprime(QStringLiteral("Estaciones que terminaron con error: %1").arg(r.fallidas));
    if (revision.foliosRepetidos > 0)
        Figuras::imprime(QStringLiteral("Órdenes con un folio repetido: %1").arg(revision.foliosRepetidos));

    // The large-order figures run only on an embedded folder, and their limits also decide the
    // exit status.
    if (!ubicacion.servidor()) {
        Figuras figuras;
        mideOrdenGrande(ubicacion, figuras);
        correcto = correcto && figuras.cumplen();
    }
    return correcto ? 0 : 1;
}
