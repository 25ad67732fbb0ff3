// "Órdenes de venta" offscreen on the stand-in ERP: the keys of the grid,
// the refusals of "Nuevo" and "Abrir", and the sales its orders became
// opened read-only.
#include "capture/ventana_captura_prueba.h"
#include "documentos_prueba.h"

#include "capture/captura.h"
#include "capture/modelo_detalle.h"
#include "capture/tfov_detalle.h"
#include "lists/lista_documentos.h"
#include "lists/tflista_ordenesvta.h"
#include "shell/valores_usuario.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

const QString kAviso = QStringLiteral("Aviso del sistema");
const QString kCajeroOCaja = QStringLiteral("Primero debe configurar un cajero o caja.");

// Owns the orders list window for one test. Each test declares it after its CapturaPrueba, so the
// window is destroyed first, while the session it was built on still exists.
struct Lista {
    std::unique_ptr<TfLista_ordenesvta> ventana;

    explicit Lista(CapturaPrueba& p)
    {
        // Runs before the window is built, so the data and settings each test wrote beforehand are
        // already in place when the list loads its rows.
        p.confirma();
        ventana = std::make_unique<TfLista_ordenesvta>(p.sesion());
        // Full access, so that permissions never decide whether the actions under test run.
        ventana->Acceso = kTodosLosPermisos;
        ventana->resize(900, 500);
        ventana->show();
        ventana->activateWindow();
        // A window that fails to activate only warns here; teclasDeLaBarra, which needs keyboard
        // focus, checks activation itself.
        if (!QTest::qWaitForWindowActive(ventana.get()))
            qWarning("the list did not become active");
    }
    // The in-memory rows the list shows; the reference is non-const so a test can move the current
    // row, as ventaAbiertaSoloParaConsulta does with irAFila.
    TablaMemoria& filas() const { return ventana->lista().mOyC(); }
};

// Writes the user record for SYSDBA with the given register, cashier and branch and warehouse 0;
// "Nuevo" and "Abrir" read these settings before they act.
void usuario(CapturaPrueba& p, int caja, int cajero, int sucursal)
{
    ValoresUsuario v;
    v.caja = caja;
    v.cajero = cajero;
    v.sucursal = sucursal;
    v.almacen = 0;
    escribeValoresUsuario(p.sesion(), QStringLiteral("0"), QStringLiteral("SYSDBA"), v);
}

} // namespace

