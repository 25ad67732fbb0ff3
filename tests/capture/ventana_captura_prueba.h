#pragma once

// The capture window under test: screenshots on request, the modal windows
// it opens, and an order being typed into it.
#include "captura_prueba.h"

#include "capture/modelo_detalle.h"
#include "capture/tfov_detalle.h"
#include "shell/sesion.h"
#include "support/captura_pantalla.h"
#include "support/impresion_cancelada.h"
#include "support/ventana_modal.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// The capture window asks before closing in edit mode: it is left without asking.
inline void cierraVentanaModal(Tfov_detalle* ventana)
{
    ventana->captura().setModoEdicion(false);
    ventana->close();
}

// An order being captured in the window, for the test's customer.
struct Orden {
    CapturaPrueba& prueba;
    ImpresionCancelada impresion; // a test of printing turns it off
    std::unique_ptr<Tfov_detalle> ventana;

    explicit Orden(CapturaPrueba& p, const ContextoCaptura& contexto, quint32 acceso = kTodosLosPermisos,
                   bool conCliente = true)
        : prueba(p)
    {
        p.confirma();
        p.sesion().AccesoModulos[size_t(contexto.modulo)] = acceso;
        ventana = std::make_unique<Tfov_detalle>(p.sesion(), contexto);
        ventana->show();
        ventana->activateWindow();
        if (!QTest::qWaitForWindowActive(ventana.get()))
            qWarning("the capture window did not become active");
        if (conCliente)
            ventana->captura().SeleccionaCliente(p.cliente());
        p.mensajes.mostrados.clear(); // the customer's notices are not the window's
    }
    explicit Orden(CapturaPrueba& p)
        : Orden(p, p.contexto())
    {
    }

    QTableView* grid() const { return ventana->cxGridDB; }
    ModeloDetalle& modelo() const { return ventana->modelo(); }
    const DetalleCaptura& detalle() const { return ventana->captura().mDetalle(); }
    int col(ColumnaDetalle c) const { return modelo().columnaDe(c); }
    QModelIndex celda(int fila, ColumnaDetalle c) const { return modelo().index(fila, col(c)); }
    QString texto(int fila, ColumnaDetalle c) const { return celda(fila, c).data().toString(); }

    void irA(int fila, ColumnaDetalle c) const
    {
        grid()->setFocus();
        grid()->setCurrentIndex(celda(fila, c));
    }
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(grid()->indexWidget(grid()->currentIndex())); }

    // Types into the current cell (the first key opens its editor) and presses Enter.
    void escribe(const QString& valor) const
    {
        QTest::keyClick(grid(), valor.at(0).toLatin1());
        QLineEdit* e = editor();
        QVERIFY(e);
        QTest::keyClicks(e, valor.mid(1));
        QTest::keyClick(e, Qt::Key_Return);
    }
    void escribe(int fila, ColumnaDetalle c, const QString& valor) const
    {
        irA(fila, c);
        escribe(valor);
    }
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const { QTest::keyClick(grid(), k, m); }
    QPair<int, ColumnaDetalle> cursor() const
    {
        const QModelIndex i = grid()->currentIndex();
        return {i.row(), modelo().columna(i.column())};
    }
};

