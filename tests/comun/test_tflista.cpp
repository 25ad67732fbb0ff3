// The lookup list window offscreen: keys of the search box, enabling of
// "&Aceptar", double click, results and the return value; compact rows with
// their text centred.
#include "comun/lista_busqueda.h"
#include "comun/tabla_memoria.h"
#include "comun/tflista.h"
#include "support/scripted_mensaje.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

class TestTFLista : public QObject {
    Q_OBJECT

    // 40 customers: clave C00..C39, nombre "CLIENTE nn" (PEDRO JUAN at 07).
    static void clientes(TablaMemoria& t)
    {
        t.agregaCampo(QStringLiteral("clave"), QMetaType::QString);
        t.agregaCampo(QStringLiteral("nombre"), QMetaType::QString);
        for (int i = 0; i < 40; ++i) {
            const QString n = QString::number(i).rightJustified(2, QLatin1Char('0'));
            t.agregaRegistro({QStringLiteral("C") + n, i == 7 ? QStringLiteral("PEDRO JUAN") : QStringLiteral("CLIENTE ") + n});
        }
        t.setFiltrado(true);
    }

    // Runs accion on the list window once its modal loop is running.
    static void enLaVentana(std::function<void(TFLista*)> accion)
    {
        QTimer::singleShot(0, [accion] {
            auto* ventana = qobject_cast<TFLista*>(QApplication::activeModalWidget());
            QVERIFY(ventana);
            accion(ventana);
            if (ventana->isVisible()) // the action did not close it: fail instead of waiting
                ventana->reject();
        });
    }

    static int filaVista(TFLista& v) { return v.Lista->currentIndex().row(); }

private Q_SLOTS:
    void init()
    {
        ColumnasLista.clear();
        ResultadoClave = QStringLiteral("sin cambio");
        ResultadoNombre = QStringLiteral("sin cambio");
    }

    void teclasDelCuadroDeBusqueda()
    {
        TablaMemoria t;
        clientes(t);
        ListaBusqueda lista({"clave,,&Clave,55", "nombre,,&Nombre,400"}, t);
        TFLista v(lista, QStringLiteral("Clientes"), -1);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.Busqueda->checkedId(), 1); // the second searchable column
        QCOMPARE(v.width(), 502);
        QCOMPARE(t.filaActual(), 0);

