// The menu design window offscreen on the stand-in ERP, driven by keyboard:
// a sub-entry added from the pop-up menu and saved, a module placed through
// the list of modules, options added, renamed and deleted through the
// option-name dialog; on an empty menu only an independent entry can be
// added; with no rights only the option buttons act.
#include "support/ventana_modal.h"
#include "admin/tfcheckbutton.h"
#include "admin/tfsis_diseno.h"
#include "comun/tabla_memoria.h"
#include "comun/tflista.h"
#include "db/query.h"
#include "shell/sesion.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// With QUILVAS_CAPTURA=<folder>, the window is saved for review.
void captura(QWidget* ventana, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("QUILVAS_CAPTURA");
    // An unset or empty QUILVAS_CAPTURA skips the capture, so ordinary runs write no files; mkpath
    // creates the folder and any missing parents before the grab is saved as
    // <folder>/<nombre>.png.
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    ventana->grab().save(QStringLiteral("%1/%2.png").arg(carpeta, nombre));
}

// Only the direct children of the item, in display order, are listed, not deeper levels; an item
// with no children gives an empty list.
QStringList textos(const QTreeWidgetItem* padre)
{
    QStringList t;
    for (int i = 0; i < padre->childCount(); ++i)
        t << padre->child(i)->text(0);
    return t;
}

// The invisible root's children are the top-level items, so this yields the top-level titles in
// the order the tree shows them.
QStringList raices(const QTreeWidget* arbol)
{
    return textos(arbol->invisibleRootItem());
}

QTreeWidgetItem* raiz(QTreeWidget* arbol, const QString& texto)
{
    // Without Qt::MatchRecursive findItems searches only top-level items in column 0, so child
    // entries such as "Mostrador" are never found here; among equal titles the first one wins.
    const auto encontrados = arbol->findItems(texto, Qt::MatchExactly);
    return encontrados.isEmpty() ? nullptr : encontrados.first();
}

QStringList columna(const TablaMemoria& t, int campo)
{
    // One text per row, from row 0 to filas()-1 in table order; an empty table gives an empty
    // list.
    QStringList c;
    for (int i = 0; i < t.filas(); ++i)
        c << t.texto(i, campo);
    return c;
}

// "lugar:titulo" of a module's options in the database.
QStringList opciones(Sesion& s, int tag)
{
    // Ordering by lugar makes last() the highest place, so after a new option is added after
    // places 1 to 4 the list ends with "5:Exportar".
    auto q = s.creaQuery(true);
    q->exec(QStringLiteral("select lugar, titulo from zrt_menubotondef where tag = :t order by lugar"),
            {{QStringLiteral("t"), tag}});
    QStringList o;
    while (q->next())
        o << QStringLiteral("%1:%2").arg(q->toInt(0)).arg(q->string(1));
    return o;
}

// Presses a key on the pop-up menu once it is up.
void enElMenu(Qt::Key tecla, std::function<void(QMenu*)> revisa = {}, int vueltas = 100)
{
    // The check is queued with a zero timer because the press that opens the pop-up blocks; if no
    // pop-up is up yet it queues itself again, up to vueltas times (100 by default), and once they
    // run out QVERIFY records the failure and the lambda returns.
    QTimer::singleShot(0, [=] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu && vueltas > 0) {
            enElMenu(tecla, revisa, vueltas - 1);
            return;
        }
        QVERIFY(menu);
        if (revisa)
            revisa(menu);
        QTest::keyClick(menu, tecla);
        // If the key matched no action the pop-up would stay open and keep the caller blocked, so
        // it is closed here.
        if (menu->isVisible())
            menu->close();
    });
}

// Space on a button that has the focus.
void pulsa(QToolButton* boton)
{
    // The key goes to the widget that has the focus, as it would for a user; Space activates a
    // focused QToolButton.
    boton->setFocus();
    QTest::keyClick(boton, Qt::Key_Space);
}

