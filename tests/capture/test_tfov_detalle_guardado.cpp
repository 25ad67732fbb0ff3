// The capture window offscreen on the stand-in ERP: saving with F11 and
// F12, a failed save, the salesperson, the customer menu, moving through
// the orders of a list and the grid's colours.
#include "ventana_captura_prueba.h"

#include "catalogs/colores_captura.h"
#include "catalogs/tfcat_clientes.h"
#include "catalogs/tfov_colores.h"
#include "catalogs/tfov_vendedor.h"
#include "comun/tabla_memoria.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>

namespace demo = testsupport::demo;

namespace {

// Cash register 1 numbers the orders of these tests R7, R8, ...
void articuloYFolios(CapturaPrueba& p)
{
    // Cash register 1 numbers 'O' documents with series R from 7 onwards; the first save becomes
    // R7 and is stored with the padded folio R00000007.
    p.ejecuta(QStringLiteral("update folios_cajas set serie = 'R', consecutivo = 7 where caja_id = 1 and tipo_docto = 'O'"));
    // The single article of these tests costs 100 and is found by kClave.
    p.articulo(Money::fromDouble(100), {}, kClave);
}

// One line of 2 typed from the keyboard.
void capturaLinea(const Orden& o)
{
    // Cells are written in order, key first and then quantity, so the quantity lands on a line
    // that already has its article.
    o.escribe(0, ColumnaDetalle::Clave, kClave);
    o.escribe(0, ColumnaDetalle::Cantidad, QStringLiteral("2"));
}

// The type 'O' filter keeps other documents whose folios also start with R out of the count.
int ordenes(CapturaPrueba& p)
{
    return p.valor(QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O' and folio starting with 'R'")).toInt();
}

} // namespace

// Each test builds its own CapturaPrueba, so folios and rows start fresh every time.
class TestTfovDetalleGuardado : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // F11 saves and closes without asking; a quantity still being typed is
    // saved with the line; with a salesperson per document the save asks
    // for one first.
    void guardarYCerrar_data()
    {
        QTest::addColumn<bool>("pideVendedor");
        QTest::addColumn<bool>("cantidadEnEdicion");
        // Three cases: plain save, save with a quantity edit still open, and save with a
        // salesperson required per document.
        QTest::newRow("sin vendedor") << false << false;
        QTest::newRow("cantidad sin Enter") << false << true;
        QTest::newRow("vendedor por documento") << true << false;
    }
    void guardarYCerrar()
    {
        QFETCH(bool, pideVendedor);
        QFETCH(bool, cantidadEnEdicion);
        CapturaPrueba p;
        articuloYFolios(p);
        // vendedor_x_docto "S" makes every document need a salesperson; "N" turns that off.
        p.ajuste(QStringLiteral("vendedor_x_docto"), pideVendedor ? QStringLiteral("S") : QStringLiteral("N"));
        // A new document asks for its salesperson at once; left unanswered, the save asks again.
        bool pidioAlAbrir = false;
        // The handler is registered before the Orden is built because the new window opens the
        // salesperson dialog during construction.
        if (pideVendedor)
            enLaVentanaModal<Tfov_vendedor>([&](Tfov_vendedor* d) {
                pidioAlAbrir = true;
                // Rejecting leaves the document with no salesperson, so the save must ask a second
                // time.
                d->reject();
            });
        Orden o(p);
        QCOMPARE(pidioAlAbrir, pideVendedor);
        capturaLinea(o);
        // Typing 5 on the quantity cell opens an editor holding an uncommitted 5 over the
        // committed 2; the save must take the 5.
        if (cantidadEnEdicion) {
            o.irA(0, ColumnaDetalle::Cantidad);
            o.tecla(Qt::Key_5);
            QVERIFY(o.editor());
        }
        bool pidio = false;
        // The second dialog is armed before F11, which opens it; V02 is typed and confirmed with
        // Return before accepting.
        if (pideVendedor)
            enLaVentanaModal<Tfov_vendedor>([&](Tfov_vendedor* d) {
                QTest::keyClicks(d->vClave, QStringLiteral("V02"));
                QTest::keyClick(d->vClave, Qt::Key_Return);
                d->bAceptar->click();
                pidio = true;
            });
        // F11 is sent to whatever has focus, which may be the open cell editor, so the shortcut
        // has to work from there too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        QCOMPARE(pidio, pideVendedor);
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Se guardó la orden de venta: R7")});
        // F11 closes the window after saving, with no question asked.
        QVERIFY(!o.ventana->isVisible());
        // Joining header and detail on folio R00000007 gives one row per saved line.
        const QList<QVariantMap> filas = p.filas(
            QStringLiteral("select m.vendedor_id, d.unidades from doctos_pv m"
                           " join doctos_pv_det d on d.docto_pv_id = m.docto_pv_id where m.folio = 'R00000007'"));
        QCOMPARE(filas.size(), 1);
        // The open edit was saved as 5 instead of the committed 2.
        QCOMPARE(filas[0][QStringLiteral("UNIDADES")].toDouble(), cantidadEnEdicion ? 5.0 : 2.0);
        // Choosing V02 stores vendedor_id 2; with no salesperson required the id stays 0.
        QCOMPARE(filas[0][QStringLiteral("VENDEDOR_ID")].toInt(), pideVendedor ? 2 : 0);
    }

