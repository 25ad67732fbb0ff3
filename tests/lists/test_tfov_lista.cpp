// "Artículos" offscreen on the stand-in ERP, opened from a capture window:
// an article found by typing and added with Enter while the list stays
// open, "Ir al documento" back to the capture window, the keys of the grid,
// an empty list that adds nothing, and the colours of the capture window's
// price lists.
#include "capture/ventana_captura_prueba.h"

#include "lists/lista_articulos.h"
#include "lists/tfov_lista.h"
#include "shell/registro.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>

using testsupport::ErpFixture;

namespace {

// The capture window's article list once it has loaded.
Tfov_lista* abreLista(Orden& o)
{
    // F4 opens the list as a child of the capture window, so findChild finds it.
    o.tecla(Qt::Key_F4);
    auto* lista = o.ventana->findChild<Tfov_lista*>();
    if (!lista)
        return nullptr;
    if (!QTest::qWaitForWindowExposed(lista))
        return nullptr;
    // Waits up to 20 s until pCargando is hidden and mArt holds records. Any failure returns
    // nullptr, which the caller's QVERIFY reports.
    const bool cargada = QTest::qWaitFor(
        [lista] { return lista->pCargando && !lista->pCargando->isVisible() && lista->lista().mArt().numeroRegistros() > 0; },
        20000);
    return cargada ? lista : nullptr;
}

int lineasDe(const Orden& o, int articulo)
{
    // Counts the detail lines that hold the article, showing how many lines Enter added.
    int n = 0;
    for (const LineaDetalle& l : o.detalle().lineas())
        n += l.ID == articulo ? 1 : 0;
    return n;
}

// Each test's setup: article QX-77, priced 50 on listaPrecioLista, and the fixture's capture
// context with abreArticulos replaced so that it opens this list over the capture window.
struct Prueba {
    CapturaPrueba p;
    int articulo = 0;
    ContextoCaptura contexto;

    Prueba()
    {
        ErpFixture::Articulo a;
        a.nombre = QStringLiteral("Pala cuadrada QX");
        a.clave = QStringLiteral("QX-77");
        articulo = p.erp().articulo(a);
        p.erp().precio(articulo, testsupport::demo::listaPrecioLista, Money::fromDouble(50));
        contexto = p.contexto();
        // The lambda keeps this, so the Prueba must outlive any window built from contexto; each
        // test declares it before its Orden.
        contexto.abreArticulos = [this](Tfov_detalle& captura) { Tfov_lista::abreSobre(p.sesion(), captura); };
    }
};

} // namespace

