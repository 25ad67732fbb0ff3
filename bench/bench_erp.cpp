// First benchmark: generating a large demo ERP, and fetching every article
// with its main key through src/db and through isql-fb on the same query.
//
//   bench_erp [--carpeta DIR] [--reusar] [--articulos N] [--clientes N] [--corridas N]
#include "db/attachment.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kQuery = QStringLiteral(
    "select a.articulo_id, c.clave_articulo, a.nombre, a.unidad_venta, a.estatus\n"
    "from articulos a\n"
    "  join claves_articulos c on c.articulo_id = a.articulo_id\n"
    "  join roles_claves_articulos r on r.rol_clave_art_id = c.rol_clave_art_id\n"
    "where r.es_ppal = 'S'");

void print(const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString seconds(double s)
{
    return QString::number(s, 'f', 3) + QStringLiteral(" s");
}

// Connects, fetches every row reading each column's value, disconnects.
// Returns the rows read; *fetch gets the time of prepare + fetch alone.
qint64 fetchThroughDbLayer(const QString& database, double* total, double* fetch)
{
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
        qint64 checksum = 0;
        while (q.next()) {
            for (int i = 0; i < columns; ++i)
                checksum += q.value(i).toString().size();
            ++rows;
        }
        *fetch = double(timer.nsecsElapsed()) / 1e9;
        tr.commit();
        if (checksum == 0)
            print(QStringLiteral("(sin datos)"));
    }
    att.disconnect();
    *total = double(all.nsecsElapsed()) / 1e9;
    return rows;
}

double fetchThroughIsql(const QString& database, const QString& scriptFile)
{
    QElapsedTimer timer;
    timer.start();
    QProcess isql;
    isql.setStandardOutputFile(QProcess::nullDevice());
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                           QStringLiteral("masterkey"), QStringLiteral("-i"), scriptFile, database});
    if (!isql.waitForFinished(600000) || isql.exitCode() != 0)
        throw std::runtime_error("isql-fb falló: " + isql.readAllStandardError().toStdString());
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString folder = QDir::tempPath() + QStringLiteral("/quilvas-bench");
    bool reuse = false;
    int articles = 100000;
    int customers = 50000;
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--carpeta") && hasValue)
            folder = args[++i];
        else if (a == QLatin1String("--reusar"))
            reuse = true;
        else if (a == QLatin1String("--articulos") && hasValue)
            articles = args[++i].toInt();
        else if (a == QLatin1String("--clientes") && hasValue)
            customers = args[++i].toInt();
        else if (a == QLatin1String("--corridas") && hasValue)
            runs = std::max(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "Uso: bench_erp [--carpeta DIR] [--reusar] [--articulos N] [--clientes N]"
                                 " [--corridas N]\n");
            return 2;
        }
    }
    folder = QDir(folder).absolutePath();
    const QString database = folder + QStringLiteral("/DEMO.fdb");
    int status = 0;
    try {
        if (!reuse || !QFile::exists(database)) {
            QProcess demo;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The connection of a benchmark ERP stays out of the user's settings.
            env.insert(QStringLiteral("QUILVAS_COMMON_APPDATA"), folder + QStringLiteral("-ajustes/comun"));
            env.insert(QStringLiteral("QUILVAS_LOCAL_APPDATA"), folder + QStringLiteral("-ajustes/local"));
            demo.setProcessEnvironment(env);
            demo.setProcessChannelMode(QProcess::ForwardedChannels);
            print(QStringLiteral("Generando el ERP en %1").arg(folder));
            QElapsedTimer timer;
            timer.start();
            demo.start(QStringLiteral(QUILVAS_DEMO_TOOL),
                       {folder, QStringLiteral("--reemplazar"), QStringLiteral("--articulos"), QString::number(articles),
                        QStringLiteral("--clientes"), QString::number(customers)});
            if (!demo.waitForFinished(-1) || demo.exitCode() != 0)
                throw std::runtime_error("quilvas-demo falló");
            print(QStringLiteral("Generación (%1 artículos, %2 clientes): %3 (objetivo < 60 s)")
                      .arg(articles)
                      .arg(customers)
                      .arg(seconds(double(timer.elapsed()) / 1000.0)));
        }

        const QString script = folder + QStringLiteral("-consulta.sql");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("no se pudo escribir la consulta para isql-fb");
        file.write(kQuery.toLatin1() + ";\n");
        file.close();

        std::vector<double> layerTotal, layerFetch, isql;
        qint64 rows = 0;
        // One warm-up of each, then the measured runs alternate.
        double ignoredTotal = 0, ignoredFetch = 0;
        fetchThroughDbLayer(database, &ignoredTotal, &ignoredFetch);
        fetchThroughIsql(database, script);
        for (int r = 0; r < runs; ++r) {
            double total = 0, fetch = 0;
            // Detached before isql-fb runs: an embedded engine holds the file while attached.
            rows = fetchThroughDbLayer(database, &total, &fetch);
            layerTotal.push_back(total);
            layerFetch.push_back(fetch);
            isql.push_back(fetchThroughIsql(database, script));
        }
        print(QStringLiteral("Artículos con su clave principal: %1 filas; medianas de %2 corridas").arg(rows).arg(runs));
        print(QStringLiteral("  src/db, consulta y lectura de cada columna: %1").arg(seconds(median(layerFetch))));
        print(QStringLiteral("  src/db, con conexión y desconexión:         %1").arg(seconds(median(layerTotal))));
        print(QStringLiteral("  isql-fb a /dev/null (proceso completo):      %1").arg(seconds(median(isql))));
        print(QStringLiteral("  proporción src/db (con conexión) / isql-fb: %1 (objetivo <= 1.5)")
                  .arg(median(layerTotal) / median(isql), 0, 'f', 2));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "Error de Firebird %ld: %s\n", e.code(), qPrintable(e.message()));
        status = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    db::shutdown();
    return status;
}
