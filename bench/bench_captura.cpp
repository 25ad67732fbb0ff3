// Capture on a large ERP, embedded: adding articles by typed key (every
// look-up, the discount procedure, stock, tiers and totals), the statements
// one addition runs, and the totals of a 500-line document.
#include "bench_captura.h"

#include "erp_generado.h"
#include "figuras.h"
#include "mensajes_contados.h"

#include "capture/captura.h"
#include "capture/diario_captura.h"
#include "comun/mensaje.h"
#include "db/query.h"
#include "shell/derechos.h"
#include "shell/instalacion.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace {

// The demo's price lists: "Precio de lista" (cash and fallback) and "Crédito".
constexpr int kListaContado = 1;
// Passed as Precio2 in the capture context; the cash list is Precio1 and PrecioLista.
constexpr int kListaCredito = 4;
// Its first cash register, cashier, warehouse and branch.
constexpr int kCaja = 1, kCajero = 1, kAlmacen = 1, kSucursal = 1;

constexpr int kCalentamiento = 20;    // additions left out of the figures
constexpr int kAdiciones = 400;       // measured additions
// A new document every 50 additions, so a document never holds more than 50 lines while timing.
constexpr int kLineasPorDocumento = 50;
// Lines in the document used to time CalculaTotales.
constexpr int kLineasDocumentoGrande = 500;
// Repetitions of CalculaTotales on that one document.
constexpr int kCorridasTotales = 1000;

// id is used to add lines directly with AgregaArtDoc; clave is what is typed through ValidaClave.
struct Articulo {
    int id = 0;
    QString clave;
};

