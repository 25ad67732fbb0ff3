// Printing from the capture window: the document reaches the format through
// the hand-over row, on the save's transaction; saving prints unless told
// not to; a document that cannot be saved prints nothing.
#include "impresion_prueba.h"

#include "db/query.h"
#include "printing/pdf_leido.h"
#include "printing/tfimprimirformat.h"
#include "printing/tfpreview.h"

#include <QAction>
#include <QStatusBar>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Rows of the hand-over table as the update transaction sees them.
int filasEntrega(Sesion& s)
{
    s.fbUpdateTrans.ensureStarted();
    db::Query q(s.fbDatabase, s.fbUpdateTrans);
    return q.scalar(QStringLiteral("select count(*) from zrt_datosrb")).toInt();
}

// Orders of the tests' series (the demo has counter documents of other kinds
// whose folios also start with R).
int ordenesGuardadas(CapturaPrueba& p)
{
    return p.valor(QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O' and folio starting with 'R'"))
        .toInt();
}

struct Impresion {
    bool abierta = false;
    QString titulo, documento, forma;
    int filasDurante = -1;
    QStringList paginas;
};

// The print window the next action opens: what it shows, the rows it sees,
// and the chosen format rendered to PDF; then it is cancelled.
void enLaImpresion(Sesion& s, Impresion& i, const QString& pdf)
{
    enLaVentanaModal<TfImprimirFormat>([&s, &i, pdf](TfImprimirFormat* v) {
        i.abierta = true;
        i.titulo = v->windowTitle();
        i.documento = v->Documento;
        i.forma = v->vForma->text();
        i.filasDurante = filasEntrega(s);
        v->GeneraPdf(pdf);
        i.paginas = leePdf(pdf).paginas;
        v->reject();
    });
}

} // namespace

class TestTfovDetalleImpresion : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString pdf() const { return m_dir.filePath(QStringLiteral("impresion.pdf")); }