// The option-name dialog: it starts empty; a blank name is refused and the
// dialog stays; then the name is typed and Enter accepts it.
void nombraOpcion(const QString& nombre, ScriptedMensaje& mensajes)
{
    // Two blanks then Return must leave the dialog visible with a message; the name is then typed
    // after those blanks, and the stored names the caller checks ("5:Exportar") show the blanks do
    // not end up in the database.
    enLaVentanaModal<TfCheckButton>([nombre, &mensajes](TfCheckButton* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Definición de la seguridad"));
        QCOMPARE(d->vValor->text(), QString());
        QTest::keyClicks(d->vValor, QStringLiteral("  "));
        QTest::keyClick(d->vValor, Qt::Key_Return);
        QVERIFY(d->isVisible());
        QCOMPARE(mensajes.textos().last(), QStringLiteral("Debe escribir el nombre de la opción"));
        QTest::keyClicks(d->vValor, nombre);
        QTest::keyClick(d->vValor, Qt::Key_Return);
        QVERIFY(!d->isVisible());
    });
}

} // namespace

class TestTfsisDiseno : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void designedByKeyboard()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        // Entry 10 of AccesoModulos is what the window takes as its own Acceso, as the check below
        // shows.
        s.AccesoModulos[10] = kTodosLosPermisos;
        ScriptedMensaje mensajes;
        Tfsis_diseno v(s);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QCOMPARE(v.windowTitle(), QStringLiteral("Diseño de la seguridad"));
        QCOMPARE(v.Acceso, kTodosLosPermisos);

        // Sorted; the first entry read is the one selected, with its modules.
        QCOMPARE(raices(v.Lista), (QStringList{QStringLiteral("Catálogos"), QStringLiteral("Ordenes"), QStringLiteral("Sistema")}));
        QCOMPARE(v.Lista->currentItem()->text(0), QStringLiteral("Ordenes"));
        // Edit1 holds the key of the selected entry, 1 for "Ordenes"; Edit2 stays read-only while
        // only browsing.
        QCOMPARE(v.Edit1->text(), QStringLiteral("1"));
        QVERIFY(v.Edit2->isReadOnly());
        QCOMPARE(v.diseno().btnQuery().filas(), 3);
        QVERIFY(v.bAddServ->isEnabled());
        QVERIFY(!v.bSave->isEnabled());

        // "Nuevo", "&Agregar": a child of "Ordenes" with the next free key.
        enElMenu(Qt::Key_A, [](QMenu* menu) { QVERIFY(menu->actions().at(0)->isEnabled()); });
        // This press opens the pop-up that the queued check from enElMenu waits for, so enElMenu
        // has to be called first.
        pulsa(v.bNew);
        QTRY_VERIFY(v.diseno().Adding());
        QCOMPARE(v.Edit1->text(), QStringLiteral("3"));
        QCOMPARE(v.focusWidget(), v.Edit2);
        QVERIFY(!v.bNew->isEnabled());
        QVERIFY(!v.bAddServ->isEnabled());
        // A new entry has no modules yet, so the option grid is empty.
        QCOMPARE(v.gBotones->model()->rowCount(), 0);
        v.Edit2->selectAll();
        // The title is typed with surrounding blanks; Edit2 reading "Mostrador" after saving shows
        // they are trimmed.
        QTest::keyClicks(v.Edit2, QStringLiteral(" Mostrador "));
        QTest::keyClick(v.Edit2, Qt::Key_Tab);
        // Tab from the title must land on the save button, so the whole addition can be done
        // without the mouse.
        QCOMPARE(v.focusWidget(), v.bSave);
        QTest::keyClick(v.bSave, Qt::Key_Space);
        QVERIFY(v.diseno().Navegando());
        QVERIFY(mensajes.mostrados.isEmpty());
        QTreeWidgetItem* ordenes = raiz(v.Lista, QStringLiteral("Ordenes"));
        QCOMPARE(textos(ordenes), QStringList{QStringLiteral("Mostrador")});
        QVERIFY(ordenes->isExpanded());
        // The child's key matches the 3 shown in Edit1 while adding.
        QCOMPARE(Tfsis_diseno::Clave(ordenes->child(0)), 3);
        QCOMPARE(v.Edit2->text(), QStringLiteral("Mostrador"));

        // "Modificar" on "Ordenes", then the selection goes down to
        // "Mostrador": the entry selected when saving is the one renamed.
        pulsa(v.bEdit);
        QVERIFY(v.diseno().Editing());
        QCOMPARE(v.focusWidget(), v.Edit2);
        v.Lista->setFocus();
        // Moving the selection during editing loads the child's key and title into the fields, and
        // Edit2 stays editable.
        QTest::keyClick(v.Lista, Qt::Key_Down);
        QCOMPARE(v.Edit1->text(), QStringLiteral("3"));
        QCOMPARE(v.Edit2->text(), QStringLiteral("Mostrador"));
        QVERIFY(!v.Edit2->isReadOnly());
        v.Edit2->setFocus();
        // The text is typed after "Mostrador", giving "Mostrador 1"; reading both rows back from
        // zrt_menusistema proves key 3 was renamed and key 1 kept its title.
        QTest::keyClicks(v.Edit2, QStringLiteral(" 1"));
        QTest::keyClick(v.Edit2, Qt::Key_Tab);
        QTest::keyClick(v.bSave, Qt::Key_Space);
        QCOMPARE(textos(ordenes), QStringList{QStringLiteral("Mostrador 1")});
        QCOMPARE(ordenes->text(0), QStringLiteral("Ordenes"));
        auto q = s.creaQuery(true);
        QCOMPARE(q->scalar(QStringLiteral("select titulo from zrt_menusistema where clave = 3")).toString(),
                 QStringLiteral("Mostrador 1"));
        QCOMPARE(q->scalar(QStringLiteral("select titulo from zrt_menusistema where clave = 1")).toString(),
                 QStringLiteral("Ordenes"));

        // Up to "Catálogos": its module 20 and the module's four options.
        v.Lista->setFocus();
        QTest::keyClick(v.Lista, Qt::Key_Up);
        // Two steps up: from "Mostrador" to its parent "Ordenes", then to "Catálogos".
        QTest::keyClick(v.Lista, Qt::Key_Up);
        QCOMPARE(v.Lista->currentItem()->text(0), QStringLiteral("Catálogos"));
        QCOMPARE(columna(v.diseno().btnQuery(), 0), QStringList{QStringLiteral("20")});
        QCOMPARE(v.diseno().qTags().filas(), 4);

        // A module placed from the list of modules: typed by its title.
        enLaVentanaModal<TFLista>([](TFLista* lista) {
            QCOMPARE(lista->windowTitle(), QStringLiteral("Lista de módulos"));
            QTest::keyClicks(lista->Busca, QStringLiteral("Captura de cotizaciones"));
            QTest::keyClick(lista->Busca, Qt::Key_Return);
        });
        // The list is scripted before the press; typing the title and Return picks module 31, and
        // the column is sorted because only the set of modules is checked, not their row order.
        pulsa(v.bAddServ);
        QStringList modulos = columna(v.diseno().btnQuery(), 0);
        modulos.sort();
        QCOMPARE(modulos, (QStringList{QStringLiteral("20"), QStringLiteral("31")}));
        // The modal list leaves the main window inactive offscreen, and the key presses that
        // follow need it active.
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));

        // Back on module 20: an option added, then renamed and deleted.
        v.gBotones->setFocus();
        QTest::keyClick(v.gBotones, Qt::Key_Home, Qt::ControlModifier);
        // Ctrl+Home goes to the first row, then one Down for each row before "20", since the
        // module just added may sit before or after it.
        for (int i = 0; i < columna(v.diseno().btnQuery(), 0).indexOf(QStringLiteral("20")); ++i)
            QTest::keyClick(v.gBotones, Qt::Key_Down);
        QCOMPARE(v.diseno().TagActual(), QVariant(20));
        nombraOpcion(QStringLiteral("Exportar"), mensajes);
        pulsa(v.BitBtn1);
        QCOMPARE(opciones(s, 20).last(), QStringLiteral("5:Exportar"));
        // The option grid gains the row too, from 4 to 5.
        QCOMPARE(v.diseno().qTags().filas(), 5);
        captura(&v, QStringLiteral("diseno"));

        v.gOpciones->setFocus();
        // Ctrl+End reaches the last row, the option just added at place 5.
        QTest::keyClick(v.gOpciones, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(v.diseno().LugarActual(), QVariant(5));
        nombraOpcion(QStringLiteral("Exportar a Excel"), mensajes);
        pulsa(v.BitBtn3);
        QCOMPARE(opciones(s, 20).last(), QStringLiteral("5:Exportar a Excel"));

        v.gOpciones->setFocus();
        QTest::keyClick(v.gOpciones, Qt::Key_Home, Qt::ControlModifier);
        // The second row is place 2, "Nuevo", which BitBtn2 deletes; the other places keep their
        // numbers (1, 3, 4, 5) rather than being renumbered.
        QTest::keyClick(v.gOpciones, Qt::Key_Down);
        pulsa(v.BitBtn2);
        QCOMPARE(opciones(s, 20), (QStringList{QStringLiteral("1:Consulta"), QStringLiteral("3:Modificar"),
                                                 QStringLiteral("4:Eliminar"), QStringLiteral("5:Exportar a Excel")}));
        QCOMPARE(columna(v.diseno().qTags(), 0).size(), 4);
        // One refusal from each nombraOpcion call, and no other message during the whole test.
        QCOMPARE(mensajes.textos(), (QStringList{QStringLiteral("Debe escribir el nombre de la opción"),
                                                 QStringLiteral("Debe escribir el nombre de la opción")}));
    }

    void anEmptyMenuOffersOnlyAnIndependentEntry()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        // With every menu row deleted the tree starts empty.
        s.creaQuery(false)->exec(QStringLiteral("delete from zrt_menusistema"));
        // Only the three entry flags are granted, none for modules.
        s.AccesoModulos[10] = DisenoSeguridad::kNuevo | DisenoSeguridad::kModificar | DisenoSeguridad::kBorrar;
        ScriptedMensaje mensajes;
        Tfsis_diseno v(s);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QCOMPARE(v.Lista->topLevelItemCount(), 0);
        QVERIFY(v.bNew->isEnabled());
        QVERIFY(!v.bEdit->isEnabled());
        QVERIFY(!v.bDel->isEnabled());

        enElMenu(Qt::Key_I, [](QMenu* menu) {
            QVERIFY(!menu->actions().at(0)->isEnabled());
            QVERIFY(menu->actions().at(1)->isEnabled());
        });
        pulsa(v.bNew);
        QTRY_VERIFY(v.diseno().Adding());
        QCOMPARE(v.focusWidget(), v.Edit2);
        // Depende 0 marks a top-level entry, which the query at the end finds by depende = 0.
        QCOMPARE(v.diseno().Depende(), 0);
        // A blank title is refused; the addition goes on.
        QTest::keyClick(v.Edit2, Qt::Key_Tab);
        QTest::keyClick(v.bSave, Qt::Key_Space);
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Debe escribir un título para el menú")});
        // After the refusal the form is still adding, so the title can be typed into the same new
        // row.
        QVERIFY(v.diseno().Adding());
        v.Edit2->setFocus();
        QTest::keyClicks(v.Edit2, QStringLiteral("Ventas"));
        QTest::keyClick(v.Edit2, Qt::Key_Tab);
        QTest::keyClick(v.bSave, Qt::Key_Space);
        QCOMPARE(raices(v.Lista), QStringList{QStringLiteral("Ventas")});
        QCOMPARE(v.Lista->currentItem()->text(0), QStringLiteral("Ventas"));
        // Whatever key was assigned, Edit1 shows the key of the new current item.
        QCOMPARE(v.Edit1->text(), QString::number(Tfsis_diseno::Clave(v.Lista->currentItem())));
        QVERIFY(v.bEdit->isEnabled());
        QVERIFY(v.bDel->isEnabled());
        // No rights on modules: both module buttons stay off.
        QVERIFY(!v.bAddServ->isEnabled());
        QVERIFY(!v.bDelServ->isEnabled());
        auto q = s.creaQuery(true);
        QCOMPARE(q->scalar(QStringLiteral("select titulo from zrt_menusistema where depende = 0")).toString(),
                 QStringLiteral("Ventas"));
    }

    void withoutRightsOnlyTheOptionButtonsAct()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        s.AccesoModulos[10] = 0;
        ScriptedMensaje mensajes;
        Tfsis_diseno v(s);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        for (QToolButton* b : {v.bNew, v.bEdit, v.bDel, v.bSave, v.bCancel, v.bAddServ, v.bDelServ})
            QVERIFY2(!b->isEnabled(), qPrintable(b->toolTip()));
        for (QToolButton* b : {v.BitBtn1, v.BitBtn2, v.BitBtn3})
            QVERIFY(b->isEnabled());
        // The current module's tag is read from the window and its options counted before and
        // after, so the check does not depend on which module is selected first.
        const int tag = v.diseno().TagActual().toInt();
        const qsizetype antes = opciones(s, tag).size();
        nombraOpcion(QStringLiteral("Exportar"), mensajes);
        pulsa(v.BitBtn1);
        QCOMPARE(opciones(s, tag).size(), antes + 1);
    }
};

QTEST_MAIN(TestTfsisDiseno)
#include "test_tfsis_diseno.moc"
