// The permissions window offscreen on the stand-in ERP, driven by keyboard:
// choosing a user through the lookup list, the groups of a menu entry with
// the user's bits, "Modificar", toggling boxes and "Guardar"; and a user with
// only the right to look, for whom "Modificar" stays disabled; without the
// configuration database, an empty tree and nobody to choose.
#include "support/ventana_modal.h"
#include "admin/tfmodseguridad.h"
#include "admin/tsafecheckgroup.h"
#include "comun/tflista.h"
#include "db/query.h"
#include "shell/sesion.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// With QUILVAS_CAPTURA=<folder>, the window is saved for review.
void captura(QWidget* ventana, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("QUILVAS_CAPTURA");
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    ventana->grab().save(QStringLiteral("%1/%2.png").arg(carpeta, nombre));
}

// Module 21 "Vales" with "Consulta", "Nuevo", "Modificar" under "Catálogos"
// and under "Mostrador", an entry inside "Ordenes";
// CAJERO1 holds 5 on it and a row of module 40 the window must leave alone.
void preparaFixture(Sesion& s)
{
    auto q = s.creaQuery(false);
    for (const char* sql : {
             "insert into zrt_menubotones (clave, tag, titulo, sistema) values (5, 21, 'Vales', 'ORD')",
             "insert into zrt_menusistema (clave, titulo, depende) values (40, 'Mostrador', 1)",
             "insert into zrt_menubotones (clave, tag, titulo, sistema) values (40, 21, 'Vales', 'ORD')",
             "insert into zrt_menubotondef (tag, titulo, lugar) values (21, 'Consulta', 1)",
             "insert into zrt_menubotondef (tag, titulo, lugar) values (21, 'Nuevo', 2)",
             "insert into zrt_menubotondef (tag, titulo, lugar) values (21, 'Modificar', 3)",
             "insert into zrt_permisos (modulo, usuario, acceso) values (21, 'CAJERO1', 5)",
             "insert into zrt_permisos (modulo, usuario, acceso) values (40, 'CAJERO1', 9)",
         })
        q->exec(QString::fromLatin1(sql));
}

QMap<int, qint64> filas(Sesion& s, const QString& usuario)
{
    auto q = s.creaQuery(true);
    q->exec(QStringLiteral("select modulo, acceso from zrt_permisos where usuario = :u"), {{QStringLiteral("u"), usuario}});
    QMap<int, qint64> f;
    while (q->next())
        f.insert(q->toInt(0), q->toInt64(1));
    return f;
}

QList<bool> marcas(TSafeCheckGroup* grupo)
{
    QList<bool> m;
    for (int i = 0; i < grupo->Items().size(); ++i)
        m << grupo->marcado(i);
    return m;
}

TSafeCheckGroup* grupo(TfModSeguridad& v, const QString& titulo)
{
    for (TSafeCheckGroup* g : v.gruposVisibles()) {
        if (g->title() == titulo)
            return g;
    }
    return nullptr;
}

// A mnemonic of the window; its shortcut event arrives through the event loop.
void atajo(Qt::Key tecla)
{
    QTest::keyClick(QApplication::focusWidget(), tecla, Qt::AltModifier);
}

// F4 opens the list of users; the name is typed and Enter accepts it.
void eligeUsuario(TfModSeguridad& v, const QString& nombre)
{
    enLaVentanaModal<TFLista>([nombre](TFLista* lista) {
        QCOMPARE(lista->windowTitle(), QStringLiteral("Lista de usuarios"));
        QTest::keyClicks(lista->Busca, nombre);
        QTest::keyClick(lista->Busca, Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QCOMPARE(v.vUsuario->text(), nombre);
    // Offscreen nothing gives the window back its activation, as a desktop would.
    v.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&v));
}

} // namespace

