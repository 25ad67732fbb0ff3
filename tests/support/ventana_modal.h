#pragma once

// Runs a test's action on the modal window of type T once its event loop is
// running (another modal window, a progress window say, may come first).
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <type_traits>

// How a window the action left open is closed, so that a failure does not
// wait forever: dialogs are rejected, other windows closed. A window that
// asks before closing gets an overload of its own.
template <class T>
void cierraVentanaModal(T* ventana)
{
    if constexpr (std::is_base_of_v<QDialog, T>)
        ventana->reject();
    else
        ventana->close();
}

template <class T>
void enLaVentanaModal(std::function<void(T*)> accion, int vueltas = 100)
{
    QTimer::singleShot(0, [accion, vueltas] {
        auto* ventana = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!ventana && vueltas > 0) {
            enLaVentanaModal<T>(accion, vueltas - 1);
            return;
        }
        QVERIFY(ventana);
        accion(ventana);
        if (ventana->isVisible())
            cierraVentanaModal(ventana);
    });
}
