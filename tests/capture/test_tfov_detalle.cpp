// The capture window offscreen on the stand-in ERP: a line typed from the
// keyboard, where Enter goes from each cell, refused cells that stay in
// edit, the grid's row keys, edit mode and the module's rights, closing, the
// note dialog, the lookup lists and the cell styles.
#include "ventana_captura_prueba.h"

#include "capture/tfodc_nota.h"
#include "comun/tflista.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace demo = testsupport::demo;

namespace {

// Drives a sales-order capture window through keystrokes and checks its grid, foot labels, toolbar
// and dialogs. Each slot builds a CapturaPrueba fixture and an Orden on top of it. The fixture
// holds the ERP data, the settings and a message stub that records each dialog shown and replays
// queued answers. The Orden holds the window and reaches its grid, cursor, editor and detail
// model. Data-driven slots feed their tables through QFETCH. Modal dialogs are handled by a lambda
// passed to enLaVentanaModal before the key that opens them, and a flag set inside the lambda
// proves it ran; kNombre gives the article a known name for the messages and notes.
const QString kNombre = QStringLiteral("Martillo de uña 16 oz");

} // namespace

// Lets ColumnaDetalle be stored in a QVariant, which the QTest::addColumn<ColumnaDetalle> columns
// and the QFETCH of a ColumnaDetalle below depend on.
Q_DECLARE_METATYPE(ColumnaDetalle)