private Q_SLOTS:
    // F12 saves, says the folio and opens the print window on the saved
    // order: FOLIO is its id, FOLDOC the folio shown. bPrint on the order
    // reopened prints it again without saving it.
    void ordenGuardadaEImpresa()
    {
        CapturaPrueba p;
        prepara(p);
        Orden o(p);
        o.impresion.activa = false;
        capturaLinea(o);
        Impresion i;
        enLaImpresion(p.sesion(), i, pdf());
        o.tecla(Qt::Key_F12);
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Se guardó la orden de venta: R7")});
        QVERIFY(i.abierta);
        const int id = p.valor(QStringLiteral("select docto_pv_id from doctos_pv where folio = 'R00000007'")).toInt();
        QVERIFY(id > 0);
        QCOMPARE(i.titulo, o.ventana->windowTitle());
        QCOMPARE(i.documento, o.ventana->windowTitle() + QStringLiteral("R7"));
        QCOMPARE(i.forma, kForma);
        QCOMPARE(i.filasDurante, 1);
        QCOMPARE(i.paginas.size(), 1);
        QVERIFY2(i.paginas[0].contains(QStringLiteral("OVTA")), qPrintable(i.paginas[0]));
        QVERIFY2(i.paginas[0].contains(QStringLiteral("%1/R7").arg(id)), qPrintable(i.paginas[0]));
        QCOMPARE(filasEntrega(p.sesion()), 0);

        ContextoCaptura c = p.contexto();
        c.NuevoD = false;
        c.ID = id;
        c.vFolio = QStringLiteral("R7");
        Orden guardada(p, c, kTodosLosPermisos, false);
        guardada.impresion.activa = false;
        QVERIFY(guardada.ventana->bPrint->isEnabled());
        Impresion otra;
        enLaImpresion(p.sesion(), otra, pdf());
        guardada.ventana->bPrint->trigger();
        QVERIFY(otra.abierta);
        QVERIFY2(otra.paginas.value(0).contains(QStringLiteral("%1/R7").arg(id)), qPrintable(otra.paginas.value(0)));
        QVERIFY(p.mensajes.mostrados.isEmpty());
        QCOMPARE(ordenesGuardadas(p), 1);
        QCOMPARE(filasEntrega(p.sesion()), 0);
    }

    // "Vista previa" of the installed order format (its scripts run on the
    // preview's worker): the pages of the saved order, printed from the
    // preview, which closes the print window with OK.
    void vistaPreviaDeLaOrden()
    {
        CapturaPrueba p;
        prepara(p, QStringLiteral("Orden de venta"));
        Orden o(p);
        o.impresion.activa = false;
        capturaLinea(o);
        int paginas = 0;
        QString estado;
        bool aceptada = false;
        enLaVentanaModal<TfImprimirFormat>([&](TfImprimirFormat* v) {
            v->impresora().setOutputFileName(pdf());
            enLaVentanaModal<TfPreview>([&](TfPreview* vista) {
                QTRY_VERIFY_WITH_TIMEOUT(!vista->generando() && vista->paginas() > 0, 30000);
                paginas = vista->paginas();
                estado = vista->sbEstado->currentMessage();
                captura(vista, QStringLiteral("vista-previa-orden"));
                vista->bImprimir->trigger();
            });
            QTest::mouseClick(v->bVista, Qt::LeftButton);
            aceptada = v->result() == QDialog::Accepted;
        });
        o.tecla(Qt::Key_F12);
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Se guardó la orden de venta: R7")});
        QCOMPARE(paginas, 1);
        QCOMPARE(estado, QStringLiteral("Página 1 de 1"));
        QVERIFY(aceptada);
        const QStringList impresas = leePdf(pdf()).paginas;
        QCOMPARE(impresas.size(), 1);
        QVERIFY2(impresas[0].contains(QStringLiteral("R7")) && impresas[0].contains(kClave), qPrintable(impresas[0]));
    }

    // "Cotización" saves the order as a quote and prints it: both columns its folio.
    void cotizacionImpresa()
    {
        CapturaPrueba p;
        prepara(p);
        Orden o(p);
        o.impresion.activa = false;
        capturaLinea(o);
        Impresion i;
        enLaImpresion(p.sesion(), i, pdf());
        o.ventana->bSaveDoc->trigger();
        QVERIFY(i.abierta);
        const QString folio = p.valor(QStringLiteral("select max(folio) from zrt_ov_cotiza")).toString();
        QVERIFY(!folio.isEmpty());
        QVERIFY2(i.paginas.value(0).contains(QStringLiteral("COT")), qPrintable(i.paginas.value(0)));
        QVERIFY2(i.paginas.value(0).contains(folio + QLatin1Char('/') + folio), qPrintable(i.paginas.value(0)));
    }

    // bPrint in edit mode saves first; a save that fails prints nothing and
    // leaves the document as it was.
    void guardadoFallidoNoImprime()
    {
        CapturaPrueba p;
        prepara(p);
        p.ejecuta(QStringLiteral("create exception prueba_falla 'Falla de prueba'"));
        p.confirma();
        p.ejecuta(QStringLiteral("create trigger prueba_falla_det for doctos_pv_det before insert as\n"
                                 "begin\n"
                                 "  exception prueba_falla;\n"
                                 "end"));
        Orden o(p);
        capturaLinea(o);
        o.ventana->bPrint->trigger();
        QCOMPARE(o.impresion.canceladas, 0);
        QCOMPARE(p.mensajes.mostrados.size(), 1);
        QCOMPARE(p.mensajes.mostrados[0].titulo, QStringLiteral("Error de datos"));
        QVERIFY(o.ventana->captura().modoEdicion());
        QCOMPARE(o.detalle().partidas(), 1);
        QCOMPARE(ordenesGuardadas(p), 0);
    }

    // A document that does not pass its checks is not saved to be printed.
    void documentoInvalidoNoSeGuardaNiImprime()
    {
        CapturaPrueba p;
        prepara(p);
        Orden o(p);
        capturaLinea(o);
        o.ventana->captura().encabezado().CveCte = -1; // no customer
        o.ventana->bPrint->trigger();
        QCOMPARE(o.impresion.canceladas, 0);
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Debe seleccionar un cliente")});
        QCOMPARE(ordenesGuardadas(p), 0);
    }

    void sinPartidas()
    {
        CapturaPrueba p;
        prepara(p);
        Orden o(p);
        o.ventana->bPrint->trigger();
        QCOMPARE(p.mensajes.textos().last(), QStringLiteral("No hay datos a imprimir"));
        QCOMPARE(p.mensajes.mostrados.last().titulo, QStringLiteral("Aviso del sistema"));
        QCOMPARE(o.impresion.canceladas, 0);
    }

    void sinDerechoDeImprimir()
    {
        CapturaPrueba p;
        prepara(p);
        Orden o(p, p.contexto(), kTodosLosPermisos & ~Captura::kImprimir);
        QVERIFY(!o.ventana->bPrint->isEnabled());
    }

    // "GenOrdenSinImp": saved without the folio notice and without printing.
    void guardarSinImprimir()
    {
        CapturaPrueba p;
        prepara(p);
        p.ajuste(QStringLiteral("GenOrdenSinImp"), QStringLiteral("S"));
        Orden o(p);
        capturaLinea(o);
        o.tecla(Qt::Key_F12);
        QVERIFY(p.mensajes.mostrados.isEmpty());
        QCOMPARE(o.impresion.canceladas, 0);
        QCOMPARE(ordenesGuardadas(p), 1);
    }

    // Quick printing with no printer: the error reaches the user with the
    // hand-over's text, and the order stays saved.
    void impresionRapidaSinImpresora()
    {
        CapturaPrueba p;
        prepara(p);
        p.ajuste(QStringLiteral("impresion rapida"), QStringLiteral("S"));
        p.ajuste(QStringLiteral("nombre reporte"), kForma);
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has printers: quick printing would print");
        Orden o(p);
        capturaLinea(o);
        o.tecla(Qt::Key_F12);
        QCOMPARE(o.impresion.canceladas, 0);
        QCOMPARE(p.mensajes.textos(),
                 (QStringList{QStringLiteral("Se guardó la orden de venta: R7"),
                              QStringLiteral("Error al insertar datos para el reporte:\rNo hay una impresora instalada")}));
        QCOMPARE(ordenesGuardadas(p), 1);
    }
};

QTEST_MAIN(TestTfovDetalleImpresion)
#include "test_tfov_detalle_impresion.moc"
