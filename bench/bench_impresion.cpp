// Printing on a large ERP, embedded: the installed order format rendered to
// a PDF file for an order of 50 lines and a report of 1 000 lines, from the
// hand-over row to the file written, as the print window's PDF does it.
#include "bench_impresion.h"

#include "figuras.h"
#include "carpeta_y_numero.h"
#include "ubicacion_erp.h"

#include "db/query.h"
#include "printing/dibujo_reporte.h"
#include "printing/funcion_reporte.h"
#include "printing/funciones_reporte.h"
#include "printing/reporte.h"
#include "shell/formatos_instalados.h"
#include "shell/sesion.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// corridas is the number of timed runs whose median is reported; leeCarpetaYNumero overwrites the
// default of 11 when --corridas is given.
struct Opciones {
    QString carpeta;
    int corridas = 11;
};

// An order of the ERP given `lineas` article lines, on the open update
// transaction (rolled back at the end, nothing stays); returns its id.
int ordenConLineas(Sesion& sesion, int lineas)
{
    // Uses the sales order with the lowest id and rewrites its lines, so every run prints the same
    // order.
    db::Query& q = sesion.Query();
    const QVariant orden = q.scalar(QStringLiteral("select min(docto_pv_id) from doctos_pv where tipo_docto = 'O'"));
    if (orden.isNull())
        throw std::runtime_error("el ERP no tiene órdenes de venta");
    // Dropping the existing lines leaves the order with exactly the lines inserted below, as long
    // as there are enough articles.
    q.exec(QStringLiteral("delete from doctos_pv_det where docto_pv_id = :id"), {{QStringLiteral("id"), orden}});
    auto inserta = sesion.creaQuery(false);
    // Row i takes the (i+1)-th article by id through skip :salto. If there are fewer articles than
    // lines, the later inserts select nothing and add no row. Price is 12.5 + i with a 5%
    // discount; for i = 3, unidades is 4 and the net is 4 × 15.5 × 0.95 = 58.9.
    inserta->prepare(QStringLiteral(
        "insert into doctos_pv_det (docto_pv_det_id, docto_pv_id, clave_articulo, articulo_id, unidades, precio_unitario,"
        " pctje_dscto, precio_total_neto, rol, posicion)"
        " select first 1 skip :salto gen_id(ID_DOCTOS, 1), :id, a.articulo_id, a.articulo_id, :unidades, 12.5 + :salto,"
        " 5, :unidades * (12.5 + :salto) * 0.95, 'N', :posicion from articulos a order by a.articulo_id"));
    for (int i = 0; i < lineas; ++i) {
        // Units cycle from 1 to 7 (i = 7 gives 1 again), and positions start at 1.
        inserta->setParams({{QStringLiteral("salto"), i},
                            {QStringLiteral("id"), orden},
                            {QStringLiteral("unidades"), 1 + i % 7},
                            {QStringLiteral("posicion"), i + 1}});
        inserta->execute();
    }
    // Recomputes the header's net total from the lines, with taxes set to zero, so the printed
    // total matches the lines just inserted.
    q.exec(QStringLiteral("update doctos_pv set importe_neto = (select sum(precio_total_neto) from doctos_pv_det"
                          " where docto_pv_id = :id), total_impuestos = 0 where docto_pv_id = :id"),
           {{QStringLiteral("id"), orden}});
    return orden.toInt();
}

// ms has one entry per timed run; paginas comes from the last run's document and bytes from the
// last PDF written.
struct Medida {
    std::vector<double> ms;
    int paginas = 0;
    qint64 bytes = 0;
};

// The order, its lines and the hand-over row are all written on the update transaction that
// GeneraReporte reads through fbUpdateTrans. The report sees them without a commit, and the
// rollback at the end removes them.
Medida mide(Sesion& sesion, const QByteArray& plantilla, int lineas, int corridas, const QString& archivo)
{
    RegistroFunciones registro;
    EstadoFuncionesReporte estado(sesion, QString());
    RegistraFuncionesReporte(registro, estado);
    sesion.IniciaTransacciones();
    const int orden = ordenConLineas(sesion, lineas);
    sesion.Query().exec(QStringLiteral("Insert INTO Zrt_DatosRB (tipo, folio, foldoc) VALUES ('OVTA', :Folio, 'B1')"),
                        {{QStringLiteral("Folio"), QString::number(orden)}});
    Medida m;
    // The first run warms the caches and the script engine's code.
    for (int r = 0; r <= corridas; ++r) {
        QElapsedTimer timer;
        timer.start();
        const DocumentoReporte documento =
            GeneraReporte(QStringLiteral("Orden de venta"), plantilla, sesion.fbUpdateTrans, 0, &registro);
        DibujoReporte::guardaPdf(documento, archivo);
        if (r > 0)
            m.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        m.paginas = int(documento.paginas.size());
    }
    // The rollback undoes the order's lines and the hand-over row. The PDF stays in place, so its
    // size is read afterwards.
    sesion.DeshaceActualizacion();
    m.bytes = QFileInfo(archivo).size();
    return m;
}

} // namespace

// Returns 2 when the arguments are wrong or the ERP cannot be opened embedded, 0 when both cases
// stay under their limits, and 1 otherwise.
int benchImpresion(const QStringList& argumentos)
{
    Opciones o;
    if (!leeCarpetaYNumero(argumentos, QLatin1String("--corridas"), o.carpeta, o.corridas)) {
        std::fprintf(stderr, "Uso: quilvas-bench impresion DIR [--corridas N]\n"
                             "  DIR: un ERP hecho por quilvas-demo (quilvas-bench erp), abierto con el motor embebido.\n"
                             "  Instala el esquema si falta y mide, mediana de N corridas (11), la forma \"Orden de venta\"\n"
                             "  que instala el sistema, de la fila de ZRT_DATOSRB al archivo PDF, para una orden de 50\n"
                             "  líneas y para un reporte de 1 000 líneas (sin dejar nada en la base de datos).\n");
        return 2;
    }
    const std::optional<UbicacionErp> erp = ErpEmbebido(o.carpeta, "impresion");
    if (!erp)
        return 2;
    const UbicacionErp& ubicacion = *erp;
    Sesion sesion;
    ubicacion.conectaEInstala(sesion);
    // The template timed is the first installed format's.
    const QByteArray plantilla = FormatosInstalados().at(0).plantilla;
    // The temporary folder, and the PDF inside it, is removed when dir goes out of scope at
    // return.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no se pudo crear una carpeta temporal");

    Figuras figuras;
    Figuras::imprime(QStringLiteral("Forma \"Orden de venta\" a PDF (datos, páginas y archivo), mediana de %1 corridas:")
                         .arg(o.corridas));
    // Each case pairs a line count with its limit in milliseconds on the median: 150 ms for 50
    // lines and 2000 ms for 1000 lines.
    const struct {
        int lineas;
        double limite;
    } casos[] = {{50, 150}, {1000, 2000}};
    for (const auto& c : casos) {
        // Both cases write the same file, so the second overwrites the first.
        const Medida m = mide(sesion, plantilla, c.lineas, o.corridas, dir.filePath(QStringLiteral("orden.pdf")));
        // Kilobytes use integer division, so 1 500 bytes shows as 1 KB.
        figuras.menorQue(QStringLiteral("  %1 líneas, %2 páginas, %3 KB").arg(c.lineas).arg(m.paginas).arg(m.bytes / 1024),
                         Figuras::mediana(m.ms), c.limite, QStringLiteral("ms"), 1);
    }
    return figuras.cumplen() ? 0 : 1;
}