class TestTfModSeguridad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void editedByKeyboard()
    {
        SesionDemo demo;
        preparaFixture(demo.sesion());
        TfModSeguridad v(demo.sesion());
        v.Acceso = 3;
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QCOMPARE(v.vUsuario->text(), QStringLiteral(" < Seleccione un usuario >"));
        QVERIFY(!v.bEditUsr->isEnabled());
        QVERIFY(!v.bCancelUsr->isEnabled());

        // The tree is sorted: "Catálogos" first and selected.
        QCOMPARE(v.tvMenus->currentItem()->text(0), QStringLiteral("Catálogos"));
        eligeUsuario(v, QStringLiteral("CAJERO1"));
        QVERIFY(v.bEditUsr->isEnabled());
        TSafeCheckGroup* vales = grupo(v, QStringLiteral("Vales"));
        QVERIFY(vales);
        QCOMPARE(vales->Items(), (QStringList{QStringLiteral("Consulta"), QStringLiteral("Nuevo"), QStringLiteral("Modificar")}));
        QCOMPARE(marcas(vales), (QList<bool>{true, false, true}));
        QVERIFY(!vales->isEnabled());

        // Alt+M starts editing on the first box; Space and Tab walk the boxes.
        atajo(Qt::Key_M);
        QTRY_VERIFY(!v.bPers->isEnabled());
        QVERIFY(v.bSaveUsr->isEnabled());
        QVERIFY(vales->isEnabled());
        TSafeCheckGroup* precios = grupo(v, QStringLiteral("Precios en cascada"));
        QVERIFY(precios);
        QCOMPARE(QApplication::focusWidget(), precios->boton(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), precios->boton(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        vales->boton(1)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(marcas(vales), (QList<bool>{true, true, true}));
        captura(&v, QStringLiteral("permisos-edicion"));

        // Another entry and back: the marks stay.
        QTest::keyClick(v.tvMenus, Qt::Key_Down);
        QCOMPARE(v.tvMenus->currentItem()->text(0), QStringLiteral("Ordenes"));
        QVERIFY(!grupo(v, QStringLiteral("Vales")));
        QTest::keyClick(v.tvMenus, Qt::Key_Up);
        QCOMPARE(marcas(grupo(v, QStringLiteral("Vales"))), (QList<bool>{true, true, true}));

        ScriptedMensaje mensajes;
        atajo(Qt::Key_G);
        QTRY_VERIFY(!v.bSaveUsr->isEnabled());
        QVERIFY(mensajes.mostrados.isEmpty());
        QVERIFY(v.bEditUsr->isEnabled());
        QVERIFY(v.bPers->isEnabled());
        QVERIFY(!grupo(v, QStringLiteral("Vales"))->isEnabled());
        QCOMPARE(filas(demo.sesion(), QStringLiteral("CAJERO1")), (QMap<int, qint64>{{20, 2}, {21, 7}, {40, 9}}));
    }

    void lookingIsNotModifying()
    {
        SesionDemo demo;
        preparaFixture(demo.sesion());
        TfModSeguridad v(demo.sesion());
        v.Acceso = 1;
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        eligeUsuario(v, QStringLiteral("CAJERO1"));
        QVERIFY(!v.bEditUsr->isEnabled());
        // The entry inside "Ordenes": the title names both.
        QTest::keyClick(v.tvMenus, Qt::Key_Down);
        QTest::keyClick(v.tvMenus, Qt::Key_Down);
        QCOMPARE(v.tvMenus->currentItem()->text(0), QStringLiteral("Mostrador"));
        QCOMPARE(v.lTitulo->text(), QStringLiteral("Mostrador - Ordenes"));
        QCOMPARE(marcas(grupo(v, QStringLiteral("Vales"))), (QList<bool>{true, false, true}));
        QVERIFY(!v.bSaveUsr->isEnabled());
        for (TSafeCheckGroup* g : v.gruposVisibles())
            QVERIFY(!g->isEnabled());
    }

    void withoutTheConfigurationDatabaseTheTreeStaysEmpty()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        s.fbConfig.disconnect();
        db::ConnectionParams perdida = s.fbConfig.params();
        perdida.database += QStringLiteral(".no-existe");
        s.fbConfig.setParams(perdida);
        ScriptedMensaje mensajes;
        TfModSeguridad v(s);
        v.Acceso = 3;
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QCOMPARE(mensajes.mostrados.size(), 1); // the connection error
        QCOMPARE(v.tvMenus->topLevelItemCount(), 0);
        QVERIFY(v.gruposVisibles().isEmpty());
        // The list of users opens empty: nobody can be chosen.
        int filas = -1;
        enLaVentanaModal<TFLista>([&filas](TFLista* lista) {
            filas = lista->Lista->model()->rowCount();
            QTest::keyClick(lista->Busca, Qt::Key_Return);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(filas, 0);
        QCOMPARE(v.vUsuario->text(), QStringLiteral(" < Seleccione un usuario >"));
        QVERIFY(!v.bEditUsr->isEnabled());
    }
};

QTEST_MAIN(TestTfModSeguridad)
#include "test_tfmodseguridad.moc"
