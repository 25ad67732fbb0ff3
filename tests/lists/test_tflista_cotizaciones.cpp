// "Cotizaciones" offscreen on the stand-in ERP: a new quote captured from
// the list by keyboard, saved with F11 and listed; reopened by its folio;
// and an order of the orders window saved as a quote with its button.
#include "capture/ventana_captura_prueba.h"

#include "lists/lista_documentos.h"
#include "lists/tflista_cotizaciones.h"
#include "shell/valores_usuario.h"

#include <QAction>
#include <QToolButton>

namespace {

// The user (SYSDBA) with register 1, cashier 1 and the main branch, and a
// customer-key prefix: what "Nuevo" needs; an article of 100 plus tax.
void configura(CapturaPrueba& p)
{
    ValoresUsuario v;
    v.caja = 1;
    v.cajero = 1;
    v.sucursal = 1;
    v.almacen = 0;
    escribeValoresUsuario(p.sesion(), QStringLiteral("0"), QStringLiteral("SYSDBA"), v);
    p.ajuste(QStringLiteral("SerieCliente"), QStringLiteral("C"));
    p.ajuste(QStringLiteral("precio1"), QString::number(testsupport::demo::listaPrecioLista));
    p.ajuste(QStringLiteral("precio2"), QString::number(testsupport::demo::listaCredito));
    p.ajuste(QStringLiteral("CapturaRapida"), QStringLiteral("S")); // a key adds one unit
    p.articulo(Money::fromDouble(100), {}, kClave);
    p.ejecuta(QStringLiteral("delete from zrt_ov_cotiza"));
    p.confirma();
}

void escribe(QTableView* grid, const QString& valor)
{
    QTest::keyClick(grid, valor.at(0).toLatin1());
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    QVERIFY(editor);
    QTest::keyClicks(editor, valor.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

class TestTfListaCotizaciones : public QObject {
    Q_OBJECT

    ImpresionCancelada m_impresion; // saving prints: the print windows are closed

private Q_SLOTS:
    void nuevaGuardadaListadaYReabierta()
    {
        CapturaPrueba p;
        configura(p);
        TfLista_cotizaciones lista(p.sesion());
        lista.Acceso = kTodosLosPermisos;
        p.sesion().AccesoModulos[31] = kTodosLosPermisos;
        lista.resize(900, 500);
        lista.show();
        QVERIFY(QTest::qWaitForWindowActive(&lista));
        QCOMPARE(lista.lista().mOyC().filas(), 0);
        QCOMPARE(lista.bEstatus->text(), QStringLiteral("Todos"));

        bool cotizarApagado = false;
        bool sinBotonCotizacion = false;
        QString titulo;
        enLaVentanaModal<Tfov_detalle>([&](Tfov_detalle* d) {
            titulo = d->windowTitle();
            cotizarApagado = !d->bCotizar->isEnabled();
            sinBotonCotizacion = !d->bSaveDoc->isVisible();
            QVERIFY(d->vFolio->text().isEmpty()); // a quote's folio is drawn when it is saved
            d->captura().SeleccionaCliente(p.cliente());
            p.mensajes.mostrados.clear(); // the customer's address
            d->cxGridDB->setFocus();
            d->cxGridDB->setCurrentIndex(d->modelo().index(0, d->modelo().columnaDe(ColumnaDetalle::Clave)));
            escribe(d->cxGridDB, kClave);
            captura(d, QStringLiteral("cotizacion-nueva"));
            QTest::keyClick(d->cxGridDB, Qt::Key_F11);
        });
        lista.bNuevo->trigger();
        QCOMPARE(titulo, QStringLiteral("Cotización"));
        QVERIFY(cotizarApagado);
        QVERIFY(sinBotonCotizacion);
        QVERIFY2(p.mensajes.mostrados.isEmpty(), qPrintable(p.mensajes.textos().join('\n')));
        const QString folio = p.valor(QStringLiteral("select max(folio) from zrt_ov_cotiza")).toString();
        QVERIFY(!folio.isEmpty());
        const TablaMemoria& filas = lista.lista().mOyC();
        QCOMPARE(filas.filas(), 1);
        QCOMPARE(filas.texto(0, ListaDocumentos::Folio), folio);
        QCOMPARE(lista.lista().textoEstatus(filas.texto(0, ListaDocumentos::Estatus)), QStringLiteral("Normal"));
        QCOMPARE(filas.texto(0, ListaDocumentos::Importe_neto), QStringLiteral("100.00")); // in capture prices, without tax
        captura(&lista, QStringLiteral("cotizaciones-lista"));

        // Enter on the row reopens it by its folio, read-only, with its line.
        QString folioAbierto;
        int partidas = 0;
        bool edicion = true;
        enLaVentanaModal<Tfov_detalle>([&](Tfov_detalle* d) {
            folioAbierto = d->vFolio->text();
            partidas = d->captura().mDetalle().partidas();
            edicion = d->captura().modoEdicion();
            titulo = d->windowTitle();
            captura(d, QStringLiteral("cotizacion-reabierta"));
            d->close();
        });
        QTest::keyClick(lista.vBusca, Qt::Key_Return);
        QCOMPARE(folioAbierto, folio);
        QCOMPARE(partidas, 1);
        QVERIFY(!edicion);
        QCOMPARE(titulo, QStringLiteral("Cotización"));
    }

    // "Cotización" on an order under capture: saved as a quote, the order
    // window goes on with a new quote.
    void ordenGuardadaComoCotizacion()
    {
        CapturaPrueba p;
        configura(p);
        Orden o(p);
        QVERIFY(o.ventana->bSaveDoc->isVisible());
        QVERIFY(o.ventana->bSaveDoc->isEnabled());
        o.escribe(0, ColumnaDetalle::Clave, kClave);
        o.ventana->bSaveDoc->trigger();
        QCOMPARE(p.valor(QStringLiteral("select count(*) from zrt_ov_cotiza")).toInt(), 1);
        QCOMPARE(o.ventana->windowTitle(), QStringLiteral("Cotización"));
        QVERIFY(!o.ventana->bSaveDoc->isVisible());
        QCOMPARE(o.detalle().partidas(), 0);
    }
};

QTEST_MAIN(TestTfListaCotizaciones)
#include "test_tflista_cotizaciones.moc"
