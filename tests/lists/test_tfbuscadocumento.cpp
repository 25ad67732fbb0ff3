// The document search offscreen on the stand-in ERP, by keyboard: it opens
// on this week's quotes, another kind is chosen in "&Documento:", its
// captions follow, and the lines of the document picked are handed back;
// from the capture window's "Buscar Documento" they become its lines.
#include "cotizaciones_prueba.h"
#include "dialogo_busqueda_prueba.h"

#include "capture/ventana_captura_prueba.h"

#include "lists/busqueda_documento.h"
#include "lists/tfbuscadocumento.h"
#include "money/money.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using testsupport::ErpFixture;

namespace {

// A Wednesday; its week runs from Sunday 4 to Saturday 10 March 2001.
const QDate kHoy(2001, 3, 7);

// Item ids from siembra, used to turn the handed-back ids into M and C.
struct Articulos {
    int martillo;
    int cemento;
};

// Quotes 31 and 32 fall in the week of kHoy and 33 does not, so the dialog opens with two quotes.
// Quote 31 has one martillo line with 2, and quote 32 one cemento line with 5. The purchase and
// the return share folio CP-9 and are dated 8 March, inside the same week.
Articulos siembra(CapturaPrueba& p)
{
    const Articulos a{p.articulo(Money::fromDouble(100), {}, QStringLiteral("TDOC-MART")),
                      p.articulo(Money::fromDouble(40), {}, QStringLiteral("TDOC-CEM"))};
    ErpFixture::Cliente c;
    c.nombre = QStringLiteral("ABARROTES DEL NORTE");
    inserta(p, {31, QDate(2001, 3, 5), p.erp().cliente(c), 100, QStringLiteral("OBRA")});
    inserta(p, 31, 1, {a.martillo, QStringLiteral("TDOC-MART"), 2, 0, 100, 90, 0.16});
    inserta(p, {32, QDate(2001, 3, 6), p.cliente(), 40});
    inserta(p, 32, 1, {a.cemento, QStringLiteral("TDOC-CEM"), 5, 0, 40, 35, 0.16});
    inserta(p, {33, QDate(2001, 2, 6), p.cliente(), 40}); // another week

    // Purchases CP-9 (two lines) and, under the same folio, a return (one line).
    const auto compra = [&](const char* tipo, const QList<std::pair<int, int>>& lineas) {
        // Each header and each line takes a fresh id from nuevoId. The type letter goes into
        // tipo_docto: C for the purchase, D for the return.
        const int id = p.nuevoId();
        p.ejecuta(QStringLiteral("insert into doctos_cm (docto_cm_id, tipo_docto, folio, fecha, proveedor_id, almacen_id)"
                                 " values (:id, :tipo, 'CP-9', '2001-03-08', 1, 1)"),
                  {{QStringLiteral("id"), id}, {QStringLiteral("tipo"), QString::fromLatin1(tipo)}});
        for (const auto& [articulo, unidades] : lineas) {
            p.ejecuta(QStringLiteral("insert into doctos_cm_det (docto_cm_det_id, docto_cm_id, articulo_id, umed, unidades,"
                                     " precio_unitario) values (:det, :id, :art, 'PIEZA', :u, 1)"),
                      {{QStringLiteral("det"), p.nuevoId()}, {QStringLiteral("id"), id},
                       {QStringLiteral("art"), articulo}, {QStringLiteral("u"), unidades}});
        }
    };
    compra("C", {{a.cemento, 12}, {a.martillo, 3}});
    compra("D", {{a.martillo, 1}});
    // Commits all inserted rows before any dialog reads them.
    p.confirma();
    return a;
}

// With QUILVAS_CAPTURA=<folder>, the dialog is saved for review.
void guardaImagen(QWidget* ventana, const QString& nombre)
{
    // Nothing is written unless the variable names a folder; mkpath creates the folder if needed,
    // and the file is named after the data tag.
    const QString carpeta = qEnvironmentVariable("QUILVAS_CAPTURA");
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    ventana->grab().save(QStringLiteral("%1/%2.png").arg(carpeta, nombre));
}

// Reads the header captions of every column, in order, from the model, so a changed column set
// shows up in the compare.
QStringList titulos(QTableView* grid)
{
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

} // namespace

class TestTfBuscaDocumento : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keys in the combo start from Cotización: one Down gives Compra, two give Devolución de
    // Compra and End gives the last kind. The search "cp-9" in lower case still finds CP-9, and
    // the kind chosen decides whether the purchase or the return is taken. Esc hands back nothing,
    // so its expected text is empty.
    void eligeConElTeclado_data()
    {
        QTest::addColumn<QList<int>>("teclasTipo"); // in "&Documento:", from "Cotización"
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("texto");          // then typed in "&Buscar:"
        QTest::addColumn<QStringList>("documentos");
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<int>("tecla");              // Enter or Esc
        QTest::addColumn<QString>("importadas");     // martillo/cemento quantities handed back

        const QStringList lineasCotizacion{"Clave", "Artículo", "Unidad", "Cant", "Descto", "Precio"};
        QTest::newRow("cotización por folio")
            << QList<int>{} << "Cotización" << "31"
            << QStringList{"Folio", "Fecha", "Cliente", "Total", "Observaciones", "Usuario", "Estatus", ""}
            << lineasCotizacion << int(Qt::Key_Return) << "M2";
        QTest::newRow("compra, la última")
            << QList<int>{Qt::Key_Down} << "Compra" << ""
            << QStringList{"Folio", "Fecha", "Proveedor", "Total", "Observaciones", "Usuario", "Estatus", "Almacén"}
            << lineasCotizacion << int(Qt::Key_Return) << "C12 M3";
        QTest::newRow("devolución de compra del mismo folio")
            << QList<int>{Qt::Key_Down, Qt::Key_Down} << "Devolución de Compra" << "cp-9"
            << QStringList{"Folio", "Fecha", "Proveedor", "Total", "Observaciones", "Usuario", "Estatus", "Almacén"}
            << lineasCotizacion << int(Qt::Key_Return) << "M1";
        QTest::newRow("solicitud de sucursal, Esc")
            << QList<int>{Qt::Key_End} << "Solicitud de Sucursal" << ""
            << QStringList{"Folio", "Fecha", "Sucursal origen", "Total", "Observaciones", "Usuario", "Estatus",
                           "Sucursal destino"}
            << QStringList{"Clave", "Artículo", "Unidad", "Cant", "Surtidas", "Precio"} << int(Qt::Key_Escape) << "";
    }
    void eligeConElTeclado()
    {
        QFETCH(QList<int>, teclasTipo);
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        QFETCH(QStringList, documentos);
        QFETCH(QStringList, lineas);
        QFETCH(int, tecla);
        CapturaPrueba p;
        const Articulos a = siembra(p);
        bool atendido = false;
        // elige runs the dialog modally and does not return until it closes. The test therefore
        // drives it from a timer that polls every 20 ms for an active modal TfBuscaDocumento and
        // stops once it finds one.
        QTimer espera;
        espera.setInterval(20);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* d = qobject_cast<TfBuscaDocumento*>(QApplication::activeModalWidget());
            if (!d)
                return;
            espera.stop();
            atendido = true;
            // The lambda is invoked at once, so a failed check returns from this inner lambda
            // only. The reject below then closes a dialog that is still open, and elige returns
            // instead of waiting.
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(d));
                // It opens on this week's quotes, the last one focused with its lines.
                QCOMPARE(QApplication::focusWidget(), d->vBusca);
                QCOMPARE(d->vDocumento->currentText(), QStringLiteral("Cotización"));
                // Sixteen document kinds are offered.
                QCOMPARE(d->vDocumento->count(), 16);
                // Only quotes 31 and 32 are listed; 33 lies outside the week of kHoy.
                QCOMPARE(d->cxDocumentos->model()->rowCount(), 2);
                QCOMPARE(d->cxLineas->model()->rowCount(), 1);
                QVERIFY(d->bAceptar->isEnabled());