    // F12 saves and leaves a new document in the window.
    void guardarYNuevo()
    {
        CapturaPrueba p;
        articuloYFolios(p);
        Orden o(p);
        capturaLinea(o);
        // F12 saves and keeps the same window for a new document.
        o.tecla(Qt::Key_F12);
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Se guardó la orden de venta: R7")});
        QCOMPARE(ordenes(p), 1);
        QVERIFY(o.ventana->isVisible());
        QVERIFY(o.ventana->captura().modoEdicion());
        QVERIFY(!o.ventana->captura().Consulta);
        QCOMPARE(o.detalle().partidas(), 0);
        // The folio moves on from R7 to R8 and the total resets to 0.00 with no lines.
        QCOMPARE(o.ventana->vFolio->text(), QStringLiteral("R8"));
        QCOMPARE(o.ventana->vTotal->text(), QStringLiteral("0.00"));
        captura(o.ventana.get(), QStringLiteral("captura-guardar-nuevo"));

        // The next order of the same window gets the next folio.
        o.ventana->captura().SeleccionaCliente(p.cliente());
        capturaLinea(o);
        o.tecla(Qt::Key_F12);
        // The second save takes the next consecutive folio, giving two orders in all.
        QCOMPARE(p.mensajes.textos().last(), QStringLiteral("Se guardó la orden de venta: R8"));
        QCOMPARE(ordenes(p), 2);
    }