        const struct {
            Qt::Key tecla;
            int fila;
        } pasos[] = {{Qt::Key_Down, 1}, {Qt::Key_PageDown, 15}, {Qt::Key_PageUp, 1}, {Qt::Key_Up, 0},
                     {Qt::Key_Up, 0},   {Qt::Key_End, 38},      {Qt::Key_PageDown, 38}, {Qt::Key_Home, 0}};
        QTest::keyClicks(v.Busca, QStringLiteral("cl"));
        for (const auto& paso : pasos) {
            QTest::keyClick(v.Busca, paso.tecla);
            QCOMPARE(t.filaActual(), paso.fila);
            QCOMPARE(filaVista(v), paso.fila);
        }
        QCOMPARE(v.Busca->text(), QStringLiteral("cl")); // keys consumed, caret keys did not edit
        QCOMPARE(t.filas(), 39);                          // PEDRO JUAN has no CL
    }

    // A screen shows many rows: about 20 pixels each, the text in the middle.
    void filasCompactasConElTextoAlCentro()
    {
        TablaMemoria t;
        clientes(t);
        ListaBusqueda lista({"clave,,&Clave,55", "nombre,,&Nombre,400"}, t);
        TFLista v(lista, QStringLiteral("Clientes"), -1);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        const int alto = v.Lista->rowHeight(1);
        QVERIFY2(alto >= 18 && alto <= 22, qPrintable(QString::number(alto)));

        // The ink of row 1 (not selected), column Clave: as much room above as below.
        v.Lista->scrollToTop();
        const QImage celdas = v.Lista->viewport()->grab().toImage();
        const QRect celda = v.Lista->visualRect(v.Lista->model()->index(1, 0));
        const QRgb fondo = celdas.pixel(celda.right() - 2, celda.center().y());
        int arriba = -1;
        int abajo = -1;
        for (int y = celda.top(); y <= celda.bottom(); ++y) {
            for (int x = celda.left() + 1; x < celda.right() - 1; ++x) {
                if (qGray(celdas.pixel(x, y)) < qGray(fondo) - 80) {
                    if (arriba < 0)
                        arriba = y;
                    abajo = y;
                }
            }
        }
        QVERIFY(arriba >= 0);
        QVERIFY2(qAbs((arriba - celda.top()) - (celda.bottom() - abajo)) <= 3,
                 qPrintable(QStringLiteral("%1..%2 in %3..%4").arg(arriba).arg(abajo).arg(celda.top()).arg(celda.bottom())));
    }

    void aceptarSoloConDatos()
    {
        TablaMemoria t;
        clientes(t);
        ListaBusqueda lista({"nombre,,&Nombre,400"}, t);
        TFLista v(lista, QString(), -1);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.windowTitle(), QStringLiteral("Lista"));
        QCOMPARE(v.width(), 446);
        QVERIFY(v.bAceptar->isEnabled());

        QTest::keyClicks(v.Busca, QStringLiteral("nadie"));
        QCOMPARE(t.filas(), 0);
        QVERIFY(!v.bAceptar->isEnabled());
        QTest::keyClick(v.Busca, Qt::Key_Return);
        QTest::mouseClick(v.Lista->viewport(), Qt::LeftButton);
        QTest::mouseDClick(v.Lista->viewport(), Qt::LeftButton);
        QVERIFY(v.isVisible());
        QCOMPARE(v.result(), int(QDialog::Rejected));
        QCOMPARE(ResultadoClave, QStringLiteral("sin cambio"));

        v.Busca->clear();
        QCOMPARE(t.filas(), 40);
        QVERIFY(v.bAceptar->isEnabled());
    }

    void cambiarBusquedaRapidaVaciaLaBusqueda()
    {
        TablaMemoria t;
        clientes(t);
        ListaBusqueda lista({"clave,,&Clave,55", "nombre,,&Nombre,400"}, t);
        TFLista v(lista, QString(), -1);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTest::keyClicks(v.Busca, QStringLiteral("juan"));
        QCOMPARE(t.filas(), 1);
        v.Busqueda->button(0)->click();
        QCOMPARE(v.Busca->text(), QString());
        QCOMPARE(lista.campoActual(), QStringLiteral("clave"));
        QCOMPARE(t.filas(), 40);
        QTest::keyClicks(v.Busca, QStringLiteral("c3"));
        QCOMPARE(t.filas(), 10);
    }

    void sinColumnasBuscablesNoHayBusqueda()
    {
        TablaMemoria t;
        clientes(t);
        ListaBusqueda lista({"nombre,-,Nombre,220"}, t);
        TFLista v(lista, QString(), -1);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(!v.Busca->isEnabled());
        QVERIFY(!v.Busca->isVisible());
        QCOMPARE(v.width(), 360);
        QCOMPARE(t.filas(), 40);
    }

    void cancelarDevuelve2()
    {
        TablaMemoria t;
        clientes(t);
        ColumnasLista << QStringLiteral("nombre,,&Nombre,400");
        enLaVentana([](TFLista* v) { v->bCancelar->click(); });
        QCOMPARE(ListaMemoria(t, QStringLiteral("Clientes")), 2);
        QCOMPARE(ResultadoClave, QStringLiteral("sin cambio"));
        QCOMPARE(ResultadoNombre, QStringLiteral("sin cambio"));
    }

    void dobleClicAcepta()
    {
        TablaMemoria t;
        clientes(t);
        ColumnasLista << QStringLiteral("clave,,&Clave,55") << QStringLiteral("nombre,,&Nombre,400");
        enLaVentana([](TFLista* v) {
            QTest::keyClicks(v->Busca, QStringLiteral("juan pe"));
            const QRect celda = v->Lista->visualRect(v->Lista->model()->index(0, 1));
            // a double click is a click followed by the double-click event
            QTest::mouseClick(v->Lista->viewport(), Qt::LeftButton, {}, celda.center());
            QTest::mouseDClick(v->Lista->viewport(), Qt::LeftButton, {}, celda.center());
        });
        QCOMPARE(ListaMemoria(t, QStringLiteral("Clientes")), 1);
        QCOMPARE(ResultadoClave, QStringLiteral("C07"));
        QCOMPARE(ResultadoNombre, QStringLiteral("PEDRO JUAN"));
        QCOMPARE(t.valorActual(QStringLiteral("clave")).toString(), QStringLiteral("C07"));
        QCOMPARE(t.filas(), 40); // the word filter left with the window
    }

    void enterAceptaLaFilaActual()
    {
        TablaMemoria t;
        clientes(t);
        ColumnasLista << QStringLiteral("clave,,&Clave,55") << QStringLiteral("nombre,,&Nombre,400");
        enLaVentana([](TFLista* v) {
            QTest::keyClick(v->Busca, Qt::Key_End);
            QTest::keyClick(v->Busca, Qt::Key_Return);
        });
        QCOMPARE(ListaMemoria(t, QString(), 0), 1);
        QCOMPARE(ResultadoClave, QStringLiteral("C39"));
    }

    void sinColumnasDevuelve2SinMostrar()
    {
        TablaMemoria t;
        clientes(t);
        QCOMPARE(ListaMemoria(t, QString()), 2);
        QCOMPARE(ResultadoClave, QStringLiteral("sin cambio"));
    }

    void segundaListaVisibleSeRechaza()
    {
        ScriptedMensaje mensajes;
        TablaMemoria t;
        clientes(t);
        ColumnasLista << QStringLiteral("nombre,,&Nombre,400");
        int segunda = 0;
        enLaVentana([&](TFLista* v) {
            segunda = ListaMemoria(t, QStringLiteral("Otra"));
            v->bCancelar->click();
        });
        QCOMPARE(ListaMemoria(t, QStringLiteral("Clientes")), 2);
        QCOMPARE(segunda, 2);
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados.at(0).titulo, QStringLiteral("Lista"));
        QCOMPARE(mensajes.mostrados.at(0).texto, QStringLiteral("Cierre una o más ventanas del sistema para mostrar la lista"));
        QCOMPARE(mb::icono(mensajes.mostrados.at(0).opciones), unsigned(mb::IconWarning));
    }
};

QTEST_MAIN(TestTFLista)
#include "test_tflista.moc"