class TestTfovLista : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void agregaPorTecladoYVuelveAlDocumento()
    {
        Prueba t;
        Orden o(t.p, t.contexto);
        QVERIFY(o.ventana->bLista->isEnabled());
        Tfov_lista* lista = abreLista(o);
        QVERIFY(lista);
        QVERIFY(lista->rTodo->isChecked());
        // Window-modal: it blocks only the capture window under it.
        QCOMPARE(lista->windowModality(), Qt::WindowModal);

        // A letter typed in the grid starts the search; the rest goes to the box.
        lista->cxGrid->setFocus();
        QTest::keyClick(lista->cxGrid, Qt::Key_Q, Qt::NoModifier);
        QCOMPARE(lista->vBusca->text(), QStringLiteral("Q"));
        QVERIFY(lista->vBusca->hasFocus());
        QTest::keyClicks(lista->vBusca, QStringLiteral("x-77"));
        QCOMPARE(lista->vBusca->text(), QStringLiteral("QX-77"));
        QCOMPARE(lista->lista().mArt().filas(), 1);
        captura(lista, QStringLiteral("articulos-busqueda"));

        QTest::keyClick(lista->vBusca, Qt::Key_Return);
        // One Enter adds exactly one line and leaves the list open.
        QCOMPARE(lineasDe(o, t.articulo), 1);
        QVERIFY(lista->isVisible()); // adding leaves the list open
        QTest::keyClick(lista->cxGrid, Qt::Key_Enter);
        // Only checks that the article is still in the detail after a second Enter, here from the
        // grid.
        QVERIFY(lineasDe(o, t.articulo) >= 1);

        // Ctrl+O is "Ir al documento": it hides the list and leaves the capture window visible.
        QTest::keyClick(lista->vBusca, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(!lista->isVisible());
        QVERIFY(o.ventana->isVisible());
        QVERIFY(t.p.mensajes.mostrados.isEmpty());

        // Opened again, the same list with its articles, at once.
        o.tecla(Qt::Key_F4);
        // F4 shows the same hidden list again; one child of that type proves that no second list
        // was created.
        QVERIFY(lista->isVisible());
        QCOMPARE(o.ventana->findChildren<Tfov_lista*>().size(), 1);
    }

    void teclasDeLaRejillaYListaVacia()
    {
        Prueba t;
        Orden o(t.p, t.contexto);
        Tfov_lista* lista = abreLista(o);
        QVERIFY(lista);
        lista->cxGrid->setFocus();
        // End in the box moves the grid to its last row; a row above 0 needs more than one
        // article.
        QTest::keyClick(lista->vBusca, Qt::Key_End);
        const int fila = lista->cxGrid->currentIndex().row();
        QVERIFY(fila > 0);

        // A digit neither starts a search nor moves the row.
        QTest::keyClick(lista->cxGrid, Qt::Key_5);
        QVERIFY(lista->vBusca->text().isEmpty());
        QCOMPARE(lista->cxGrid->currentIndex().row(), fila);

        QTest::keyClick(lista->cxGrid, Qt::Key_T);
        QCOMPARE(lista->vBusca->text(), QStringLiteral("T"));
        // The cursor sits after the letter, so further typing appends to it.
        QCOMPARE(lista->vBusca->cursorPosition(), 1);

        const int lineas = o.detalle().filas();
        // No article matches. Enter in the box, Enter in the grid and a double click on the empty
        // grid must add no line and show no message.
        QTest::keyClicks(lista->vBusca, QStringLiteral("ZZZ NO EXISTE"));
        QCOMPARE(lista->lista().mArt().filas(), 0);
        QTest::keyClick(lista->vBusca, Qt::Key_Return);
        QTest::keyClick(lista->cxGrid, Qt::Key_Return);
        QTest::mouseDClick(lista->cxGrid->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(o.detalle().filas(), lineas);
        QCOMPARE(lineasDe(o, t.articulo), 0);
        QVERIFY(t.p.mensajes.mostrados.isEmpty());

        // Esc clears the search and brings back every record.
        QTest::keyClick(lista->vBusca, Qt::Key_Escape);
        QVERIFY(lista->vBusca->text().isEmpty());
        QCOMPARE(lista->lista().mArt().filas(), lista->lista().mArt().numeroRegistros());
    }

    // As module 9 it only browses: Enter and Ctrl+O leave it as it is.
    void comoModuloSoloConsulta()
    {
        Prueba t;
        t.p.confirma();
        // Built without a capture window, it works as a module: there is no document to add to.
        Tfov_lista lista(t.p.sesion());
        lista.resize(900, 500);
        lista.show();
        QVERIFY(QTest::qWaitFor([&] { return lista.pCargando && !lista.pCargando->isVisible() &&
                                             lista.lista().mArt().numeroRegistros() > 0; }, 20000));
        QVERIFY(!lista.bIrDoc->isEnabled());
        QTest::keyClicks(lista.vBusca, QStringLiteral("qx-77"));
        // A search typed in lower case still finds QX-77 and makes it the current article.
        QCOMPARE(lista.lista().idActual(), t.articulo);
        QTest::keyClick(lista.vBusca, Qt::Key_Return);
        // Neither key closes the list or changes its search, which shows upper case.
        QTest::keyClick(lista.vBusca, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(lista.isVisible());
        QCOMPARE(lista.vBusca->text(), QStringLiteral("QX-77"));
        QVERIFY(t.p.mensajes.mostrados.isEmpty());
    }

    void coloresDeLasListasDeLaCaptura()
    {
        Prueba t;
        // Marks every list id from listaPrecioLista to listaCredito, inclusive, as included under
        // "OrdenesPV", so that the capture window shows them.
        for (int id = testsupport::demo::listaPrecioLista; id <= testsupport::demo::listaCredito; ++id)
            t.p.sesion().registro().GuardaSN(QStringLiteral("OrdenesPV"), QStringLiteral("Precio_%1").arg(id), QString(),
                                             QStringLiteral("incluir"), true);
        Orden o(t.p, t.contexto);
        Tfov_lista* lista = abreLista(o);
        QVERIFY(lista);
        QAbstractItemModel* m = lista->cxGrid->model();
        QStringList encabezados;
        for (int c = 0; c < m->columnCount(); ++c)
            encabezados << m->headerData(c, Qt::Horizontal).toString();
        // The four lists, in their order, after the fixed columns.
        QCOMPARE(encabezados.mid(0, 5), (QStringList{QStringLiteral("Clave"), QStringLiteral("Clave alterna"),
                                                     QStringLiteral("Artículo"), QStringLiteral("Localización"),
                                                     QStringLiteral("Línea")}));
        // One column for each price list after the five fixed ones; there are four lists.
        QCOMPARE(encabezados.size(), 5 + lista->lista().mprecios().size());
        QCOMPARE(lista->lista().mprecios().size(), 4);
        // Lists whose caption was never configured show the ERP's name.
        QCOMPARE(encabezados.at(5), t.p.valor(QStringLiteral("select nombre from precios_empresa where precio_empresa_id = :id"),
                                                {{QStringLiteral("id"), lista->lista().mprecios().at(0).id}})
                                        .toString());
        // -1 means the list was not seen, -2 that it was seen with another background. Both final
        // checks need a column of 5 or more, so both lists must be present with their colours;
        // every other list must have no background.
        int cielo = -1, verde = -1;
        for (int c = 5; c < m->columnCount(); ++c) {
            const QVariant fondo = m->index(0, c).data(Qt::BackgroundRole);
            const int id = lista->lista().mprecios().at(c - 5).id;
            if (id == testsupport::demo::listaPrecioLista)
                cielo = fondo.value<QColor>() == QColor(0xA6, 0xCA, 0xF0) ? c : -2;
            else if (id == testsupport::demo::listaCredito)
                verde = fondo.value<QColor>() == QColor(0xC0, 0xDC, 0xC0) ? c : -2;
            else
                QVERIFY(!fondo.isValid());
        }
        QVERIFY(cielo >= 5);
        QVERIFY(verde >= 5);
        captura(lista, QStringLiteral("articulos-lista"));
    }
};

QTEST_MAIN(TestTfovLista)
#include "test_tfov_lista.moc"