                // Alt+D reaches the combo through its "&Documento:" label, and QTRY_COMPARE waits
                // for the focus change to be processed.
                QTest::keyClick(d, Qt::Key_D, Qt::AltModifier);
                QTRY_COMPARE(QApplication::focusWidget(), d->vDocumento);
                for (const int t : std::as_const(teclasTipo))
                    QTest::keyClick(d->vDocumento, Qt::Key(t));
                QCOMPARE(d->vDocumento->currentText(), tipo);
                QCOMPARE(titulos(d->cxDocumentos), documentos);
                QCOMPARE(titulos(d->cxLineas), lineas);
                QTest::keyClick(d, Qt::Key_B, Qt::AltModifier);
                QTRY_COMPARE(QApplication::focusWidget(), d->vBusca);
                QTest::keyClicks(d->vBusca, texto);
                guardaImagen(d, QStringLiteral("buscadocumento_") + QString::fromUtf8(QTest::currentDataTag()));
                // Enter or Esc goes to whatever widget has focus, which is the search box after
                // typing.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla));
            }();
            if (d->isVisible())
                d->reject();
        });
        espera.start();
        // kHoy fixes the week shown. The result pairs each item id with the quantity taken from
        // the chosen document's lines.
        const std::vector<std::pair<int, double>> elegidas = TfBuscaDocumento::elige(p.sesion(), nullptr, kHoy);
        QVERIFY(atendido);
        QStringList importadas;
        // Any other id shows as "?", so an unexpected line fails the compare; the pieces are
        // sorted before they are joined.
        for (const auto& [articulo, cantidad] : elegidas)
            importadas << (articulo == a.martillo ? QStringLiteral("M") : articulo == a.cemento ? QStringLiteral("C") : QStringLiteral("?"))
                              + QString::number(cantidad);
        importadas.sort();
        QTEST(importadas.join(QLatin1Char(' ')), "importadas");
    }

    // "Buscar Documento" in the capture window: the purchase picked by
    // keyboard becomes lines at the capture's own prices, and the total.
    void importaEnLaCaptura()
    {
        CapturaPrueba p;
        siembra(p);
        ContextoCaptura contexto = p.contexto();
        // The capture window's button calls this hook, which opens the dialog with kHoy as today
        // and, as its parent, the modal widget active at that moment.
        contexto.eligeDocumento = [&p] { return TfBuscaDocumento::elige(p.sesion(), QApplication::activeModalWidget(), kHoy); };
        Orden o(p, contexto);
        Tfov_detalle& v = *o.ventana;
        QVERIFY(v.bBuscarDocumento->isEnabled());
        bool atendido = false;
        QTimer espera;
        espera.setInterval(20);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* d = qobject_cast<TfBuscaDocumento*>(QApplication::activeModalWidget());
            if (!d)
                return;
            espera.stop();
            atendido = true;
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(d));
                QTest::keyClick(d, Qt::Key_D, Qt::AltModifier);
                QTRY_COMPARE(QApplication::focusWidget(), d->vDocumento);
                // Down picks Compra, and Return in the combo accepts the dialog with the last
                // purchase, CP-9.
                QTest::keyClick(d->vDocumento, Qt::Key_Down);
                QTest::keyClick(d->vDocumento, Qt::Key_Return);
            }();
            if (d->isVisible())
                d->reject();
        });
        espera.start();
        v.bBuscarDocumento->trigger();
        QVERIFY(atendido);
        QStringList lineas;
        for (int f = 0; f < o.detalle().filas(); ++f) {
            // Rows with an empty key are skipped, leaving only the imported lines.
            if (!o.texto(f, ColumnaDetalle::Clave).isEmpty())
                lineas << o.texto(f, ColumnaDetalle::Clave) + QLatin1Char('|') + o.texto(f, ColumnaDetalle::Cantidad)
                              + QLatin1Char('|') + o.texto(f, ColumnaDetalle::Precio);
        }
        // Prices are the items' own 40 and 100 from siembra, not the purchase lines' unit price of
        // 1.
        QCOMPARE(lineas, (QStringList{"TDOC-CEM|12|40.00", "TDOC-MART|3|100.00"}));
        // The subtotal is 12 × 40 + 3 × 100 = 780.
        QCOMPARE(d(v.captura().totales().SubTotal), 780.0);
    }

    // Alt letters and the order of quote folios (see CompruebaTeclasAltYFolios).
    void teclasAltYOrdenDeFolios()
    {
        CapturaPrueba p;
        CotizacionesNueveYDiez(p);
        TfBuscaDocumento d(p.sesion(), nullptr, kHoy);
        CompruebaTeclasAltYFolios(d);
    }
};

// QTEST_MAIN creates a full application because the dialog and the capture window are real
// widgets.
QTEST_MAIN(TestTfBuscaDocumento)
#include "test_tfbuscadocumento.moc"