    // A save the database refuses keeps the window, its lines and edit mode.
    void guardadoFallido_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("F11") << int(Qt::Key_F11);
        // Both keys run the same failing save; only their success paths differ.
        QTest::newRow("F12") << int(Qt::Key_F12);
    }
    void guardadoFallido()
    {
        QFETCH(int, tecla);
        CapturaPrueba p;
        articuloYFolios(p);
        p.ejecuta(QStringLiteral("create exception prueba_falla 'Falla de prueba'"));
        p.confirma();
        // Every insert into doctos_pv_det raises prueba_falla, so the save fails while the lines
        // are written.
        p.ejecuta(QStringLiteral("create trigger prueba_falla_det for doctos_pv_det before insert as\n"
                                 "begin\n"
                                 "  exception prueba_falla;\n"
                                 "end"));
        Orden o(p);
        capturaLinea(o);
        const QString total = o.ventana->vTotal->text();
        o.tecla(Qt::Key(tecla));
        // Only one message is shown, titled "Error de datos"; no folio notice.
        QCOMPARE(p.mensajes.mostrados.size(), 1);
        QCOMPARE(p.mensajes.mostrados[0].titulo, QStringLiteral("Error de datos"));
        QVERIFY(o.ventana->isVisible());
        QVERIFY(o.ventana->captura().modoEdicion());
        // bSave stays enabled, so the user can try the save again.
        QVERIFY(o.ventana->bSave->isEnabled());
        QCOMPARE(o.detalle().partidas(), 1);
        QCOMPARE(o.texto(0, ColumnaDetalle::Clave), kClave);
        QCOMPARE(o.ventana->vTotal->text(), total);
        // No order with the test series remains, so the header written before the failed lines is
        // not kept either.
        QCOMPARE(ordenes(p), 0);
    }

    // F11 on a quote saves it in the quote tables, with no notice, and
    // closes; no order is written.
    void cotizacionConF11()
    {
        CapturaPrueba p;
        articuloYFolios(p);
        ContextoCaptura c = p.contexto();
        // Module 31 with Cotizacion set and EsOV cleared puts the window in quote mode.
        c.modulo = 31;
        c.Cotizacion = true;
        c.EsOV = false;
        Orden o(p, c);
        // The separate quote-save button is hidden in quote mode.
        QVERIFY(!o.ventana->bSaveDoc->isVisible());
        capturaLinea(o);
        o.tecla(Qt::Key_F11);
        QVERIFY(!o.ventana->isVisible());
        QVERIFY(p.mensajes.mostrados.isEmpty());
        QCOMPARE(ordenes(p), 0);
        // The quote lines of the test customer add up to 2, the one line typed.
        QCOMPARE(p.valor(QStringLiteral("select sum(d.cantidad) from zrt_ov_cotiza_det d"
                                        " join zrt_ov_cotiza c on c.folio = d.folio where c.cliente_id = :c"),
                         {{QStringLiteral("c"), p.cliente()}})
                     .toDouble(),
                 2.0);
    }

    // F2 in edit mode: the salesperson dialog, then its name in the header.
    void vendedorConF2()
    {
        CapturaPrueba p;
        Orden o(p);
        // Until a salesperson is chosen the label has no name.
        QCOMPARE(o.ventana->lbVend->text(), QStringLiteral("Vendedor:"));
        bool elegido = false;
        enLaVentanaModal<Tfov_vendedor>([&](Tfov_vendedor* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Seleccione un vendedor"));
            QTest::keyClicks(d->vClave, QStringLiteral("V04"));
            QTest::keyClick(d->vClave, Qt::Key_Return);
            d->bAceptar->click();
            elegido = true;
        });
        // F2 is pressed in vObs while the document is still in edit mode.
        QTest::keyClick(o.ventana->vObs, Qt::Key_F2);
        QVERIFY(elegido);
        // Key V04 is salesperson id 4; the header label shows that salesperson's name.
        QCOMPARE(o.ventana->lbVend->text(), QStringLiteral("Vendedor: Mónica Patricia Aguirre Lara"));
        QCOMPARE(o.ventana->captura().encabezado().VendID, 4);

        // Out of edit mode F2 does nothing.
        o.ventana->captura().setModoEdicion(false);
        QVERIFY(!o.ventana->bVend->isEnabled());
        o.tecla(Qt::Key_F2);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // Without a customer series the customer menu only says so.
    void menuDeClientes_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<bool>("conTeclas");
        QTest::newRow("botón sin serie") << QString() << false;
        QTest::newRow("Ctrl+Mayús+C sin serie") << QString() << true;
        // There is no row with a series and the keyboard shortcut.
        QTest::newRow("botón con serie") << QStringLiteral("C7") << false;
    }
    void menuDeClientes()
    {
        QFETCH(QString, serie);
        QFETCH(bool, conTeclas);
        CapturaPrueba p;
        // An empty SerieCliente means the customer series is not configured.
        p.ajuste(QStringLiteral("SerieCliente"), serie);
        Orden o(p);
        QCOMPARE(o.ventana->bEditCte->toolTip(), QStringLiteral("Modificar los datos del cliente  Ctrl + Shift + C"));
        if (conTeclas)
            o.tecla(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        else
            o.ventana->bEditCte->click();
        const bool sinSerie = serie.isEmpty();
        // The warning appears only when there is no series; with one, no message is shown.
        QCOMPARE(p.mensajes.textos(), sinSerie ? QStringList{QStringLiteral("Debe cofigurar una serie para el cliente.")}
                                               : QStringList());
        // Neither path opens a modal dialog; with a series only the menu appears.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(o.ventana->pmClientes->isVisible(), !sinSerie);
        if (!sinSerie) {
            captura(o.ventana->pmClientes, QStringLiteral("captura-menu-clientes"));
            // The menu is hidden so it does not stay open after this data row.
            o.ventana->pmClientes->hide();
        }
    }

    // A customer added from the menu becomes the document's customer and
    // joins the search list; edited, the header, the list and the
    // salesperson follow.
    void clienteNuevoYModificado()
    {
        CapturaPrueba p;
        // With series W7 the next new customer gets the key W00007.
        p.ajuste(QStringLiteral("SerieCliente"), QStringLiteral("W7"));
        // Clearing kCambiarPlazo must disable the term field in the customer dialog.
        Orden o(p, p.contexto(), kTodosLosPermisos & ~Captura::kCambiarPlazo);
        Captura& cap = o.ventana->captura();
        // The search list is loaded first so its count before adding can be compared.
        cap.CargaClientes();
        const int antes = cap.mClientes().numeroRegistros();

        enLaVentanaModal<TfCat_Clientes>([&](TfCat_Clientes* v) {
            QCOMPARE(v->vClave->text(), QStringLiteral("W00007"));
            QVERIFY(!v->cPlazo->isEnabled()); // no right to change the term
            QTest::keyClicks(v->vNombre, QStringLiteral("abarrotes la lupita"));
            // With cSinRFC checked, the RFC shown on the document is the value checked below.
            v->cSinRFC->click();
            v->bGuardar->trigger();
        });
        // Ctrl+Shift+C opens the dialog for a new customer.
        o.tecla(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        // The name typed in lower case is stored and shown in upper case.
        QCOMPARE(o.ventana->vCliente->text(), QStringLiteral("ABARROTES LA LUPITA"));
        QCOMPARE(o.ventana->vRFC->text(), QStringLiteral("XAXX010101000"));
        // After a new customer, focus goes to vObs.
        QCOMPARE(o.ventana->focusWidget(), o.ventana->vObs);
        const int id = cap.encabezado().CveCte;
        QCOMPARE(p.valor(QStringLiteral("select nombre from clientes where cliente_id = :id"), {{"id", id}}).toString(),
                 QStringLiteral("ABARROTES LA LUPITA"));
        QCOMPARE(cap.encabezado().CveCteStr, QStringLiteral("W00007"));
        // The new customer is appended as the last record, with its id in column 0.
        QCOMPARE(cap.mClientes().numeroRegistros(), antes + 1);
        const int registro = cap.mClientes().numeroRegistros() - 1;
        QCOMPARE(cap.mClientes().valorRegistro(registro, 0).toInt(), id);

        enLaVentanaModal<TfCat_Clientes>([&](TfCat_Clientes* v) {
            QCOMPARE(v->vNombre->text(), QStringLiteral("ABARROTES LA LUPITA"));
            v->vNombre->clear();
            QTest::keyClicks(v->vNombre, QStringLiteral("abarrotes lupita"));
            v->cVendedor->setCurrentIndex(v->cVendedor->findData(4));
            v->bGuardar->trigger();
        });
        // Ctrl+Shift+M edits the document's current customer instead of adding one.
        o.tecla(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(o.ventana->vCliente->text(), QStringLiteral("ABARROTES LUPITA"));
        // Focus returns to vCliente after an edit, not to vObs.
        QCOMPARE(cap.encabezado().CveCte, id);
        QCOMPARE(o.ventana->focusWidget(), o.ventana->vCliente);
        // The salesperson set on the customer, id 4, also becomes the document's salesperson.
        QCOMPARE(o.ventana->lbVend->text(), QStringLiteral("Vendedor: Mónica Patricia Aguirre Lara"));
        // The record is updated in place: column 2 has the new name and the count is unchanged.
        QCOMPARE(cap.mClientes().textoRegistro(registro, 2), QStringLiteral("ABARROTES LUPITA"));
        QCOMPARE(cap.mClientes().numeroRegistros(), antes + 1);
        QCOMPARE(p.mensajes.textos(), QStringList());
    }

    // "Arriba" and "Abajo" load the previous and next order of the list's
    // grid; at either end the document stays; in edit mode they do nothing.
    void recorreLaLista_data()
    {
        QTest::addColumn<int>("inicio");
        QTest::addColumn<bool>("abajo");
        QTest::addColumn<bool>("enEdicion");
        QTest::addColumn<int>("destino");
        // Rows: starting row, direction, edit mode, expected row; for example, Down from row 1
        // reaches row 2.
        QTest::newRow("abajo") << 1 << true << false << 2;
        QTest::newRow("arriba") << 1 << false << false << 0;
        QTest::newRow("arriba en la primera fila") << 0 << false << false << 0;
        QTest::newRow("abajo en la última fila") << 2 << true << false << 2;
        QTest::newRow("en edición") << 1 << true << true << 1;
    }
    void recorreLaLista()
    {
        QFETCH(int, inicio);
        QFETCH(bool, abajo);
        QFETCH(bool, enEdicion);
        QFETCH(int, destino);
        CapturaPrueba p;
        // Column 0 holds the order id and column 1 the short folio the window shows.
        QStandardItemModel filas(0, 2);
        for (int n = 1; n <= 3; ++n) {
            const QString clave = QStringLiteral("ART-%1").arg(n);
            const int articulo = p.articulo(Money::fromDouble(10 * n), {}, clave);
            testsupport::ErpFixture::DocumentoPv d;
            d.cliente = p.cliente();
            // The stored folio is padded, S0000000n, while the list and window show Sn.
            d.folio = QStringLiteral("S0000000%1").arg(n);
            const int orden = p.erp().documentoPv(d);
            // Order n has one line of article ART-n, so the key in row 0 tells which order is
            // loaded.
            p.erp().lineaPv(orden, articulo, n, Money::fromDouble(10 * n));
            filas.appendRow({new QStandardItem(QString::number(orden)), new QStandardItem(QStringLiteral("S%1").arg(n))});
        }
        QTableView lista;
        lista.setModel(&filas);
        lista.setCurrentIndex(filas.index(inicio, 0));
        ContextoCaptura c = p.contexto();
        c.NuevoD = false;
        c.ID = filas.index(inicio, 0).data().toInt();
        c.vFolio = filas.index(inicio, 1).data().toString();
        // The window moves through the list only through this callback. It shifts the current row
        // by the offset and returns nullopt when the result falls outside 0..rowCount-1, without
        // moving the list. For example, row 2 plus 1 is 3, which is not below 3, so the document
        // stays on S3.
        c.navegaLista = [&](int desplazamiento) -> std::optional<FilaLista> {
            const int fila = lista.currentIndex().row() + desplazamiento;
            if (fila < 0 || fila >= filas.rowCount())
                return std::nullopt;
            lista.setCurrentIndex(filas.index(fila, 0));
            return FilaLista{filas.index(fila, 0).data().toInt(), filas.index(fila, 1).data().toString()};
        };
        Orden o(p, c, kTodosLosPermisos, false);
        QCOMPARE(o.ventana->vFolio->text(), QStringLiteral("S%1").arg(inicio + 1));
        QVERIFY(o.ventana->bUp->isEnabled());
        // bEdit enters edit mode, which disables the arrows, so the document stays on row 1.
        if (enEdicion) {
            o.ventana->bEdit->trigger();
            QVERIFY(!o.ventana->bDown->isEnabled());
        }
        // Ctrl+Shift+Down or Ctrl+Shift+Up asks for the next or the previous row.
        o.tecla(abajo ? Qt::Key_Down : Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(lista.currentIndex().row(), destino);
        // The loaded header's FolioInt is the id from the destination row.
        QCOMPARE(o.ventana->captura().encabezado().FolioInt, filas.index(destino, 0).data().toInt());
        QCOMPARE(o.ventana->vFolio->text(), QStringLiteral("S%1").arg(destino + 1));
        QCOMPARE(o.texto(0, ColumnaDetalle::Clave), QStringLiteral("ART-%1").arg(destino + 1));
        QCOMPARE(o.detalle().partidas(), 1);
        QCOMPARE(p.mensajes.textos(), QStringList());
    }

    // The grid takes the stored font and colours when the window opens,
    // and again as soon as "Cambiar colores" saves; without bit 4 the
    // colours cannot be changed.
    void coloresDeLaRejilla()
    {
        // The colours live in the current directory.
        QTemporaryDir dir;
        // The guard restores the previous working directory on every exit from the test, including
        // an early return from a failed QCOMPARE.
        struct Directorio {
            QString anterior = QDir::currentPath();
            explicit Directorio(const QString& ruta) { QDir::setCurrent(ruta); }
            ~Directorio() { QDir::setCurrent(anterior); }
        } enDir(dir.path());
        CapturaPrueba p;
        // The stored colours start from the palette defaults, with size, text, background, cash
        // and credit colours changed so each check can tell them apart.
        ColoresCaptura guardados = ColoresCaptura::predeterminados(QApplication::palette());
        guardados.fuente_tam = 12;
        guardados.fuente_color = QColor(0x20, 0x20, 0x80);
        guardados.fondo_color = QColor(0xFF, 0xF8, 0xE0);
        guardados.contado_color = QColor(0xD0, 0xF0, 0xD0);
        guardados.credito_fuente_color = QColor(0x80, 0, 0);
        GuardaColoresCaptura(ArchivoColores(), guardados);
        {
            // The first window sits in its own block, so it is destroyed before the second one
            // opens.
            Orden o(p);
            QTableView* grid = o.grid();
            QCOMPARE(grid->font().pointSize(), 12);
            QCOMPARE(grid->palette().color(QPalette::Text), guardados.fuente_color);
            QCOMPARE(grid->palette().color(QPalette::Base), guardados.fondo_color);
            // Cash and credit rows take their colours from the model, not from the grid's palette.
            QCOMPARE(o.modelo().contado.fondo, guardados.contado_color);
            QCOMPARE(o.modelo().credito.texto, guardados.credito_fuente_color);
            captura(o.ventana.get(), QStringLiteral("captura-colores"));

            // The colours dialog, opened by aColores, saves size 9.
            enLaVentanaModal<Tfov_colores>([](Tfov_colores* d) {
                d->eTamano->setValue(9);
                d->bGuardar->click();
            });
            o.ventana->aColores->trigger();
            // The grid's font changes as soon as the dialog saves, without reopening the window.
            QCOMPARE(grid->font().pointSize(), 9);
        }
        {
            // Without kEditar the colours action is disabled.
            Orden o(p, p.contexto(), kTodosLosPermisos & ~Captura::kEditar);
            QVERIFY(!o.ventana->aColores->isEnabled());
        }
    }
};

QTEST_MAIN(TestTfovDetalleGuardado)
#include "test_tfov_detalle_guardado.moc"
