// Generating a large demo ERP, and fetching every article with its main key
// through src/db and through isql-fb on the same query.
#include "bench_erp.h"

#include "erp_generado.h"
#include "figuras.h"
#include "isql_fb.h"

#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Both the src/db fetch and the isql-fb script use this text, so both read the same rows.
const QString kQuery = QStringLiteral(
    "select a.articulo_id, c.clave_articulo, a.nombre, a.unidad_venta, a.estatus\n"
    "from articulos a\n"
    "  join claves_articulos c on c.articulo_id = a.articulo_id\n"
    "  join roles_claves_articulos r on r.rol_clave_art_id = c.rol_clave_art_id\n"
    "where r.es_ppal = 'S'");

QString seconds(double s)
{
    // Three decimals with a unit, e.g. 1.23456 gives "1.235 s".
    return QString::number(s, 'f', 3) + QStringLiteral(" s");
}

// Connects, fetches every row reading each column's value, disconnects.
// Returns the rows read; *fetch gets the time of prepare + fetch alone.
qint64 fetchThroughDbLayer(const QString& database, double* total, double* fetch)
{
    // This timer includes connecting and disconnecting; the inner one starts only after the
    // transaction is open.
    QElapsedTimer all;
    all.start();
    db::Attachment att({database, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QString()});
    att.connect();
    qint64 rows = 0;
    {
        db::Transaction tr(att, db::TransactionKind::ReadCommitted);
        QElapsedTimer timer;
        timer.start();
        db::Query q(att, tr);
        q.setTrimText(true);
        q.prepare(kQuery);
        q.execute();
        const int columns = q.fieldCount();
        // The length of every column's text is summed, so each value is really converted. A total
        // of 0 means nothing was read.
        qint64 checksum = 0;
        while (q.next()) {
            for (int i = 0; i < columns; ++i)
                checksum += q.value(i).toString().size();
            ++rows;
        }
        *fetch = double(timer.nsecsElapsed()) / 1e9;
        tr.commit();
        if (checksum == 0)
            Figuras::imprime(QStringLiteral("(sin datos)"));
    }
    att.disconnect();
    *total = double(all.nsecsElapsed()) / 1e9;
    return rows;
}

} // namespace

int benchErp(const QStringList& argumentos)
{
    // The default folder sits under the temporary directory; --carpeta replaces it.
    ErpGenerado erp{QDir::tempPath() + QStringLiteral("/quilvas-bench")};
    bool reuse = false;
    int runs = 5;
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        // An option that takes a value is accepted only if another argument follows. Anything else
        // falls to the usage message and exit status 2.
        const bool hasValue = i + 1 < argumentos.size();
        if (a == QLatin1String("--carpeta") && hasValue)
            erp.carpeta = argumentos[++i];
        else if (a == QLatin1String("--reusar"))
            reuse = true;
        else if (a == QLatin1String("--articulos") && hasValue)
            erp.articulos = argumentos[++i].toInt();
        else if (a == QLatin1String("--clientes") && hasValue)
            erp.clientes = argumentos[++i].toInt();
        else if (a == QLatin1String("--corridas") && hasValue)
            runs = std::max(1, argumentos[++i].toInt());
        else {
            std::fprintf(stderr, "Uso: quilvas-bench erp [--carpeta DIR] [--reusar] [--articulos N] [--clientes N]"
                                 " [--corridas N]\n");
            return 2;
        }
    }
    // Made absolute before the database path and the script path are derived from it.
    erp.carpeta = QDir(erp.carpeta).absolutePath();
    const QString database = erp.empresa();
    Figuras figuras;
    // Generation runs unless --reusar is given and the ERP already exists. The generation time
    // must stay under 60 s.
    if (!reuse || !erp.existe())
        figuras.menorQue(QStringLiteral("Generación (%1 artículos, %2 clientes)").arg(erp.articulos).arg(erp.clientes),
                         erp.genera(), 60, QStringLiteral("s"), 1);

    // The script is placed next to the folder, e.g. /tmp/quilvas-bench-consulta.sql.
    const QString script = erp.carpeta + QStringLiteral("-consulta.sql");
    escribeConsultaIsql(script, kQuery);

    std::vector<double> layerTotal, layerFetch, isql;
    qint64 rows = 0;
    // One warm-up of each, then the measured runs alternate.
    double ignoredTotal = 0, ignoredFetch = 0;
    // Warm-ups whose results are discarded.
    fetchThroughDbLayer(database, &ignoredTotal, &ignoredFetch);
    ejecutaIsql(database, script);
    for (int r = 0; r < runs; ++r) {
        double total = 0, fetch = 0;
        // Detached before isql-fb runs: an embedded engine holds the file while attached.
        rows = fetchThroughDbLayer(database, &total, &fetch);
        layerTotal.push_back(total);
        layerFetch.push_back(fetch);
        // In seconds, the same unit as the src/db figures.
        isql.push_back(ejecutaIsql(database, script));
    }
    const double total = Figuras::mediana(layerTotal);
    const double porIsql = Figuras::mediana(isql);
    Figuras::imprime(
        QStringLiteral("Artículos con su clave principal: %1 filas; medianas de %2 corridas").arg(rows).arg(runs));
    Figuras::imprime(
        QStringLiteral("  src/db, consulta y lectura de cada columna: %1").arg(seconds(Figuras::mediana(layerFetch))));
    Figuras::imprime(QStringLiteral("  src/db, con conexión y desconexión:         %1").arg(seconds(total)));
    Figuras::imprime(QStringLiteral("  isql-fb a /dev/null (proceso completo):      %1").arg(seconds(porIsql)));
    // The ratio uses the time with connection, since the isql-fb figure is the whole process. For
    // example, 1.2 s against 1.0 s gives 1.2, within 1.5.
    figuras.hasta(QStringLiteral("  proporción src/db (con conexión) / isql-fb"), total / porIsql, 1.5, QString(), 2);
    return figuras.cumplen() ? 0 : 1;
}
