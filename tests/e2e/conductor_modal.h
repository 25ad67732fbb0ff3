#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Drives modal windows from a test: whenever a window of a class with an
// action becomes the active modal window, the action runs once on it.
class ConductorModal : public QObject {
public:
    ConductorModal()
    {
        m_reloj.setInterval(20);
        connect(&m_reloj, &QTimer::timeout, this, &ConductorModal::revisa);
        m_reloj.start();
    }

    template <class T>
    void alAbrirse(std::function<void(T*)> accion)
    {
        m_acciones.append([accion](QWidget* ventana) {
            auto* t = qobject_cast<T*>(ventana);
            if (t)
                accion(t);
            return t != nullptr;
        });
    }

    int atendidas() const { return m_atendidas; }

private:
    void revisa()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || m_vistas.contains(modal))
            return;
        m_vistas << modal;
        for (const auto& accion : std::as_const(m_acciones)) {
            if (accion(modal)) {
                ++m_atendidas;
                return;
            }
        }
    }

    QTimer m_reloj;
    QList<std::function<bool(QWidget*)>> m_acciones;
    QList<QPointer<QWidget>> m_vistas;
    int m_atendidas = 0;
};