class TestTfovDetalle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The main path from the keyboard: key, quantity, discount, price, and
    // the next row; the grid, the foot and the cursor follow.
    void capturaUnaLineaConTeclado()
    {
        // The price of 100 is the one the window shows and uses for the line's amount.
        CapturaPrueba p;
        p.articulo(Money::fromDouble(100), {}, kClave);
        Orden o(p);
        QCOMPARE(o.ventana->windowTitle(), QStringLiteral("Órdenes de venta"));
        QCOMPARE(o.ventana->vCliente->text(), QStringLiteral("Ferretería La Prueba"));
        QCOMPARE(o.ventana->vTotal->text(), QStringLiteral("0.00"));

        // Typing a known key fills the row with the article and moves the cursor to Cantidad on
        // its own.
        o.escribe(0, ColumnaDetalle::Clave, kClave);
        QCOMPARE(o.texto(0, ColumnaDetalle::Clave), kClave);
        QCOMPARE(o.cursor(), qMakePair(0, ColumnaDetalle::Cantidad));
        o.escribe(QStringLiteral("3"));
        QCOMPARE(o.cursor(), qMakePair(0, ColumnaDetalle::Descuento));
        o.escribe(QStringLiteral("10"));
        QCOMPARE(o.cursor(), qMakePair(0, ColumnaDetalle::Precio));
        QCOMPARE(o.texto(0, ColumnaDetalle::Precio), QStringLiteral("100.00"));
        // The amount is 3 × 100 less 10 %, that is 300 − 30 = 270.00, and the foot total shows the
        // same figure.
        QCOMPARE(o.texto(0, ColumnaDetalle::Importe), QStringLiteral("270.00"));
        QCOMPARE(o.ventana->vTotal->text(), QStringLiteral("270.00"));
        QCOMPARE(o.ventana->vPartidas->text(), QStringLiteral("Partidas: 1"));
        // The label shows the unit price after the discount: 100 less 10 % is 90.00.
        QCOMPARE(o.ventana->lprecio->text(), QStringLiteral("Precio c/desc: 90.00"));
        captura(o.ventana.get(), QStringLiteral("captura-orden"));

        o.tecla(Qt::Key_Return); // on the price of the last row: a new row
        QCOMPARE(o.detalle().filas(), 2);
        QCOMPARE(o.cursor(), qMakePair(1, ColumnaDetalle::Clave));
        // Enter on a row with no key leaves the grid for the reference field, and Enter there
        // brings the cursor back to the key of that same row.
        o.tecla(Qt::Key_Return); // an empty key: on to the reference
        QVERIFY(o.ventana->vObs->hasFocus());
        QTest::keyClick(o.ventana->vObs, Qt::Key_Return);
        QCOMPARE(o.cursor(), qMakePair(1, ColumnaDetalle::Clave));
        // The whole path ends with no message shown, so none of these steps asked or warned the
        // user.
        QCOMPARE(p.mensajes.textos(), QStringList());
    }

    // Where Enter goes from each cell of a line holding an article.
    void enterMueveElCursor_data()
    {
        // The setting named here, when not empty, is switched on with "S" before the window opens.
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<bool>("conDescuento");
        QTest::addColumn<ColumnaDetalle>("desde");
        QTest::addColumn<int>("fila");
        QTest::addColumn<ColumnaDetalle>("hacia");
        QTest::addColumn<int>("filas");
        using C = ColumnaDetalle;
        // For each row, Enter from the column "desde" on row 0 must leave the cursor at row
        // "fila", column "hacia", with "filas" rows in the grid.
        QTest::newRow("clave -> cantidad") << QString() << true << C::Clave << 0 << C::Cantidad << 1;
        // With quick capture, or with like articles accumulated, Enter on the key stays on the key
        // of row 0 while a second row is added.
        QTest::newRow("clave con captura rápida: se queda")
            << QStringLiteral("CapturaRapida") << true << C::Clave << 0 << C::Clave << 2;
        QTest::newRow("clave acumulando: se queda")
            << QStringLiteral("AcumularArticulosIguales") << true << C::Clave << 0 << C::Clave << 2;
        QTest::newRow("descripción -> cantidad") << QString() << true << C::Articulo << 0 << C::Cantidad << 1;
        QTest::newRow("cantidad -> descuento") << QString() << true << C::Cantidad << 0 << C::Descuento << 1;
        // Without the discount column the cursor skips it and goes from quantity straight to
        // price.
        QTest::newRow("cantidad -> precio sin columna de descuento")
            << QString() << false << C::Cantidad << 0 << C::Precio << 1;
        QTest::newRow("cantidad acumulando: la fila en blanco del final")
            << QStringLiteral("AcumularArticulosIguales") << true << C::Cantidad << 1 << C::Clave << 2;
        QTest::newRow("descuento -> precio") << QString() << true << C::Descuento << 0 << C::Precio << 1;
        // Row 0 is the last and only row, so Enter on its price adds row 1 and moves to its key.
        QTest::newRow("precio de la última fila: fila nueva") << QString() << true << C::Precio << 1 << C::Clave << 2;
    }
    void enterMueveElCursor()
    {
        QFETCH(QString, ajuste);
        QFETCH(bool, conDescuento);
        QFETCH(ColumnaDetalle, desde);
        QFETCH(int, fila);
        QFETCH(ColumnaDetalle, hacia);
        QFETCH(int, filas);
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(100), {}, kClave);
        if (!ajuste.isEmpty())
            p.ajuste(ajuste, QStringLiteral("S"));
        ContextoCaptura c = p.contexto();
        c.columnaDescuento = conDescuento;
        c.ArtID = art; // its description may be typed over
        Orden o(p, c);
        // The article is put on row 0 through the model before the cursor moves there. The check
        // requires the model to accept the key; otherwise every later check would run on a blank
        // line.
        QCOMPARE(o.ventana->captura().ValidaClave(kClave), ResultadoCelda::Aceptada);
        // Enter is pressed on an existing line without first editing the cell, so only the cursor
        // rule is tested.
        o.irA(0, desde);
        o.tecla(Qt::Key_Return);
        QCOMPARE(o.cursor(), qMakePair(fila, hacia));
        QCOMPARE(o.detalle().filas(), filas);
        // Whatever the move, row 0 must still hold the article, so Enter never clears or shifts
        // it.
        QCOMPARE(o.detalle().linea(0).ID, art);
    }

    // A value the model refuses keeps the cell in edit, shows the message
    // once and leaves the line as it was; the cell shows the line's value,
    // selected, so that the next key typed replaces it.
    void celdaRechazadaSigueEnEdicion_data()
    {
        QTest::addColumn<ColumnaDetalle>("columna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("clave inexistente") << ColumnaDetalle::Clave << QStringLiteral("NO-EXISTE")
                                           << QStringLiteral("La clave indicada no se encuentra registrada en el catálogo");
        QTest::newRow("precio negativo") << ColumnaDetalle::Precio << QStringLiteral("-5")
                                         << QStringLiteral("El precio especificado no es válido");
        QTest::newRow("precio no numérico") << ColumnaDetalle::Precio << QStringLiteral("abc")
                                            << QStringLiteral("El precio especificado no es válido");
        QTest::newRow("descuento sobre 100") << ColumnaDetalle::Descuento << QStringLiteral("150")
                                             << QStringLiteral("El descuento especificado no es válido");
        // The quantity message ends with a carriage return and the article name, which is why this
        // test builds the article with kNombre instead of the shorter helper.
        QTest::newRow("cantidad cero") << ColumnaDetalle::Cantidad << QStringLiteral("0")
                                       << QStringLiteral("Debe escribir una cantidad válida para el artículo: \r") + kNombre;
    }
    void celdaRechazadaSigueEnEdicion()
    {
        QFETCH(ColumnaDetalle, columna);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        CapturaPrueba p;
        testsupport::ErpFixture::Articulo a;
        a.nombre = kNombre;
        a.clave = kClave;
        // The article is created with a name and key, and its list price is then set to 100 by
        // hand.
        const int art = p.erp().articulo(a);
        p.erp().precio(art, demo::listaPrecioLista, Money::fromDouble(100));
        Orden o(p);
        o.escribe(0, ColumnaDetalle::Clave, kClave);
        o.escribe(0, ColumnaDetalle::Cantidad, QStringLiteral("2"));
        // The line is copied before the bad value is typed so its fields can be compared after the
        // refusal.
        const LineaDetalle antes = o.detalle().linea(0);
        // Messages from the setup are dropped so that only the refusal is counted.
        p.mensajes.mostrados.clear();

        o.escribe(0, columna, valor);
        QCOMPARE(p.mensajes.textos(), QStringList{mensaje});
        QCOMPARE(o.cursor(), qMakePair(0, columna));
        QLineEdit* editor = o.editor();
        QVERIFY(editor);
        const QString guardado = o.grid()->currentIndex().data(Qt::EditRole).toString();
        // The stored value must differ from the typed one, or the editor checks below could not
        // tell a kept value from a restored one.
        QVERIFY(guardado != valor);
        QCOMPARE(editor->text(), guardado);
        // The whole text is selected, which is what lets a single key replace it.
        QCOMPARE(editor->selectedText(), guardado);
        const LineaDetalle& l = o.detalle().linea(0);
        QCOMPARE(o.detalle().filas(), 1);
        QCOMPARE(l.ID, antes.ID);
        QCOMPARE(l.Cantidad, antes.Cantidad);
        QCOMPARE(l.PrecioEdit, antes.PrecioEdit);
        QCOMPARE(l.Descuento, antes.Descuento);
        captura(o.ventana.get(), QStringLiteral("captura-rechazo"));

        // One key over the selection leaves just that key in the editor.
        QTest::keyClick(editor, Qt::Key_7);
        QCOMPARE(editor->text(), QStringLiteral("7"));
        // Esc gives up the typed value.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!o.editor());
        // Esc closes the editor without raising the message a second time.
        QCOMPARE(p.mensajes.mostrados.size(), 1);
    }

    // A price cell opened and left as it was is no change by hand.
    void celdaSinCambio()
    {
        CapturaPrueba p;
        p.articulo(Money::fromDouble(100), {}, kClave);
        Orden o(p);
        o.escribe(0, ColumnaDetalle::Clave, kClave);
        // Loading an article from its key does not count as a change.
        QVERIFY(!o.ventana->captura().Modificado);
        o.irA(0, ColumnaDetalle::Precio);
        o.grid()->edit(o.grid()->currentIndex()); // F2 is the salesperson's key here
        QVERIFY(o.editor());
        // The editor shows the raw value "100", not the formatted "100.00" that the cell shows.
        QCOMPARE(o.editor()->text(), QStringLiteral("100"));
        QTest::keyClick(o.editor(), Qt::Key_Return);
        // Enter on the price of the last row still adds a new row, as in the main path.
        QCOMPARE(o.cursor(), qMakePair(1, ColumnaDetalle::Clave));
        // Leaving the value unchanged keeps the document unmodified. A real new price such as 95.5
        // marks it modified and is shown with two decimals.
        QVERIFY(!o.ventana->captura().Modificado);
        o.escribe(0, ColumnaDetalle::Precio, QStringLiteral("95.5"));
        QVERIFY(o.ventana->captura().Modificado);
        QCOMPARE(o.texto(0, ColumnaDetalle::Precio), QStringLiteral("95.50"));
    }

    // Ctrl+B on the only line leaves one blank row.
    void ctrlBEnLaUnicaLinea()
    {
        CapturaPrueba p;
        p.articulo(Money::fromDouble(100), {}, kClave);
        Orden o(p);
        o.escribe(0, ColumnaDetalle::Clave, kClave);
        QCOMPARE(o.ventana->vPartidas->text(), QStringLiteral("Partidas: 1"));
        // Ctrl+B on the only line clears it rather than leaving an empty grid; ID 0 marks the
        // blank row.
        o.tecla(Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(o.detalle().filas(), 1);
        QCOMPARE(o.detalle().linea(0).ID, 0);
        QCOMPARE(o.texto(0, ColumnaDetalle::Clave), QString());
        QCOMPARE(o.ventana->vTotal->text(), QStringLiteral("0.00"));
        // The count of lines in the foot drops to 0, because a blank row is not counted as a line.
        QCOMPARE(o.ventana->vPartidas->text(), QStringLiteral("Partidas: 0"));
    }

    // Down removes a blank row made with Insert, never an ordinary blank
    // row; leaving an inserted row that got no article drops it too.
    void abajoYFilasInsertadas_data()
    {
        // The case picks how the second, blank row comes to exist. "filas" is the count expected
        // after Down.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("filas");
        QTest::newRow("fila insertada al final") << QStringLiteral("insertada al final") << 1;
        QTest::newRow("fila en blanco ordinaria") << QStringLiteral("en blanco") << 2;
        QTest::newRow("Insert arriba y bajar") << QStringLiteral("tecla Insert") << 1;
    }
    void abajoYFilasInsertadas()
    {
        QFETCH(QString, caso);
        QFETCH(int, filas);
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(100), {}, kClave);
        Orden o(p);
        Captura& cap = o.ventana->captura();
        // The article goes into row 0 first, so each case starts with one real line.
        cap.ValidaClave(kClave);
        if (caso == QLatin1String("insertada al final")) {
            // A row inserted at index 1, after the article, stands for a blank row made with
            // Insert at the end.
            cap.insertaFila(1);
        } else if (caso == QLatin1String("en blanco")) {
            o.irA(0, ColumnaDetalle::Precio);
            // Enter on the price of the last row makes an ordinary blank row, which Down must
            // keep.
            o.tecla(Qt::Key_Return);
        } else {
            o.irA(0, ColumnaDetalle::Clave);
            // Insert on the key of row 0 opens an inserted row above the article. The row is
            // marked with kPartidaInsertada and keeps the cursor.
            o.tecla(Qt::Key_Insert);
            QCOMPARE(o.detalle().filas(), 2);
            QCOMPARE(o.detalle().linea(0).Partida, LineaDetalle::kPartidaInsertada);
            QCOMPARE(o.cursor(), qMakePair(0, ColumnaDetalle::Clave));
        }
        QCOMPARE(o.detalle().filas(), 2);
        o.tecla(Qt::Key_Down);
        // Dropping the inserted row leaves one row; an ordinary blank row stays and leaves two.
        QCOMPARE(o.detalle().filas(), filas);
        // In every case the article ends up on row 0 again, even after the inserted row above it
        // is dropped.
        QCOMPARE(o.detalle().linea(0).ID, art);
        // The grid's current row must stay in step with the model's current row once a row is
        // removed.
        QCOMPARE(o.grid()->currentIndex().row(), o.detalle().filaActual());
    }

    // An article typed into a row made with Insert keeps that row.
    void claveEnFilaInsertada()
    {
        CapturaPrueba p;
        const int primero = p.articulo(Money::fromDouble(100), {}, kClave);
        const int segundo = p.articulo(Money::fromDouble(50), {}, QStringLiteral("PINZA-8"));
        Orden o(p);
        o.escribe(0, ColumnaDetalle::Clave, kClave);
        o.irA(0, ColumnaDetalle::Clave);
        o.tecla(Qt::Key_Insert);
        // The one-argument escribe types into the current cell, which is the key of the inserted
        // row.
        o.escribe(QStringLiteral("PINZA-8"));
        QCOMPARE(o.detalle().filas(), 2);
        // The new article stays on row 0 and pushes the first article down to row 1, so typing a
        // key keeps the inserted row.
        QCOMPARE(o.detalle().linea(0).ID, segundo);
        QCOMPARE(o.detalle().linea(1).ID, primero);
        QCOMPARE(o.texto(0, ColumnaDetalle::Clave), QStringLiteral("PINZA-8"));
    }

    // bEdit and the colours are enabled by bit 4, Nuevo and "Guardar y
    // nuevo" by bit 2, Imprimir by bit 64; a new document is in edit mode whatever the rights;
    // work of later versions is disabled and says so.
    void derechosDeLaBarra_data()
    {
        QTest::addColumn<quint32>("acceso");
        QTest::addColumn<bool>("nuevo");
        QTest::addColumn<bool>("editar");
        // Each row clears a single right from the full set and says whether Nuevo and bEdit should
        // then be enabled.
        QTest::newRow("todos") << kTodosLosPermisos << true << true;
        QTest::newRow("sin editar (4)") << (kTodosLosPermisos & ~Captura::kEditar) << true << false;
        QTest::newRow("sin nuevo (2)") << (kTodosLosPermisos & ~Captura::kNuevo) << false << true;
        QTest::newRow("sin imprimir (64)") << (kTodosLosPermisos & ~Captura::kImprimir) << true << true;
    }
    void derechosDeLaBarra()
    {
        QFETCH(quint32, acceso);
        QFETCH(bool, nuevo);
        QFETCH(bool, editar);
        CapturaPrueba p;
        p.articulo(Money::fromDouble(100), {}, kClave);
        Orden o(p, p.contexto(), acceso);
        Tfov_detalle& v = *o.ventana;
        QCOMPARE(v.bNuevo->isEnabled(), nuevo);
        QCOMPARE(v.bSaveNew->isEnabled(), nuevo);
        QCOMPARE(v.bEdit->isEnabled(), editar);
        // A new document starts in edit mode, yet bEdit is checked only when the edit right is
        // there.
        QCOMPARE(v.bEdit->isChecked(), editar);
        QCOMPARE(v.aColores->isEnabled(), editar);
        QVERIFY(v.captura().modoEdicion());
        // These actions stay enabled whatever the rights. The failing action's text is given as
        // the failure message.
        for (QAction* b : {v.bSave, v.bSaveDoc, v.bVend, v.dxBarButton1, v.aAgregaCliente, v.aModificaCliente})
            QVERIFY2(b->isEnabled(), qPrintable(b->text()));
        QVERIFY(v.bEditCte->isEnabled());
        QVERIFY(!v.bUp->isEnabled()); // no list to move through
        QVERIFY(!v.bDown->isEnabled());
        QVERIFY(!v.bCotizar->isEnabled()); // no list to offer its quotes
        QVERIFY(!v.bLista->isEnabled());   // nor to open the article list
        QVERIFY(!v.bBuscarDocumento->isEnabled()); // nor to search its documents
        // Printing follows only bit 64, so it is off just in the row that clears it.
        QCOMPARE(v.bPrint->isEnabled(), (acceso & Captura::kImprimir) != 0);
        QVERIFY(!v.bMail->isEnabled()); // a document being edited is not sent
        QCOMPARE(v.bMail->toolTip(), QStringLiteral("Enviar por correo electrónico"));

        // Ctrl+M does nothing without the right; typing a key still adds the article.
        o.tecla(Qt::Key_M, Qt::ControlModifier);
        QVERIFY(v.captura().modoEdicion());
        o.escribe(0, ColumnaDetalle::Clave, kClave);
        QCOMPARE(o.texto(0, ColumnaDetalle::Clave), kClave);
    }

    // An order turned into a sale, or cancelled, never enters edit mode:
    // each try shows why and the button comes back up.
    void ordenQueNoSePuedeEditar_data()
    {
        QTest::addColumn<bool>("surtida");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("surtida") << true << QStringLiteral("La venta ya esta surtida no se puede modificar.");
        QTest::newRow("cancelada") << false << QStringLiteral("La venta fue cancelada no se puede modificar.");
    }
    void ordenQueNoSePuedeEditar()
    {
        QFETCH(bool, surtida);
        QFETCH(QString, mensaje);
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(100), {}, kClave);
        // A saved order with one line of 2 units at 100 is built in the ERP so the window can open
        // it as an existing document.
        testsupport::ErpFixture::DocumentoPv d;
        d.cliente = p.cliente();
        const int orden = p.erp().documentoPv(d);
        p.erp().lineaPv(orden, art, 2, Money::fromDouble(100));
        ContextoCaptura c = p.contexto();
        // NuevoD false with the order's ID makes the window load that order instead of starting a
        // new one.
        c.NuevoD = false;
        c.ID = orden;
        c.surtida = surtida;
        // Exactly one of the two flags is set, so each row tests a single reason.
        c.cancelada = !surtida;
        Orden o(p, c, kTodosLosPermisos, false);
        Tfov_detalle& v = *o.ventana;
        QCOMPARE(o.texto(0, ColumnaDetalle::Clave), kClave);
        QVERIFY(!v.captura().modoEdicion());
        // bEdit stays enabled so the user can try; the try is what shows the reason.
        QVERIFY(v.bEdit->isEnabled());
        v.bEdit->trigger();
        QVERIFY(!v.bEdit->isChecked());
        // The second try goes through the keyboard, and both tries must give the same message.
        o.tecla(Qt::Key_M, Qt::ControlModifier);
        QVERIFY(!v.bEdit->isChecked());
        QCOMPARE(p.mensajes.textos(), (QStringList{mensaje, mensaje}));
        QVERIFY(!v.captura().modoEdicion());
        // With edit mode off the grid takes no edits, the term field is disabled and the reference
        // is read-only.
        QCOMPARE(o.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!v.vPlazo->isEnabled());
        QVERIFY(v.vObs->isReadOnly());

        // Not in edit mode: the window closes without asking.
        v.close();
        QVERIFY(!v.isVisible());
        // The count is still the two messages from the tries, so closing asked nothing.
        QCOMPARE(p.mensajes.mostrados.size(), 2);
    }

    // Closing in edit mode asks; No keeps the window and its lines.
    void cerrarEnEdicion_data()
    {
        // The answer queued for the message stub and whether the window should still be visible
        // after close().
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("abierta");
        QTest::newRow("no") << int(mb::IdNo) << true;
        QTest::newRow("sí") << int(mb::IdYes) << false;
    }
    void cerrarEnEdicion()
    {
        QFETCH(int, respuesta);
        QFETCH(bool, abierta);
        CapturaPrueba p;
        p.articulo(Money::fromDouble(100), {}, kClave);
        Orden o(p);
        o.escribe(0, ColumnaDetalle::Clave, kClave);
        p.mensajes.mostrados.clear();
        // The queued answer is returned by the next question the window asks, here the one that
        // close() raises.
        p.mensajes.responde({respuesta});
        o.ventana->close();
        QCOMPARE(p.mensajes.mostrados.size(), 1);
        QCOMPARE(p.mensajes.mostrados[0].titulo, QStringLiteral("Salir"));
        QCOMPARE(p.mensajes.mostrados[0].texto, QStringLiteral("¿Desea cancelar la edición del documento?"));
        // The default button is the second, so a bare Enter would not throw the document away.
        QVERIFY(p.mensajes.mostrados[0].opciones & mb::DefButton2);
        QCOMPARE(o.ventana->isVisible(), abierta);
        // The line stays in the grid in both cases, so answering Yes only hides the window.
        QCOMPARE(o.texto(0, ColumnaDetalle::Clave), kClave);
    }

    // "Nuevo" asks first; Yes leaves one blank row and no total.
    void documentoNuevo_data()
    {
        QTest::addColumn<int>("respuesta");
        // The number of lines expected after the answer: No keeps the typed line, Yes leaves none.
        QTest::addColumn<int>("partidas");
        QTest::newRow("no") << int(mb::IdNo) << 1;
        QTest::newRow("sí") << int(mb::IdYes) << 0;
    }
    void documentoNuevo()
    {
        QFETCH(int, respuesta);
        QFETCH(int, partidas);
        CapturaPrueba p;
        p.articulo(Money::fromDouble(100), {}, kClave);
        Orden o(p);
        o.escribe(0, ColumnaDetalle::Clave, kClave);
        p.mensajes.mostrados.clear();
        p.mensajes.responde({respuesta});
        // Ctrl+N is the key of "Nuevo"; its question is answered from the queue.
        o.tecla(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(p.mensajes.mostrados.size(), 1);
        QCOMPARE(p.mensajes.mostrados[0].titulo, QStringLiteral("Nueva"));
        QCOMPARE(p.mensajes.mostrados[0].texto, QStringLiteral("¿Desea iniciar un documento nuevo?"));
        QCOMPARE(o.detalle().partidas(), partidas);
        QCOMPARE(o.ventana->vPartidas->text(), QStringLiteral("Partidas: %1").arg(partidas));
    }

    // Ctrl+A: the note dialog; an empty note is refused; the note shows after
    // the name, in blue. Outside edit mode the note can only be read.
    void notasDelArticulo()
    {
        CapturaPrueba p;
        testsupport::ErpFixture::Articulo a;
        a.nombre = kNombre;
        a.clave = kClave;
        // The article gets a known name because the note dialog shows it and the grid puts the
        // note after it.
        p.erp().precio(p.erp().articulo(a), demo::listaPrecioLista, Money::fromDouble(100));
        Orden o(p);
        o.escribe(0, ColumnaDetalle::Clave, kClave);
        bool revisado = false;
        // The handler is set before Ctrl+A, because the dialog is modal and the key only returns
        // once it closes.
        enLaVentanaModal<Tfodc_nota>([&](Tfodc_nota* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Notas adicionales del artículo"));
            QCOMPARE(d->txtArticulo->text(), kNombre);
            QVERIFY(d->txtArticulo->isReadOnly());
            d->bAceptar->click();
            // Accept with an empty note shows a message and keeps the dialog open.
            QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Es necesario capturar el número de serio o lote")});
            QVERIFY(d->isVisible());
            QTest::keyClicks(d->vNota, QStringLiteral("Lote A-12"));
            // The expected note below has no break between its two pieces, so Enter typed in the
            // note field adds none to the stored note.
            QTest::keyClick(d->vNota, Qt::Key_Return);
            QTest::keyClicks(d->vNota, QStringLiteral("caduca 2027"));
            captura(d, QStringLiteral("captura-nota"));
            d->bAceptar->click();
            revisado = true;
        });
        o.irA(0, ColumnaDetalle::Articulo);
        o.tecla(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(revisado);
        // The grid shows the name, a colon and a space, then the note, and colours the description
        // blue.
        QCOMPARE(o.texto(0, ColumnaDetalle::Articulo), kNombre + QStringLiteral(": Lote A-12caduca 2027"));
        QCOMPARE(o.celda(0, ColumnaDetalle::Articulo).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));

        // Edit mode is switched off by hand to check that the same dialog then only reads the
        // note.
        o.ventana->captura().setModoEdicion(false);
        revisado = false;
        enLaVentanaModal<Tfodc_nota>([&](Tfodc_nota* d) {
            QCOMPARE(d->vNota->toPlainText(), QStringLiteral("Lote A-12caduca 2027"));
            QVERIFY(d->vNota->isReadOnly());
            QVERIFY(!d->bAceptar->isEnabled());
            // With Accept disabled, Esc is how the read-only dialog closes.
            QTest::keyClick(d, Qt::Key_Escape);
            revisado = true;
        });
        o.tecla(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(revisado);
    }

    // F3 picks the customer from the list; F9 shows the stock per
    // warehouse; F5 the article's price lists.
    void listasDeConsulta()
    {
        CapturaPrueba p;
        const int art = p.articulo(Money::fromDouble(100), {}, kClave);
        // Seven units go into the general warehouse, so the stock list has a warehouse with stock
        // to show.
        p.erp().movimiento(art, demo::almacenGeneral, 7);
        testsupport::ErpFixture::Cliente otro;
        otro.nombre = QStringLiteral("Constructora Ocotlán");
        otro.rfc = QStringLiteral("COC990101AB1");
        p.erp().cliente(otro);
        Orden o(p);

        // The customer list is handled before F3 is pressed. The typed search picks the new
        // customer, and Accept puts its name and tax ID in the header.
        enLaVentanaModal<TFLista>([](TFLista* v) {
            QCOMPARE(v->windowTitle(), QStringLiteral("Listado de clientes"));
            QTest::keyClicks(v->Busca, QStringLiteral("constructora oco"));
            captura(v, QStringLiteral("captura-clientes"));
            v->bAceptar->click();
        });
        // F3 is sent to the reference field, not the grid, so it works from the header.
        QTest::keyClick(o.ventana->vObs, Qt::Key_F3);
        QCOMPARE(o.ventana->vCliente->text(), QStringLiteral("Constructora Ocotlán"));
        QCOMPARE(o.ventana->vRFC->text(), QStringLiteral("COC990101AB1"));

        o.escribe(0, ColumnaDetalle::Clave, kClave);
        QStringList titulos;
        enLaVentanaModal<TFLista>([&](TFLista* v) {
            // Only the first 13 characters of the title are fixed; the rest is not checked.
            QCOMPARE(v->windowTitle().left(13), QStringLiteral("Existencias: "));
            for (int c = 0; c < v->Lista->model()->columnCount(); ++c)
                titulos << v->Lista->model()->headerData(c, Qt::Horizontal).toString();
            // At least two rows are required, so the list shows more than one row.
            QVERIFY(v->Lista->model()->rowCount() >= 2);
            captura(v, QStringLiteral("captura-existencias"));
        });
        o.tecla(Qt::Key_F9);
        // The headers are read inside the handler, while the dialog is open, and compared once it
        // has closed.
        QCOMPARE(titulos, (QStringList{QStringLiteral("Almacén"), QStringLiteral("Existencia"), QStringLiteral("Disponible")}));

        bool precios = false;
        enLaVentanaModal<TFLista>([&](TFLista* v) {
            QCOMPARE(v->windowTitle(), QStringLiteral("Seleccione un precio"));
            precios = true;
        });
        // The price dialog is only checked for its title; the flag proves it opened.
        o.tecla(Qt::Key_F5);
        QVERIFY(precios);
    }

    // Red key, unit and quantity beyond the stock; a blue description with a
    // note; a red bold discount; "Importe" in the colours of the term.
    void estilosDeLasCeldas()
    {
        CapturaPrueba p;
        Orden o(p);
        ModeloDetalle& m = o.modelo();
        // Each pair sets the foreground and then the background of "Importe", one pair for cash
        // and one for credit.
        m.contado = {QColor(Qt::darkGreen), QColor(Qt::white)};
        m.credito = {QColor(Qt::darkBlue), QColor(Qt::yellow)};
        LineaDetalle sinExistencia;
        sinExistencia.ID = 1;
        sinExistencia.Articulo = QStringLiteral("Sin existencia");
        // Five units against a stock of 2 is what turns the key, unit, quantity and description
        // red.
        sinExistencia.Cantidad = 5;
        sinExistencia.Existencia = 2;
        // The copy keeps the short stock and adds a note, so its description turns blue while its
        // key stays red.
        LineaDetalle conNota = sinExistencia;
        conNota.Nota = QStringLiteral("Lote 7");
        LineaDetalle conDescuento;
        conDescuento.ID = 2;
        conDescuento.Cantidad = 1;
        // Stock of 10 covers 1 unit, so this line's key has no colour. Only its discount is
        // styled.
        conDescuento.Existencia = 10;
        conDescuento.Descuento = 5;
        // The lines are placed in the model directly, with no articles in the ERP, so only the
        // styling rules are tested.
        o.ventana->captura().mDetalle().reemplaza({sinExistencia, conNota, conDescuento});

        const auto color = [&](int fila, ColumnaDetalle c, int rol = Qt::ForegroundRole) {
            return o.celda(fila, c).data(rol).value<QColor>();
        };
        for (ColumnaDetalle c : {ColumnaDetalle::Clave, ColumnaDetalle::Unidad, ColumnaDetalle::Cantidad, ColumnaDetalle::Articulo})
            QCOMPARE(color(0, c), QColor(Qt::red));
        QCOMPARE(color(1, ColumnaDetalle::Articulo), QColor(Qt::blue));
        QCOMPARE(color(1, ColumnaDetalle::Clave), QColor(Qt::red));
        // No foreground at all is set for a line with enough stock, rather than a default colour.
        QVERIFY(!color(2, ColumnaDetalle::Clave).isValid());
        QCOMPARE(color(2, ColumnaDetalle::Descuento), QColor(Qt::red));
        QVERIFY(o.celda(2, ColumnaDetalle::Descuento).data(Qt::FontRole).value<QFont>().bold());
        // The bold font is set only on a line with a discount; a line without one gets no font.
        QVERIFY(!o.celda(0, ColumnaDetalle::Descuento).data(Qt::FontRole).isValid());

        // Before the term days are set, "Importe" uses the cash colours; setting 30 days switches
        // it to the credit pair.
        QCOMPARE(color(2, ColumnaDetalle::Importe), QColor(Qt::darkGreen));
        o.ventana->captura().encabezado().DiasPlazo = 30;
        QCOMPARE(color(2, ColumnaDetalle::Importe), QColor(Qt::darkBlue));
        QCOMPARE(color(2, ColumnaDetalle::Importe, Qt::BackgroundRole), QColor(Qt::yellow));
        QVERIFY(!(m.flags(o.celda(0, ColumnaDetalle::Articulo)) & Qt::ItemIsEditable)); // not the modifiable article
        // The amount is never editable, being worked out from quantity, price and discount.
        QVERIFY(!(m.flags(o.celda(0, ColumnaDetalle::Importe)) & Qt::ItemIsEditable));
    }
};

// Creates the application the widgets need and runs each private slot, once per data row for those
// with a _data table.
QTEST_MAIN(TestTfovDetalle)
#include "test_tfov_detalle.moc"