db::ConnectionParams embebida(const QString& archivo)
{
    // Embedded access: only the file and the user are set, with no password or host.
    db::ConnectionParams p;
    p.database = archivo;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

void conecta(Sesion& sesion, const ErpGenerado& erp)
{
    // All three databases get their parameters before any of them connects.
    sesion.fbConfig.setParams(embebida(erp.config()));
    sesion.fbMetadatos.setParams(embebida(erp.metadatos()));
    sesion.fbDatabase.setParams(embebida(erp.empresa()));
    sesion.fbConfig.connect();
    sesion.fbMetadatos.connect();
    sesion.fbDatabase.connect();
    sesion.Usuario = QStringLiteral("SYSDBA");
    sesion.Usuario_Id = QStringLiteral("0");
    // Permissions are loaded as SYSDBA before the schema installation runs on the session.
    CargaPermisos(sesion);
    QStringList bitacora;
    // Each installation log line is kept, so a failed install throws with the whole log in its
    // message.
    const auto resultado = InstalacionEsquema::ejecuta(sesion, [&](const QString& linea) { bitacora << linea; });
    if (resultado != InstalacionEsquema::Resultado::Completa)
        throw std::runtime_error("la instalación del esquema no terminó:\n"
                                 + bitacora.join(QLatin1Char('\n')).toStdString());
}

// The main key of every active article.
std::vector<Articulo> articulosActivos(Sesion& sesion)
{
    auto q = sesion.creaQuery(true);
    // One row per active article that has a key in the role marked es_ppal = 'S'.
    q->exec(QStringLiteral("select a.articulo_id, c.clave_articulo\n"
                           "from articulos a\n"
                           "  join claves_articulos c on c.articulo_id = a.articulo_id\n"
                           "  join roles_claves_articulos r on r.rol_clave_art_id = c.rol_clave_art_id\n"
                           "where r.es_ppal = 'S' and a.estatus = 'A'"));
    std::vector<Articulo> articulos;
    while (q->next())
        articulos.push_back({q->toInt(0), q->string(1)});
    // Thrown here because alAzar would otherwise index an empty vector.
    if (articulos.empty())
        throw std::runtime_error("el ERP no tiene artículos activos");
    return articulos;
}

// An active customer on a cash term with a salesperson: the path with the
// commission and the cash prices.
int clienteDeContado(Sesion& sesion)
{
    // "Cash" means the payment condition has no term with dias_plazo > 0. The customer is ordered
    // by id, so every run picks the same one. scalar gives null when no row matches.
    const QVariant id = sesion.creaQuery(true)->scalar(
        QStringLiteral("select first 1 c.cliente_id\n"
                       "from clientes c\n"
                       "where c.estatus = 'A' and c.vendedor_id is not null and c.cond_pago_id is not null\n"
                       "  and not exists (select 1 from plazos_cond_pag p\n"
                       "                  where p.cond_pago_id = c.cond_pago_id and p.dias_plazo > 0)\n"
                       "order by c.cliente_id"));
    if (id.isNull())
        throw std::runtime_error("el ERP no tiene un cliente activo de contado con vendedor");
    return id.toInt();
}

ContextoCaptura contexto()
{
    ContextoCaptura c;
    c.CajaID = kCaja;
    c.CajeroID = kCajero;
    c.AlmID = kAlmacen;
    c.IDAlmacen = kAlmacen;
    c.suc_id = kSucursal;
    c.Precio1 = kListaContado;
    c.Precio2 = kListaCredito;
    c.PrecioLista = kListaContado;
    c.NuevoD = true;
    c.EsOV = true;
    c.columnaDescuento = true;
    c.modificarDescuento = true;
    return c;
}

void nuevoDocumento(Captura& captura, int cliente)
{
    // The new document is opened first, and only then the customer is selected.
    captura.NuevoDocumento(false);
    if (!captura.SeleccionaCliente(cliente))
        throw std::runtime_error("el cliente del documento fue rechazado");
}

// Wall time is what the cashier waits; the process's CPU time tells how
// much of it a loaded machine added.
struct Adicion {
    // Elapsed time, process CPU time and statements run, all for one addition.
    double ms = 0;
    double msCpu = 0;
    quint64 sentencias = 0;
};

Adicion agregaPorClave(Captura& captura, const QString& clave)
{
    // The statement counter is sampled before and after, so the difference is this addition's
    // count, e.g. 1 200 before and 1 207 after gives 7.
    const quint64 antes = db::Query::executedStatements();
    const std::clock_t cpu = std::clock();
    QElapsedTimer timer;
    timer.start();
    const ResultadoCelda resultado = captura.ValidaClave(clave);
    // clock() ticks are turned into ms: ticks × 1000 / CLOCKS_PER_SEC.
    const Adicion a{double(timer.nsecsElapsed()) / 1e6, double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC,
                    db::Query::executedStatements() - antes};
    // The check comes after all three readings, so it does not add to the time.
    if (resultado != ResultadoCelda::Aceptada)
        throw std::runtime_error("la clave " + clave.toStdString() + " no se agregó");
    return a;
}

double maximo(const std::vector<double>& valores)
{
    // An empty vector gives 0 rather than dereferencing end().
    return valores.empty() ? 0 : *std::max_element(valores.begin(), valores.end());
}

} // namespace