class TestTfListaOrdenesvta : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A letter or '@' typed in the grid moves focus to the search box and puts the character
    // there, a letter in upper case ('m' gives "M"); a digit does neither.
    void teclaEnLaRejilla_data()
    {
        QTest::addColumn<char>("tecla");
        QTest::addColumn<bool>("busca");
        QTest::addColumn<QString>("texto");
        QTest::newRow("letra") << 'm' << true << "M";
        QTest::newRow("arroba") << '@' << true << "@";
        QTest::newRow("dígito") << '5' << false << "";
    }
    void teclaEnLaRejilla()
    {
        QFETCH(char, tecla);
        QFETCH(bool, busca);
        CapturaPrueba p;
        Lista l(p);
        // The list must have rows, so that the key reaches a grid that has a current row.
        QVERIFY(l.filas().filas() > 0);
        l.ventana->cxGrid->setFocus();
        QTest::keyClick(l.ventana->cxGrid, tecla);
        // Focus landing on vBusca is what shows that the search started.
        QCOMPARE(QApplication::focusWidget() == l.ventana->vBusca, busca);
        QTEST(l.ventana->vBusca->text(), "texto");
    }

    void nuevoRechazado_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QList<int>>("ids"); // register, cashier, branch; empty: no user record
        QTest::addColumn<QString>("ini");    // Ordenes.ini, when given
        QTest::addColumn<QString>("mensaje");
        // An empty list makes the test skip usuario(), so no user record is written at all.
        const QList<int> sinRegistro;
        // Each row differs from a working setup in one thing only: the prefix, one of the three
        // ids, the missing record, or the ini file.
        QTest::newRow("sin prefijo de clientes") << "" << QList<int>{1, 1, 1} << "" << "Debe cofigurar un prefijo para la clave del cliente.";
        QTest::newRow("caja inexistente") << "C" << QList<int>{999, 1, 1} << "" << kCajeroOCaja;
        QTest::newRow("cajero inexistente") << "C" << QList<int>{1, 999, 1} << "" << kCajeroOCaja;
        QTest::newRow("sucursal inexistente") << "C" << QList<int>{1, 1, 999} << "" << "Primero debe configurar una sucursal.";
        QTest::newRow("usuario sin registro") << "C" << sinRegistro << "" << kCajeroOCaja;
        // The ini gives "abc" as the register and is refused with the same message as a register
        // that does not exist.
        QTest::newRow("Ordenes.ini con caja no numérica") << "C" << QList<int>{1, 1, 1}
                                                          << "[OrdenVta]\ncaja=abc\ncajero=1\nsucursal=1\n" << kCajeroOCaja;
    }
    void nuevoRechazado()
    {
        QFETCH(QString, serie);
        QFETCH(QList<int>, ids);
        QFETCH(QString, ini);
        QFETCH(QString, mensaje);
        CapturaPrueba p;
        p.ajuste(QStringLiteral("SerieCliente"), serie);
        if (!ids.isEmpty())
            usuario(p, ids.at(0), ids.at(1), ids.at(2));
        // The working directory moves into the temporary folder only when the row gives an ini, so
        // that Ordenes.ini is found relative to the current directory; the folder is deleted when
        // the test ends.
        QTemporaryDir carpeta;
        const QString anterior = QDir::currentPath();
        if (!ini.isEmpty()) {
            QDir::setCurrent(carpeta.path());
            QFile archivo(carpeta.filePath(QStringLiteral("Ordenes.ini")));
            QVERIFY(archivo.open(QIODevice::WriteOnly));
            archivo.write(ini.toUtf8());
        }
        Lista l(p);
        // Drops any messages shown while the list loaded, so that only the refusal of "Nuevo" is
        // counted.
        p.mensajes.mostrados.clear();
        l.ventana->bNuevo->trigger();
        // Restores the working directory right after the action and before the checks, so later
        // rows do not run inside the temporary folder.
        QDir::setCurrent(anterior);
        QCOMPARE(p.mensajes.mostrados.size(), 1);
        QCOMPARE(p.mensajes.mostrados.at(0).titulo, kAviso);
        QCOMPARE(p.mensajes.mostrados.at(0).texto, mensaje);
        // A refusal must leave no capture window open as a modal.
        QVERIFY(!qobject_cast<Tfov_detalle*>(QApplication::activeModalWidget()));
    }

    // The bar's actions answer to their keys from the search and the grid:
    // Ctrl+N starts a document (here refused for want of a customer prefix),
    // Ctrl+T opens the status menu.
    void teclasDeLaBarra()
    {
        CapturaPrueba p;
        // With an empty prefix, Ctrl+N ends in a message instead of a modal capture window that
        // would block the test.
        p.ajuste(QStringLiteral("SerieCliente"), QString());
        usuario(p, 1, 1, 1);
        Lista l(p);
        QVERIFY(QTest::qWaitForWindowActive(l.ventana->window()));
        p.mensajes.mostrados.clear();
        l.ventana->vBusca->setFocus();
        QTest::keyClick(l.ventana->vBusca, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Debe cofigurar un prefijo para la clave del cliente.")});
        QMenu* menu = l.ventana->bEstatus->menu();
        l.ventana->cxGrid->setFocus();
        bool abierto = false;
        // aboutToShow proves that the menu opened; closing it on a zero timer lets the menu's own
        // event loop return, so keyClick does not stay blocked inside it.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
            abierto = true;
            QTimer::singleShot(0, menu, &QMenu::close);
        });
        QTest::keyClick(l.ventana->cxGrid, Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY(abierto);
        QVERIFY(l.ventana->bNuevo->toolTip().contains(QStringLiteral("Ctrl+N")));
    }

    // "Abrir" needs the user's settings; on an empty list it does nothing.
    void abrirRechazado()
    {
        // usuario() is never called, so the user settings are missing and "Abrir" is refused.
        CapturaPrueba p;
        Lista l(p);
        QVERIFY(l.filas().filas() > 0);
        p.mensajes.mostrados.clear();
        l.ventana->bAbrir->trigger();
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Primero debe configurar el sistema")});

        p.mensajes.mostrados.clear();
        // "ZZZ" filters the list down to no rows. "Abrir" then shows nothing at all, not even the
        // settings message, so the empty list is handled before the settings are checked.
        QTest::keyClicks(l.ventana->vBusca, QStringLiteral("ZZZ"));
        QCOMPARE(l.filas().filas(), 0);
        QTest::keyClick(l.ventana->vBusca, Qt::Key_Return);
        l.ventana->bAbrir->trigger();
        QCOMPARE(p.mensajes.textos(), QStringList{});
    }

    // With "mostrar OV", a served or cancelled sale opens in the capture
    // window as such: "Editar" refuses with its message.
    void ventaAbiertaSoloParaConsulta_data()
    {
        QTest::addColumn<QString>("folio");
        QTest::addColumn<bool>("surtida");
        QTest::addColumn<QString>("mensaje");
        // V777 is served, V778 cancelled, A101 pending. Only the row that has a message and is not
        // served expects the cancelled flag (see 351).
        QTest::newRow("surtida") << "V777" << true << "La venta ya esta surtida no se puede modificar.";
        QTest::newRow("cancelada") << "V778" << false << "La venta fue cancelada no se puede modificar.";
        QTest::newRow("pendiente") << "A101" << false << "";
    }
    void ventaAbiertaSoloParaConsulta()
    {
        QFETCH(QString, folio);
        QFETCH(bool, surtida);
        QFETCH(QString, mensaje);
        CapturaPrueba p;
        documentos(p);
        usuario(p, 1, 1, 1);
        p.ajuste(QStringLiteral("mostrar OV"), QStringLiteral("S"));
        Lista l(p);
        enMarzo(l.ventana->lista());
        l.ventana->SetDate();
        int fila = -1;
        // Keeps the last row with the folio; -1 means the folio is not listed in the chosen
        // period.
        for (int f = 0; f < l.filas().filas(); ++f)
            if (l.filas().texto(f, ListaDocumentos::Folio) == folio)
                fila = f;
        QVERIFY2(fila >= 0, qPrintable(folio));
        // Makes that row current, so the Enter at 348 opens it.
        l.filas().irAFila(fila);

        ContextoCaptura abierto;
        QStringList mensajes;
        // The handler is registered before the Enter at 348 that opens the window, and runs once
        // the capture window is modal.
        enLaVentanaModal<Tfov_detalle>([&](Tfov_detalle* d) {
            abierto = d->captura().contexto();
            p.mensajes.mostrados.clear();
            d->bEdit->trigger();
            mensajes = p.mensajes.textos();
            // Edit mode is switched off before close, so the window closes on a document that is
            // not under edit.
            d->captura().setModoEdicion(false);
            d->close();
        });
        QTest::keyClick(l.ventana->vBusca, Qt::Key_Return);
        QCOMPARE(abierto.vFolio, folio);
        QCOMPARE(abierto.surtida, surtida);
        QCOMPARE(abierto.cancelada, !surtida && !mensaje.isEmpty());
        QCOMPARE(mensajes, mensaje.isEmpty() ? QStringList{} : QStringList{mensaje});
    }
};

QTEST_MAIN(TestTfListaOrdenesvta)
#include "test_tflista_ordenesvta.moc"
