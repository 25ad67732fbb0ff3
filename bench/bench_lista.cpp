// The sales orders list on a large ERP, embedded: reloading a year of
// orders alone and with the sales they became, against isql-fb fetching the
// same rows, and a keystroke of the word search over the loaded list.
#include "bench_lista.h"

#include "figuras.h"
#include "isql_fb.h"
#include "ordenes_lista_bench.h"
#include "carpeta_y_numero.h"
#include "ubicacion_erp.h"

#include "lists/lista_ordenes.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kCorridas = 5;
const QString kMostrarOV = QStringLiteral("mostrar OV");

struct Opciones {
    QString carpeta;
    int ordenes = 20000;
};

QString literal(const QDate& fecha)
{
    return QLatin1Char('\'') + fecha.toString(Qt::ISODate) + QLatin1Char('\'');
}

// What the list runs for the year with every status, the bounds written in.
QString consultaOrdenes()
{
    return QStringLiteral("SELECT m.docto_pv_id, m.folio, m.fecha, c.nombre, m.importe_neto+m.total_impuestos as importe_neto, \n"
                          "       m.descripcion, m.estatus, 'O', m.persona\n"
                          "FROM doctos_pv m\n"
                          "  JOIN clientes c on m.cliente_id=c.cliente_id\n"
                          "WHERE m.tipo_docto='O'\n"
                          "  AND m.fecha between %1 and %2\n"
                          "ORDER BY m.fecha,m.folio")
        .arg(literal(OrdenesListaBench::inicio()), literal(OrdenesListaBench::fin()));
}

QString consultaOrdenesYVentas()
{
    return QStringLiteral("select * from zrt_lee_ov(%1,%2,'P')")
        .arg(literal(OrdenesListaBench::inicio()), literal(OrdenesListaBench::fin()));
}