int benchCaptura(const QStringList& argumentos)
{
    if (argumentos.size() != 1 || argumentos[0].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "Uso: quilvas-bench captura DIR\n"
                             "  DIR: un ERP generado por quilvas-demo; si está vacío se genera uno de 100 000\n"
                             "  artículos y 50 000 clientes. Deja activas las políticas de descuento y la\n"
                             "  captura rápida en sus ajustes.\n");
        return 2;
    }
    // If the folder holds no ERP, one is generated and its time printed before any connection is
    // made.
    ErpGenerado erp{QDir(argumentos[0]).absolutePath()};
    if (!erp.existe())
        Figuras::imprime(QStringLiteral("ERP generado en %1 s").arg(erp.genera(), 0, 'f', 1));

    MensajesContados mensajes;
    // The counter replaces the message presenter, so messages during additions are counted instead
    // of shown. Restaura's destructor puts the previous one back on return and on any throw.
    MensajePresenter* anterior = instalaPresentadorMensajes(&mensajes);
    struct Restaura {
        MensajePresenter* anterior;
        ~Restaura() { instalaPresentadorMensajes(anterior); }
    } restaura{anterior};

    Sesion sesion;
    conecta(sesion, erp);
    // The full path: the discount procedure on every addition, the discount
    // column visible; each addition leaves a new blank row for the next key.
    sesion.registro().escribe(QStringLiteral("PoliticasDesc"), QStringLiteral("S"));
    sesion.registro().escribe(QStringLiteral("CapturaRapida"), QStringLiteral("S"));
    sesion.registro().escribe(QStringLiteral("AcumularArticulosIguales"), QStringLiteral("N"));

    const std::vector<Articulo> articulos = articulosActivos(sesion);
    const int cliente = clienteDeContado(sesion);
    Figuras::imprime(QStringLiteral("ERP %1: %2 artículos activos; cliente %3, de contado")
                         .arg(erp.carpeta)
                         .arg(articulos.size())
                         .arg(cliente));

    // A fixed seed draws the same article sequence on every run, so runs can be compared.
    QRandomGenerator azar(20240611);
    // bounded(n) gives 0 … n−1, a valid index for a non-empty vector.
    const auto alAzar = [&](const std::vector<Articulo>& de) { return de[azar.bounded(quint32(de.size()))]; };

    Captura captura(sesion, contexto());
    captura.muestra();
    nuevoDocumento(captura, cliente);

    // Half the additions take an article not added before (its tiers are
    // read), half one already added (its tiers are known).
    std::vector<Articulo> agregados;
    std::vector<double> tiempos, tiemposCpu, tiemposPrimera, tiemposRepetida, sentenciasPrimera, sentenciasRepetida;
    // 420 additions. A new document opens at i = 0, 50, 100, …, and the first 20 are not measured.
    for (int i = 0; i < kCalentamiento + kAdiciones; ++i) {
        if (i % kLineasPorDocumento == 0)
            nuevoDocumento(captura, cliente);
        // Odd i repeats an article. At i = 1, agregados already holds the article from i = 0, so
        // alAzar never draws from an empty vector.
        const bool repetida = i % 2 == 1;
        const Articulo articulo = repetida ? alAzar(agregados) : alAzar(articulos);
        const Adicion a = agregaPorClave(captura, articulo.clave);
        // Warm-up additions also go into agregados, so they can be repeated later.
        agregados.push_back(articulo);
        if (i < kCalentamiento)
            continue;
        tiempos.push_back(a.ms);
        tiemposCpu.push_back(a.msCpu);
        (repetida ? tiemposRepetida : tiemposPrimera).push_back(a.ms);
        (repetida ? sentenciasRepetida : sentenciasPrimera).push_back(double(a.sentencias));
    }

    Figuras figuras;
    Figuras::imprime(QStringLiteral("Agregar un artículo por su clave, %1 adiciones (%2 mensajes mostrados):")
                         .arg(kAdiciones)
                         .arg(mensajes.cuenta));
    // The median addition must stay under 5 ms.
    figuras.menorQue(QStringLiteral("  mediana"), Figuras::mediana(tiempos), 5, QStringLiteral("ms"), 3);
    Figuras::imprime(QStringLiteral("  mediana del tiempo de CPU del proceso: %1 ms")
                         .arg(Figuras::mediana(tiemposCpu), 0, 'f', 3));
    Figuras::imprime(QStringLiteral("  mediana, primera vez del artículo: %1 ms; repetido: %2 ms")
                         .arg(Figuras::mediana(tiemposPrimera), 0, 'f', 3)
                         .arg(Figuras::mediana(tiemposRepetida), 0, 'f', 3));
    // At most 8 statements for the median first-time addition, and the same for repeats below.
    figuras.hasta(QStringLiteral("  sentencias, primera vez del artículo (mediana)"),
                  Figuras::mediana(sentenciasPrimera), 8, QString(), 0);
    Figuras::imprime(QStringLiteral("  sentencias, primera vez del artículo (máximo): %1")
                         .arg(maximo(sentenciasPrimera)));
    figuras.hasta(QStringLiteral("  sentencias, artículo repetido (mediana)"), Figuras::mediana(sentenciasRepetida),
                  8, QString(), 0);
    Figuras::imprime(QStringLiteral("  sentencias, artículo repetido (máximo): %1").arg(maximo(sentenciasRepetida)));

    // The same additions with the capture journal the window keeps: each
    // addition's time includes writing the journal, as the window does
    // at the end of the event.
    QTemporaryDir carpetaDiario;
    // The journal is attached to the same Captura, so from here on every addition is also written
    // to it.
    DiarioCaptura diario(captura, {sesion.Usuario, QStringLiteral("bench"), erp.empresa()}, carpetaDiario.path());
    std::vector<double> conDiario;
    double bytesPorLinea = 0;
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < kCalentamiento + kAdiciones; ++i) {
        if (i % kLineasPorDocumento == 0)
            nuevoDocumento(captura, cliente);
        // Same split as the first pass. Repeats draw only from articles of the first pass, since
        // agregados no longer grows.
        const Articulo articulo = i % 2 == 1 ? alAzar(agregados) : alAzar(articulos);
        QElapsedTimer timer;
        timer.start();
        agregaPorClave(captura, articulo.clave);
        // The timer stops only after pending events run, so the work queued by the addition is
        // inside the measurement.
        QCoreApplication::processEvents();
        if (i < kCalentamiento)
            continue;
        conDiario.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Recomputed on every addition, so the last value is kept. qMax avoids dividing by zero
        // when the document has no lines.
        bytesPorLinea = double(diario.bytesEscritos()) / qMax(1, captura.mDetalle().partidas());
    }
    // Total time of the second pass, warm-up included, used as the divisor for syncs per second.
    const double segundos = double(reloj.elapsed()) / 1000.0;
    Figuras::imprime(QStringLiteral("Con el diario de captura, %1 adiciones: mediana %2 ms; %3 escrituras, %4 bytes por "
                                    "partida, %5 pasadas al disco por segundo")
                         .arg(kAdiciones)
                         .arg(Figuras::mediana(conDiario), 0, 'f', 3)
                         .arg(diario.escrituras())
                         .arg(bytesPorLinea, 0, 'f', 0)
                         .arg(double(diario.sincronizaciones()) / segundos, 0, 'f', 2));
    // The difference of the two medians must stay below 0.2 ms.
    figuras.menorQue(QStringLiteral("  lo que el diario agrega a la mediana"),
                     Figuras::mediana(conDiario) - Figuras::mediana(tiempos), 0.2, QStringLiteral("ms"), 3);

    nuevoDocumento(captura, cliente);
    for (int i = 0; i < kLineasDocumentoGrande; ++i)
        captura.AgregaArtDoc(alAzar(articulos).id, 1 + azar.bounded(12));
    std::vector<double> totales;
    // CalculaTotales is repeated on the same unchanged 500-line document, and the median must stay
    // under 1 ms.
    for (int i = 0; i < kCorridasTotales; ++i) {
        QElapsedTimer timer;
        timer.start();
        captura.CalculaTotales();
        totales.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    Figuras::imprime(QStringLiteral("CalculaTotales de un documento de %1 partidas (total %2), %3 corridas:")
                         .arg(captura.totales().partidas)
                         .arg(captura.totales().Total.toString())
                         .arg(kCorridasTotales));
    figuras.menorQue(QStringLiteral("  mediana"), Figuras::mediana(totales), 1, QStringLiteral("ms"), 4);
    return figuras.cumplen() ? 0 : 1;
}
