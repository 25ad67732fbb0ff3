// The article list on a large ERP, embedded: loading the whole catalog with
// four price lists shown, against isql-fb fetching the same rows, the memory
// the loaded list takes, and a keystroke of its word search.
#include "bench_articulos.h"

#include "figuras.h"
#include "isql_fb.h"
#include "ubicacion_erp.h"

#include "db/query.h"
#include "lists/lista_articulos.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Number of timed loads. The load loop runs one pass more than this, and the extra pass (r = 0) is
// used to read memory, not time.
constexpr int kCorridas = 5;
// muestraCuatroListas requires at least this many non-minimum lists. mideLista then throws unless
// the loaded list shows exactly this many.
constexpr int kListasMostradas = 4;
// The same warehouse is given to ListaArticulos and written into the isql-fb statements for
// :almacen, so both read the same stock rows.
constexpr int kAlmacen = 1;

double milisegundos(const QElapsedTimer& timer)
{
    // Nanoseconds to milliseconds, e.g. 2 500 000 ns gives 2.5 ms.
    return double(timer.nsecsElapsed()) / 1e6;
}

// Resident memory of this process, from /proc.
double rssMiB()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se pudo leer /proc/self/status");
    // Static, so the pattern is compiled once across calls. MultilineOption lets ^ match the VmRSS
    // line inside the whole file. The captured value is in kB, so dividing by 1024 gives MiB, e.g.
    // 204800 kB gives 200 MiB.
    static const QRegularExpression vmRss(QStringLiteral("^VmRSS:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = vmRss.match(QString::fromLatin1(estado.readAll()));
    if (!m.hasMatch())
        throw std::runtime_error("/proc/self/status no dice VmRSS");
    return m.captured(1).toDouble() / 1024;
}

// The first four lists that are not the minimum price are shown, the first
// two with tax, as a shop would set them.
void muestraCuatroListas(Sesion& sesion)
{
    auto q = sesion.creaQuery(true);
    // Lists are read in their display order, so "first" means lowest posicion.
    q->exec(QStringLiteral("select precio_empresa_id, id_interno from precios_empresa order by posicion"));
    QList<int> listas;
    while (q->next()) {
        // The list whose id_interno is "M" is skipped.
        if (q->string(1) != QLatin1String("M"))
            listas << q->toInt(0);
    }
    if (listas.size() < kListasMostradas)
        throw std::runtime_error("el ERP no tiene cuatro listas de precios");
    Registro& r = sesion.registro();
    const QString carpetaOV = QStringLiteral("OrdenesPV");
    // Every non-minimum list gets both flags written. Lists past the fourth are therefore set to
    // false, not left with older settings. For example, with six lists, indexes 0–3 get incluir
    // true and 4–5 get false, while neto is true only for 0 and 1.
    for (int i = 0; i < listas.size(); ++i) {
        const QString carpeta = QStringLiteral("Precio_") + QString::number(listas[i]);
        r.GuardaSN(carpetaOV, carpeta, QString(), QStringLiteral("incluir"), i < kListasMostradas);
        r.GuardaSN(carpetaOV, carpeta, QString(), QStringLiteral("neto"), i < 2);
    }
    r.escribe(QStringLiteral("Articulos baja"), QStringLiteral("N"));
}

// The load's statements with their parameters written in, for isql-fb: the
// price statement once for each shown list.
QString consultaIsql(const ListaArticulos& lista)
{
    QStringList sentencias;
    // Each per-article statement gets :almacen replaced. Statements without :lista are added once.
    // Those with it are copied once per price list the loaded list shows, each copy using that
    // list's id, so four shown lists give four copies.
    for (QString sql : ListaArticulos::ConsultasPorArticulo()) {
        sql.replace(QStringLiteral(":almacen"), QString::number(kAlmacen));
        if (!sql.contains(QStringLiteral(":lista"))) {
            sentencias << sql;
            continue;
        }
        for (const ListaArticulos::PrecioMostrado& p : lista.mprecios())
            sentencias << QString(sql).replace(QStringLiteral(":lista"), QString::number(p.id));
    }
    // The main list query goes last, after the per-article statements.
    sentencias << ListaArticulos::Consulta(false);
    return sentencias.join(QStringLiteral(";\n"));
}

// The text typed letter by letter: one search per key, each until the
// filtered view is built (what the grid reads first).
std::vector<double> teclea(ListaArticulos& lista, const QString& texto, int& filas)
{
    std::vector<double> tiempos;
    // One search per prefix: typing "ABC" runs "A", "AB", "ABC" and records three times.
    for (qsizetype n = 1; n <= texto.size(); ++n) {
        QElapsedTimer timer;
        timer.start();
        lista.busca(texto.left(n));
        // Both reads stay inside the timer, so the cost of building the filtered view is counted
        // in each key's time.
        lista.mArt().filas();
        lista.mArt().filaActual();
        tiempos.push_back(milisegundos(timer));
    }
    // The row count after the last key. Zero means the search found nothing, so the timings would
    // be of an empty result, and the run is an error.
    filas = lista.mArt().filas();
    if (filas == 0)
        throw std::runtime_error("la búsqueda de \"" + texto.toStdString() + "\" no encontró artículos");
    return tiempos;
}

// Results handed from mideLista to comparaIsql: carga is the median load in ms, and consulta is
// the statement text for isql-fb.
struct Medidas {
    double carga = 0;
    QString consulta;
};

Medidas mideLista(const UbicacionErp& ubicacion, Figuras& figuras)
{
    // The session connects and installs the schema, then the shown lists are written before
    // ListaArticulos is built from it.
    Sesion sesion;
    ubicacion.conectaEInstala(sesion);
    muestraCuatroListas(sesion);

    // Read before the list exists, so rssCargada − antes covers the list object and its first
    // load.
    const double antes = rssMiB();
    ListaArticulos lista(sesion, kAlmacen);
    lista.CargaPrecios();
    lista.LeeNoBaja();
    // Checked after CargaPrecios and LeeNoBaja, so it sees the price lists the list actually took
    // from the settings.
    if (lista.mprecios().size() != kListasMostradas)
        throw std::runtime_error("la lista no muestra cuatro listas de precios");
    std::vector<double> tiempos;
    double rssCargada = 0;
    // Six passes for kCorridas = 5. Pass 0 warms up and samples RSS right after the first Carga;
    // passes 1–5 are timed and their median is reported.
    for (int r = 0; r <= kCorridas; ++r) {
        QElapsedTimer timer;
        timer.start();
        lista.Carga();
        if (r == 0)
            rssCargada = rssMiB();
        else
            tiempos.push_back(milisegundos(timer));
    }
    const int articulos = lista.mArt().numeroRegistros();
    Figuras::imprime(QStringLiteral("ERP %1: %2 artículos, %3 listas de precios mostradas")
                         .arg(ubicacion.texto())
                         .arg(articulos)
                         .arg(lista.mprecios().size()));
    Medidas m;
    m.carga = Figuras::mediana(tiempos);
    m.consulta = consultaIsql(lista);
    // The median load must stay under 1500 ms, and the first load's memory growth under 150 MiB.
    figuras.menorQue(QStringLiteral("Cargar la lista (Carga), mediana de %1 corridas").arg(kCorridas), m.carga, 1500,
                     QStringLiteral("ms"), 1);
    figuras.menorQue(QStringLiteral("Memoria de la lista cargada (crecimiento del RSS en la primera carga)"),
                     rssCargada - antes, 150, QStringLiteral("MiB"), 1);
    // RSS after all six loads, next to the value before the list, shows whether reloading keeps
    // growing memory.
    Figuras::imprime(QStringLiteral("  RSS tras %1 cargas: %2 MiB (antes de la lista: %3 MiB)")
                         .arg(kCorridas + 1)
                         .arg(rssMiB(), 0, 'f', 1)
                         .arg(antes, 0, 'f', 1));

    // An article's name from the middle of the catalog, typed with "Todo" and with "&Nombre".
    const TablaMemoria& t = lista.mArt();
    // The name is taken from the middle row, e.g. row 50 000 of 100 000. It is upper-cased and cut
    // to 20 characters, then trimmed so a cut that ends in a space leaves no trailing blank.
    const QString nombre = t.texto(t.filas() / 2, ListaArticulos::Articulo).toUpper().left(20).trimmed();
    for (const auto eleccion : {ListaArticulos::Eleccion::Todo, ListaArticulos::Eleccion::Nombre}) {
        // The filter is cleared before switching mode, so each mode starts typing from the full
        // list.
        lista.busca(QString());
        lista.setEleccion(eleccion);
        int filas = 0;
        const std::vector<double> teclas = teclea(lista, nombre, filas);
        figuras.menorQue(QStringLiteral("Una tecla, %1, \"%2\" letra por letra, mediana")
                             .arg(eleccion == ListaArticulos::Eleccion::Todo ? QStringLiteral("Todo") : QStringLiteral("Nombre"),
                                  nombre),
                         Figuras::mediana(teclas), 30, QStringLiteral("ms"), 2);
        // The slowest key is held to the same 30 ms as the median, so a single slow prefix fails
        // the figure.
        double peor = 0;
        for (double v : teclas)
            peor = std::max(peor, v);
        figuras.menorQue(QStringLiteral("  la tecla más lenta (%1 filas quedan)").arg(filas), peor, 30, QStringLiteral("ms"), 2);
    }
    return m;
}

// Detached: the embedded engine holds a database for the one process that opened it.
void comparaIsql(const UbicacionErp& ubicacion, const Medidas& m, Figuras& figuras)
{
    // The DEMO.fdb path of the same ERP that mideLista loaded.
    const QString baseDatos = ubicacion.params(QStringLiteral("DEMO.fdb")).database;
    const QString archivo = QDir::tempPath() + QStringLiteral("/quilvas-bench-articulos.sql");
    escribeConsultaIsql(archivo, m.consulta);
    std::vector<double> tiempos;
    // As in mideLista, run 0 is a warm-up and runs 1–5 are kept.
    for (int r = 0; r <= kCorridas; ++r) {
        const double s = ejecutaIsql(baseDatos, archivo);
        if (r > 0)
            tiempos.push_back(s * 1000);
    }
    QFile::remove(archivo);
    const double isql = Figuras::mediana(tiempos);
    Figuras::imprime(QStringLiteral("isql-fb con las mismas consultas a /dev/null (proceso completo), mediana de %1 corridas: %2 ms")
                         .arg(kCorridas)
                         .arg(isql, 0, 'f', 1));
    // The ratio must not exceed 1.5, e.g. a 900 ms load against 700 ms for isql-fb gives 1.29 and
    // passes.
    figuras.hasta(QStringLiteral("Proporción lista / isql-fb"), m.carga / isql, 1.5, QString(), 2);
}

} // namespace

int benchArticulos(const QStringList& argumentos)
{
    // Exactly one argument is accepted, and it must not look like an option.
    if (argumentos.size() != 1 || argumentos.first().startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "Uso: quilvas-bench articulos DIR\n"
                             "  DIR: un ERP hecho por quilvas-demo (quilvas-bench erp), abierto con el motor embebido.\n"
                             "  Instala el esquema si falta, muestra cuatro listas de precios (dos con impuesto) y mide la\n"
                             "  carga de la lista de artículos frente a isql-fb con las mismas consultas, la memoria que\n"
                             "  ocupa y una tecla de su búsqueda.\n");
        return 2;
    }
    // An empty result means the folder was not usable, and exit status 2 follows.
    const std::optional<UbicacionErp> erp = ErpEmbebido(argumentos.first(), "articulos");
    if (!erp)
        return 2;
    const UbicacionErp& ubicacion = *erp;
    Figuras figuras;
    // The session lives inside mideLista, so it is destroyed before comparaIsql starts isql-fb on
    // the same file.
    const Medidas m = mideLista(ubicacion, figuras);
    comparaIsql(ubicacion, m, figuras);
    // 0 only when every figure met its limit, 1 otherwise.
    return figuras.cumplen() ? 0 : 1;
}