double milisegundos(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Wall time is what the user waits; the process's CPU time tells how much
// of it a loaded machine added.
struct Cargas {
    std::vector<double> ms;
    std::vector<double> msCpu;
};

// SetDate as "Actualizar" runs it, after one run that warms the caches.
Cargas cargas(ListaOrdenes& lista)
{
    Cargas c;
    for (int r = 0; r <= kCorridas; ++r) {
        const std::clock_t cpu = std::clock();
        QElapsedTimer timer;
        timer.start();
        lista.SetDate();
        if (r > 0) {
            c.ms.push_back(milisegundos(timer));
            c.msCpu.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
        }
    }
    return c;
}

double maximo(const std::vector<double>& valores)
{
    return valores.empty() ? 0 : *std::max_element(valores.begin(), valores.end());
}

// The text typed letter by letter into the search box: one search per
// keystroke, each until the filtered view is built (what the grid reads
// first). Leaves the last search in force.
std::vector<double> teclea(ListaOrdenes& lista, const QString& texto)
{
    std::vector<double> tiempos;
    for (qsizetype n = 1; n <= texto.size(); ++n) {
        QElapsedTimer timer;
        timer.start();
        lista.busca(texto.left(n));
        lista.mOyC().filas();
        lista.mOyC().filaActual();
        tiempos.push_back(milisegundos(timer));
    }
    return tiempos;
}

// Words of a customer name worth searching: letters only, three or more.
QStringList palabras(const QString& nombre)
{
    static const QRegularExpression palabra(QStringLiteral("^\\p{L}{3,}$"));
    QStringList lista;
    for (const QString& p : nombre.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (palabra.match(p).hasMatch())
            lista << p;
    }
    return lista;
}

struct Tecleo {
    QString texto;
    std::vector<double> tiempos;
    int filas = 0;
};

Tecleo mideTecleo(ListaOrdenes& lista, const QString& texto)
{
    Tecleo t{texto, teclea(lista, texto), 0};
    t.filas = lista.mOyC().filas();
    if (t.filas == 0)
        throw std::runtime_error("la búsqueda de \"" + texto.toStdString() + "\" no encontró filas");
    return t;
}

void imprimeTecleo(Figuras& figuras, const QString& titulo, const Tecleo& t)
{
    figuras.menorQue(QStringLiteral("  %1 \"%2\", %3 teclas, mediana").arg(titulo, t.texto).arg(t.tiempos.size()),
                     Figuras::mediana(t.tiempos), 20, QStringLiteral("ms"), 2);
    Figuras::imprime(QStringLiteral("    peor tecla: %1 ms; filas que quedan: %2").arg(maximo(t.tiempos), 0, 'f', 2).arg(t.filas));
}

struct Lista {
    double sinVentas = 0;
    double conVentas = 0;
};

// Connected: the orders, the period, the loads and the keystrokes. The
// setting "mostrar OV" is put back as it was once the loads are measured.
Lista mideLista(const UbicacionErp& ubicacion, const Opciones& o, Figuras& figuras)
{
    Sesion sesion;
    ubicacion.conectaEInstala(sesion);
    QElapsedTimer timer;
    timer.start();
    const int agregadas = OrdenesListaBench::completa(sesion, o.ordenes);
    if (agregadas > 0)
        Figuras::imprime(QStringLiteral("Órdenes agregadas: %1 en %2 s").arg(agregadas).arg(milisegundos(timer) / 1000, 0, 'f', 1));
    const int enPeriodo = OrdenesListaBench::enPeriodo(sesion);

    Registro& registro = sesion.registro();
    const QString mostrarOV = registro.lee(kMostrarOV);

    ListaOrdenes lista(sesion);
    PeriodoLista::Eleccion anio;
    anio.tipo = PeriodoVista::Rango;
    anio.inicial = OrdenesListaBench::inicio();
    anio.final = OrdenesListaBench::fin();
    if (!lista.periodo().elige(anio))
        throw std::runtime_error("no se guardó el periodo de la vista");
    Figuras::imprime(QStringLiteral("ERP %1: %2 órdenes en el periodo \"%3\"")
                         .arg(ubicacion.texto())
                         .arg(enPeriodo)
                         .arg(lista.periodo().titulo()));

    Lista medianas;
    Figuras::imprime(QStringLiteral("Cargar la lista (SetDate, estatus Todos), mediana de %1 corridas:").arg(kCorridas));
    for (const bool conVentas : {false, true}) {
        registro.escribe(kMostrarOV, conVentas ? QStringLiteral("S") : QStringLiteral("N"));
        // Show reads the setting and the stored period, as the window does.
        lista.muestra();
        lista.AplicaEstatus('T');
        const Cargas c = cargas(lista);
        // Fewer rows than orders would time a list that misses some.
        if (!conVentas && lista.mOyC().numeroRegistros() != enPeriodo)
            throw std::runtime_error("la lista no cargó las órdenes del periodo");
        const double mediana = Figuras::mediana(c.ms);
        (conVentas ? medianas.conVentas : medianas.sinVentas) = mediana;
        figuras.menorQue(QStringLiteral("  %1, %2 filas").arg(conVentas ? QStringLiteral("órdenes con sus ventas (mostrar OV)")
                                                                         : QStringLiteral("sólo órdenes"))
                             .arg(lista.mOyC().numeroRegistros()),
                         mediana, 300, QStringLiteral("ms"), 1);
        Figuras::imprime(QStringLiteral("    mediana del tiempo de CPU del proceso: %1 ms").arg(Figuras::mediana(c.msCpu), 0, 'f', 1));
    }
    registro.escribe(kMostrarOV, mostrarOV);

    // On the list of orders and sales just loaded, by customer.
    lista.setCampoBusqueda(ListaDocumentos::Nombre);
    const TablaMemoria& filas = lista.mOyC();
    const QString cliente = filas.texto(filas.filas() / 2, ListaDocumentos::Nombre).toUpper();
    const QStringList otro = palabras(filas.texto(filas.filas() / 3, ListaDocumentos::Nombre));
    if (otro.size() < 2)
        throw std::runtime_error("no hay un cliente con dos palabras que buscar");
    Figuras::imprime(QStringLiteral("Una tecla en la búsqueda por Cliente sobre %1 filas (busca y vista filtrada):")
                         .arg(filas.numeroRegistros()));
    imprimeTecleo(figuras, QStringLiteral("un nombre letra por letra"), mideTecleo(lista, cliente));
    imprimeTecleo(figuras, QStringLiteral("dos palabras"), mideTecleo(lista, otro.first() + QLatin1Char(' ') + otro.last()));
    return medianas;
}

// Detached: the embedded engine holds a database for the one process that
// opened it.
void comparaIsql(const UbicacionErp& ubicacion, const Lista& lista, Figuras& figuras)
{
    const QString baseDatos = ubicacion.params(QStringLiteral("DEMO.fdb")).database;
    const QString prefijo = QDir::tempPath() + QStringLiteral("/quilvas-bench-lista-");
    struct Caso {
        QString titulo;
        QString consulta;
        double lista;
        double mediana = 0;
    };
    std::vector<Caso> casos = {
        {QStringLiteral("sólo órdenes"), consultaOrdenes(), lista.sinVentas},
        {QStringLiteral("órdenes con sus ventas"), consultaOrdenesYVentas(), lista.conVentas},
        {QStringLiteral("sin filas (arranque, conexión, desconexión)"), QStringLiteral("select 1 from rdb$database"), 0},
    };
    for (size_t i = 0; i < casos.size(); ++i) {
        const QString archivo = prefijo + QString::number(i) + QStringLiteral(".sql");
        escribeConsultaIsql(archivo, casos[i].consulta);
        std::vector<double> tiempos;
        for (int r = 0; r <= kCorridas; ++r) {
            const double s = ejecutaIsql(baseDatos, archivo);
            if (r > 0)
                tiempos.push_back(s * 1000);
        }
        casos[i].mediana = Figuras::mediana(tiempos);
        QFile::remove(archivo);
    }
    const double arranque = casos.back().mediana;
    casos.pop_back();
    Figuras::imprime(QStringLiteral("isql-fb con la misma consulta a /dev/null (proceso completo), mediana de %1 corridas:")
                         .arg(kCorridas));
    for (const Caso& c : casos) {
        // Most of a short run of isql-fb is starting it.
        const QString domina = arranque * 2 >= c.mediana ? QStringLiteral("; domina el arranque de isql-fb") : QString();
        Figuras::imprime(QStringLiteral("  %1: %2 ms (sin filas: %3 ms%4)")
                             .arg(c.titulo)
                             .arg(c.mediana, 0, 'f', 1)
                             .arg(arranque, 0, 'f', 1)
                             .arg(domina));
        figuras.hasta(QStringLiteral("  proporción lista / isql-fb, %1").arg(c.titulo), c.lista / c.mediana, 2, QString(), 2);
    }
}

} // namespace

int benchLista(const QStringList& argumentos)
{
    Opciones o;
    if (!leeCarpetaYNumero(argumentos, QLatin1String("--ordenes"), o.carpeta, o.ordenes)) {
        std::fprintf(stderr, "Uso: quilvas-bench lista DIR [--ordenes N]\n"
                             "  DIR: un ERP hecho por quilvas-demo (quilvas-bench erp), abierto con el motor embebido.\n"
                             "  Instala el esquema si falta, deja N órdenes (20 000) en el año 2020 si hay menos, guarda\n"
                             "  ese año como periodo de SYSDBA y mide la carga de la lista de órdenes, sin y con\n"
                             "  \"mostrar OV\", frente a isql-fb con la misma consulta, y una tecla de la búsqueda.\n");
        return 2;
    }
    const std::optional<UbicacionErp> erp = ErpEmbebido(o.carpeta, "lista");
    if (!erp)
        return 2;
    const UbicacionErp& ubicacion = *erp;
    Figuras figuras;
    const Lista lista = mideLista(ubicacion, o, figuras);
    comparaIsql(ubicacion, lista, figuras);
    return figuras.cumplen() ? 0 : 1;
}
