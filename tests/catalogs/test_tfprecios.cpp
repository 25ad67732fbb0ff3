// The windows of module 20 offscreen on the stand-in ERP: the list with its
// search keys and highlight, its rights, and the editor driven by keyboard
// (Enter through the cells, the drop-downs, the key and the article pick
// list, Ctrl+B), its edit mode and a refused save that focuses the cell.
#include "support/ventana_modal.h"
#include "catalogs/edicion_politica.h"
#include "catalogs/tfprecios.h"
#include "catalogs/tfprecios_det.h"
#include "comun/delegado_resaltado.h"
#include "comun/tflista.h"
#include "db/query.h"
#include "db/transaction.h"
#include "politica_prueba.h"
#include "shell/sesion.h"
#include "support/erp_fixture.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace demo = testsupport::demo;

namespace {

// Key of the article created in initTestCase; the articles grid and the pick list are expected to
// find it by this key.
const QString kClave = QStringLiteral("TAL-13");

// With QUILVAS_CAPTURA=<folder>, the windows of the tests are saved for review.
void captura(QWidget* ventana, const QString& nombre)
{
    // With the variable unset or empty, nothing is written, so an ordinary run leaves no files
    // behind.
    const QString carpeta = qEnvironmentVariable("QUILVAS_CAPTURA");
    if (!carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        // window() makes a grid or other child widget still save the whole top-level window;
        // mkpath creates missing folders, and the file is named after the step, for example
        // precios-lista-busqueda.png.
        ventana->window()->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
}

QModelIndex celda(QTableView* vista, int fila, int columna)
{
    return vista->model()->index(fila, columna);
}

// data() reads the display role, so the text is as the grid shows it, for example "1,500" for a
// value of 1500.
QString texto(QTableView* vista, int fila, int columna)
{
    return celda(vista, fila, columna).data().toString();
}

// Opens the current cell's drop-down editor, chooses the item and confirms it with Enter.
void eligeEnCelda(QTableView* vista, const QString& elemento)
{
    // F2 opens the editor of the current cell, which is then found as that cell's index widget; a
    // QVERIFY failing here only leaves this helper, and the calling test goes on.
    QTest::keyClick(vista, Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(vista->indexWidget(vista->currentIndex()));
    QVERIFY(combo);
    const int i = combo->findText(elemento);
    // An index of 0 fails just like a missing item (-1), and the element's name is printed with
    // the failure.
    QVERIFY2(i > 0, qPrintable(elemento));
    combo->setCurrentIndex(i);
    QTest::keyClick(combo, Qt::Key_Return);
}

// Types into the current cell (the first key opens its editor) and presses Enter.
void escribeEnCelda(QTableView* vista, const QString& valor)
{
    // The first character goes to the grid itself and opens the editor with it, so the value must
    // not be empty and should start with a Latin-1 character; the rest is typed into the editor.
    QTest::keyClick(vista, valor.at(0).toLatin1());
    auto* editor = qobject_cast<QLineEdit*>(vista->indexWidget(vista->currentIndex()));
    QVERIFY(editor);
    QTest::keyClicks(editor, valor.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

// The focus entering a grid, as a click or Tab gives it (the offscreen
// platform does not move the focus into a modal window's widgets).
void entra(QTableView* vista)
{
    // The event is sent straight to the grid, with Tab as its reason, so the grid runs its own
    // focus-in handling without the focus actually moving.
    QFocusEvent entrada(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(vista, &entrada);
}

bool tieneResaltado(QTableView* vista, int fila)
{
    // The whole viewport is grabbed, and each pixel of the row's first cell is compared with
    // DelegadoResaltado's highlight colour; a single exact match is enough, and the other columns
    // are not checked.
    const QImage imagen = vista->viewport()->grab().toImage();
    const QRect r = vista->visualRect(vista->model()->index(fila, 0));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (QColor(imagen.pixel(x, y)) == DelegadoResaltado::kColorResaltado)
                return true;
        }
    }
    return false;
}

} // namespace

class TestTfPrecios : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;
    // Id of the article created in initTestCase; the expected text of the saved article level
    // includes it.
    int m_articulo = 0;

    Sesion& sesion() { return m_demo->sesion(); }

    // Each saved level becomes "name: tipo tipo_precio_id precio_id cantidad", with tipo trimmed
    // and cantidad printed as a double, so a level reads like "MAYOREO HERRAMIENTA: L 2 2 1500".
    // Rows come in detail-id order, and the expected lists depend on that order.
    QStringList nivelesGuardados()
    {
        db::Transaction tr(sesion().fbDatabase);
        db::Query q(sesion().fbDatabase, tr);
        q.prepare(QStringLiteral("select p.nombre, d.tipo, d.tipo_precio_id, d.precio_id, d.cantidad"
                                 " from zrt_precio_cas p join zrt_precio_cas_det d"
                                 "   on d.zrt_precio_cas_id = p.zrt_precio_cas_id"
                                 " order by d.zrt_precio_cas_det_id"));
        q.execute();
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1: %2 %3 %4 %5")
                     .arg(q.string(0), q.string(1).trimmed())
                     .arg(q.toInt(2))
                     .arg(q.toInt(3))
                     .arg(q.toDouble(4));
        return r;
    }

    // Creates a policy with a single Lineas level: the electric tools line, the wholesale list and
    // 10, which shows up as "L 2 2 10" once saved. Callers require a result above 0.
    int politica(const QString& nombre)
    {
        PoliticaPrueba p;
        p.nombre = nombre;
        p.niveles = {{Pestana::Lineas, demo::lineaHerramientaElectrica, demo::listaMayoreo, 10}};
        return creaPolitica(sesion(), p);
    }

private Q_SLOTS:
    // The article, with a list price of 1500 and a wholesale price of 1390, is written through the
    // fixture and committed before any window is opened.
    void initTestCase()
    {
        m_demo = std::make_unique<SesionDemo>();
        db::Transaction tr(sesion().fbDatabase);
        testsupport::ErpFixture erp(sesion().fbDatabase, tr);
        testsupport::ErpFixture::Articulo a;
        a.nombre = QStringLiteral("Taladro percutor 13 mm");
        a.clave = kClave;
        a.linea = demo::lineaHerramientaElectrica;
        m_articulo = erp.articulo(a);
        erp.precio(m_articulo, demo::listaPrecioLista, Money::fromDouble(1500));
        erp.precio(m_articulo, demo::listaMayoreo, Money::fromDouble(1390));
        tr.commit();
    }

    // Runs before every test function, so each one starts with no policies, while the article from
    // initTestCase is kept.
    void init() { borraPoliticas(sesion()); }

    void listaBuscaYResalta()
    {
        for (const char* nombre : {"MAYOREO NORTE", "MAYOREO SUR", "DISTRIBUIDORES"})
            QVERIFY(politica(QString::fromUtf8(nombre)) > 0);
        TfPrecios ventana(sesion());
        ventana.Acceso = 15;
        ventana.resize(700, 400);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(ventana.windowTitle(), QStringLiteral("Precios en cascada"));
        QCOMPARE(ventana.gPrecios->model()->rowCount(), 3);
        QCOMPARE(ventana.gPrecios->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
        QCOMPARE(ventana.gPrecios->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vigencia"));

        // The words may come in any order and case: "nor may" leaves only MAYOREO NORTE, and that
        // row is drawn with the highlight colour.
        QTest::keyClicks(ventana.vBusca, QStringLiteral("nor may"));
        QCOMPARE(ventana.gPrecios->model()->rowCount(), 1);
        QCOMPARE(texto(ventana.gPrecios, 0, 0), QStringLiteral("MAYOREO NORTE"));
        QVERIFY(tieneResaltado(ventana.gPrecios, 0));
        captura(&ventana, QStringLiteral("precios-lista-busqueda"));

        // Escape clears the search, which brings back all three rows and removes the highlight.
        QTest::keyClick(ventana.vBusca, Qt::Key_Escape);
        QCOMPARE(ventana.vBusca->text(), QString());
        QCOMPARE(ventana.gPrecios->model()->rowCount(), 3);
        QVERIFY(!tieneResaltado(ventana.gPrecios, 0));
        // Navigation keys pressed in the search box move the list's current row. Each step starts
        // from the row left by the one before, and with three rows End reaches row 2, PageDown the
        // last row and PageUp the first.
        const struct {
            Qt::Key tecla;
            int fila;
        } pasos[] = {{Qt::Key_End, 2}, {Qt::Key_Up, 1}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1}, {Qt::Key_PageDown, 2},
                     {Qt::Key_PageUp, 0}};
        for (const auto& paso : pasos) {
            QTest::keyClick(ventana.vBusca, paso.tecla);
            QCOMPARE(ventana.gPrecios->currentIndex().row(), paso.fila);
        }
    }

    // As the rows below show, Acceso 1 enables only Abrir, 2 only Nuevo, and 15 both.
    void derechosDeLaLista_data()
    {
        QTest::addColumn<quint32>("acceso");
        QTest::addColumn<bool>("nuevo");
        QTest::addColumn<bool>("abrir");
        QTest::newRow("consulta") << 1u << false << true;
        QTest::newRow("nuevo") << 2u << true << false;
        QTest::newRow("todo") << 15u << true << true;
    }

    void derechosDeLaLista()
    {
        QFETCH(quint32, acceso);
        QFETCH(bool, nuevo);
        QFETCH(bool, abrir);
        TfPrecios ventana(sesion());
        // Acceso is set before show(), and the buttons are read after it.
        ventana.Acceso = acceso;
        ventana.show();
        QCOMPARE(ventana.bNuevo->isEnabled(), nuevo);
        QCOMPARE(ventana.bAbrir->isEnabled(), abrir);
    }

    // A new policy typed from the keyboard: Enter walks the cells and adds
    // a row after "Unidades"; Ctrl+B removes rows; an unknown key keeps its
    // cell in edit; F4 on the article's name opens the pick list.
    void capturaConTeclado()
    {
        TfPrecios lista(sesion());
        // An editing model over the list's rows with rights 15; Nuevo() starts an empty policy
        // before the editor window is built on it.
        EdicionPolitica edicion(sesion(), lista.lista(), 15);
        edicion.Nuevo();
        TfPrecios_det editor(edicion);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Políticas"));
        // A new policy opens in edit mode, with the validity dates set to today and tomorrow and
        // disabled until cVigencia is checked.
        QVERIFY(!editor.vNombre->isReadOnly());
        QVERIFY(editor.bEditar->isChecked());
        QVERIFY(!editor.dInicio->isEnabled());
        QCOMPARE(editor.dInicio->date(), QDate::currentDate());
        QCOMPARE(editor.dFin->date(), QDate::currentDate().addDays(1));

        QTest::keyClicks(editor.vNombre, QStringLiteral("mayoreo herramienta"));
        // Typed text is turned to upper case as it is entered.
        QCOMPARE(editor.vNombre->text(), QStringLiteral("MAYOREO HERRAMIENTA"));
        editor.cActiva->click();
        editor.cVigencia->click();
        QVERIFY(editor.dInicio->isEnabled());

        ScriptedMensaje mensajes;
        QTableView* lineas = editor.grid(Pestana::Lineas);
        editor.pPestanas->setCurrentWidget(lineas);
        // The focus and the current cell are set directly before each helper is used, because the
        // helpers send their keys to the grid's current cell.
        lineas->setFocus();
        lineas->setCurrentIndex(celda(lineas, 0, 0));
        eligeEnCelda(lineas, QStringLiteral("HERRAMIENTA ELÉCTRICA"));
        // Confirming a drop-down with Enter moves the current cell one column to the right.
        QCOMPARE(lineas->currentIndex().column(), 1);
        eligeEnCelda(lineas, QStringLiteral("MAYOREO"));
        QCOMPARE(lineas->currentIndex().column(), 2);
        escribeEnCelda(lineas, QStringLiteral("1500"));
        // Enter on "Unidades", the last column, adds row 1 and moves to its first column, which is
        // why the count becomes 2.
        QCOMPARE(texto(lineas, 0, 2), QStringLiteral("1,500"));
        QCOMPARE(lineas->model()->rowCount(), 2); // Enter on "Unidades" adds a row
        QCOMPARE(lineas->currentIndex(), celda(lineas, 1, 0));
        // Ctrl+B removes the current row, which is the blank row just added.
        QTest::keyClick(lineas, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(lineas->model()->rowCount(), 1);
        captura(&editor, QStringLiteral("precios-editor-lineas"));

        QTableView* grupos = editor.grid(Pestana::Grupos);
        editor.pPestanas->setCurrentWidget(grupos);
        grupos->setFocus();
        grupos->setCurrentIndex(celda(grupos, 0, 0));
        eligeEnCelda(grupos, QStringLiteral("HERRAMIENTAS"));
        // Ctrl+Delete removes the only row; the grid then keeps one blank row instead of none.
        QTest::keyClick(grupos, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(grupos->model()->rowCount(), 1); // an emptied grid gets a blank row
        QCOMPARE(texto(grupos, 0, 0), QString());

        QTableView* articulos = editor.grid(Pestana::Articulos);
        editor.pPestanas->setCurrentWidget(articulos);
        articulos->setFocus();
        articulos->setCurrentIndex(celda(articulos, 0, 0));
        // For an unknown key the message appears (with the title the code gives it) and the cell
        // stays in edit mode with the typed text, so it can be corrected.
        escribeEnCelda(articulos, QStringLiteral("NO-EXISTE"));
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("El artículo no existe.")});
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Artículo repetido"));
        auto* clave = qobject_cast<QLineEdit*>(articulos->indexWidget(celda(articulos, 0, 0)));
        QVERIFY(clave); // still in edit, with what was typed
        QCOMPARE(clave->text(), QStringLiteral("NO-EXISTE"));
        clave->clear();
        QTest::keyClicks(clave, kClave);
        QTest::keyClick(clave, Qt::Key_Return);
        // A key that exists fills in the upper-case name in column 1 and moves the current cell
        // there.
        QCOMPARE(texto(articulos, 0, 1), QStringLiteral("TALADRO PERCUTOR 13 MM"));
        QCOMPARE(articulos->currentIndex(), celda(articulos, 0, 1));

        // The pick list replaces the article and moves on to "Precio".
        enLaVentanaModal<TFLista>([](TFLista* v) {
            QCOMPARE(v->windowTitle(), QStringLiteral("Lista de artículos"));
            QTest::keyClicks(v->Busca, QStringLiteral("taladro percutor 13"));
            captura(v, QStringLiteral("precios-lista-articulos"));
            v->bAceptar->click();
        });
        QTest::keyClick(articulos, Qt::Key_F4);
        // The article's key is written back in column 0, and the current cell moves on to column
        // 2.
        QCOMPARE(texto(articulos, 0, 0), kClave);
        QCOMPARE(articulos->currentIndex(), celda(articulos, 0, 2));
        eligeEnCelda(articulos, QStringLiteral("MAYOREO"));
        escribeEnCelda(articulos, QStringLiteral("6"));
        captura(&editor, QStringLiteral("precios-editor-articulos"));

        // Save and close accepts the editor. The only message shown was the unknown key, and two
        // levels are saved, the line and the article; the emptied Grupos grid saves nothing. The
        // list now shows the new policy.
        editor.bGuardarCerrar->trigger();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(nivelesGuardados(), (QStringList{QStringLiteral("MAYOREO HERRAMIENTA: L 2 2 1500"),
                                                  QStringLiteral("MAYOREO HERRAMIENTA: A %1 2 6").arg(m_articulo)}));
        QCOMPARE(lista.gPrecios->model()->rowCount(), 1);
    }

    void guardadoRechazadoEnfocaLaCelda()
    {
        TfPrecios lista(sesion());
        EdicionPolitica edicion(sesion(), lista.lista(), 15);
        edicion.Nuevo();
        TfPrecios_det editor(edicion);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTest::keyClicks(editor.vNombre, QStringLiteral("INCOMPLETA"));
        QTableView* lineas = editor.grid(Pestana::Lineas);
        editor.pPestanas->setCurrentWidget(lineas);
        lineas->setFocus();
        lineas->setCurrentIndex(celda(lineas, 0, 0));
        eligeEnCelda(lineas, QStringLiteral("CABLES"));
        // CABLES is chosen in column 0, and Enter passes the next cell with no value in it.
        QTest::keyClick(lineas, Qt::Key_Return); // leaves "Precio" empty

        ScriptedMensaje mensajes;
        // The save is refused with the price message. The editor stays open, switches to the
        // Lineas tab, puts the current cell on row 0, column 1, and nothing is written to
        // zrt_precio_cas.
        editor.bGuardarCerrar->trigger();
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Debe especificar un precio válido.")});
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.pPestanas->currentWidget(), lineas);
        QCOMPARE(lineas->currentIndex(), celda(lineas, 0, 1));
        QCOMPARE(cuentaFilas(sesion(), QStringLiteral("zrt_precio_cas")), 0);
    }

    // "Abrir" shows the list's current row outside edit mode; "Editar
    // tienda" enables editing; "Guardar y nuevo" leaves a new policy.
    void abrirDesdeLaLista()
    {
        QVERIFY(politica(QStringLiteral("PRIMERA")) > 0);
        QVERIFY(politica(QStringLiteral("SEGUNDA")) > 0);
        TfPrecios ventana(sesion());
        ventana.Acceso = 15;
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // End makes the last row, SEGUNDA, the current one, which Abrir then opens.
        QTest::keyClick(ventana.vBusca, Qt::Key_End);

        ScriptedMensaje mensajes;
        bool revisado = false;
        // Runs inside the editor opened by Abrir; revisado shows afterwards that it actually ran.
        enLaVentanaModal<TfPrecios_det>([&](TfPrecios_det* editor) {
            QCOMPARE(editor->vNombre->text(), QStringLiteral("SEGUNDA"));
            QVERIFY(editor->vNombre->isReadOnly());
            QVERIFY(!editor->cActiva->isEnabled());
            QVERIFY(!editor->bGuardarCerrar->isEnabled());
            QVERIFY(editor->bGuardarNuevo->isEnabled());
            QVERIFY(editor->bEditar->isEnabled());
            QVERIFY(!editor->bEditar->isChecked());
            QVERIFY(editor->bEliminar->isEnabled());
            QTableView* lineas = editor->grid(Pestana::Lineas);
            editor->pPestanas->setCurrentWidget(lineas);
            lineas->setFocus();
            lineas->setCurrentIndex(celda(lineas, 0, 0));
            // Outside edit mode Ctrl+B leaves the row as it was.
            QTest::keyClick(lineas, Qt::Key_B, Qt::ControlModifier);
            QCOMPARE(texto(lineas, 0, 0), QStringLiteral("HERRAMIENTA ELÉCTRICA")); // not in edit mode: kept
            captura(editor, QStringLiteral("precios-editor-consulta"));

            // bArriba loads the previous policy and moves the list's current row along with it.
            editor->bArriba->trigger();
            QCOMPARE(editor->vNombre->text(), QStringLiteral("PRIMERA"));
            QCOMPARE(ventana.gPrecios->currentIndex().row(), 0);

            // Edit mode unlocks the fields and save and disables navigation. The grids are read
            // again, so the current cell has to be set once more before Ctrl+B.
            editor->bEditar->trigger();
            QVERIFY(!editor->vNombre->isReadOnly());
            QVERIFY(editor->bGuardarCerrar->isEnabled());
            QVERIFY(!editor->bArriba->isEnabled());
            lineas->setCurrentIndex(celda(lineas, 0, 0)); // the grids were read again
            QTest::keyClick(lineas, Qt::Key_B, Qt::ControlModifier);
            QCOMPARE(texto(lineas, 0, 0), QString());

            // With its only level removed, the save is refused with the message, and the blank row
            // is dropped, leaving an empty grid.
            editor->bGuardarNuevo->trigger();
            QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("No hay ningun tipo de politica para guardar.")});
            QCOMPARE(lineas->model()->rowCount(), 0); // its blank row was dropped
            entra(lineas); // entering the empty grid adds a row
            QCOMPARE(lineas->model()->rowCount(), 1);
            lineas->setCurrentIndex(celda(lineas, 0, 0));
            eligeEnCelda(lineas, QStringLiteral("CABLES"));
            eligeEnCelda(lineas, QStringLiteral("DISTRIBUIDOR"));
            escribeEnCelda(lineas, QStringLiteral("25"));
            // PRIMERA is saved with the single CABLES level and 25. The editor then clears itself
            // for a new policy but stays open until Escape.
            editor->bGuardarNuevo->trigger();
            QCOMPARE(editor->vNombre->text(), QString());
            QVERIFY(editor->isVisible());
            QTest::keyClick(editor, Qt::Key_Escape);
            QVERIFY(!editor->isVisible());
            revisado = true;
        });
        ventana.bAbrir->trigger();
        QVERIFY(revisado);
        // SEGUNDA keeps its level of 10, PRIMERA has only its new level, and the old one is gone;
        // PRIMERA's comes second because it was written later.
        QCOMPARE(nivelesGuardados(), (QStringList{QStringLiteral("SEGUNDA: L 2 2 10"), QStringLiteral("PRIMERA: L 7 3 25")}));
    }

    void nuevoDesdeLaLista()
    {
        TfPrecios ventana(sesion());
        // Rights 2 allow only Nuevo. The new editor starts in edit mode, but Editar is disabled
        // and Eliminar is off.
        ventana.Acceso = 2;
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        bool abierto = false;
        enLaVentanaModal<TfPrecios_det>([&](TfPrecios_det* editor) {
            QVERIFY(editor->vNombre->text().isEmpty());
            QVERIFY(editor->bEditar->isChecked());
            QVERIFY(!editor->bEditar->isEnabled()); // "Modificar" is not among the rights
            QVERIFY(editor->bGuardarCerrar->isEnabled());
            QVERIFY(!editor->bEliminar->isEnabled());
            captura(editor, QStringLiteral("precios-editor-nuevo"));
            abierto = true;
        });
        ventana.bNuevo->trigger();
        QVERIFY(abierto);
    }

    void cleanupTestCase() { m_demo.reset(); }
};

QTEST_MAIN(TestTfPrecios)
#include "test_tfprecios.moc"
