#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

// Drives modal windows from a test: whenever a window of a class with an
// action becomes the active modal window, the action runs once on it.
//
// A modal window runs its own event loop, inside which the test's waits
// (QTRY_...) never get to time out: a window left open would hang the test
// until the runner kills it. So a window is closed when its action leaves it
// open (a login that failed), and a window without an action that stays up
// longer than kEsperaModal fails the test and is closed.
class ConductorModal : public QObject {
public:
    static constexpr int kEsperaModal = 120000;
    static constexpr const char* kConducida = "conductorModal";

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
            if (!t)
                return false;
            // Driven: another conductor of the test leaves it alone.
            t->setProperty(kConducida, true);
            accion(t);
            return true;
        });
    }

    int atendidas() const { return m_atendidas; }

private:
    static void cierra(QWidget* ventana)
    {
        if (auto* dialogo = qobject_cast<QDialog*>(ventana))
            dialogo->reject();
        else
            ventana->close();
    }

    void revisa()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (m_vistas.contains(modal)) {
            vigila(modal);
            return;
        }
        m_vistas << modal;
        QPointer<QWidget> ventana(modal);
        for (const auto& accion : std::as_const(m_acciones)) {
            if (accion(modal)) {
                ++m_atendidas;
                if (ventana && ventana->isVisible())
                    cierra(ventana);
                return;
            }
        }
        m_sinAccion = modal;
        m_desde.start();
    }

    void vigila(QWidget* modal)
    {
        if (modal != m_sinAccion || m_desde.elapsed() < kEsperaModal || modal->property(kConducida).toBool())
            return;
        m_sinAccion = nullptr;
        const QString clase = QString::fromLatin1(modal->metaObject()->className());
        cierra(modal);
        QTest::qFail(qPrintable(QStringLiteral("A modal window nobody drives stayed open: ") + clase), __FILE__,
                     __LINE__);
    }

    QTimer m_reloj;
    QList<std::function<bool(QWidget*)>> m_acciones;
    QList<QPointer<QWidget>> m_vistas;
    QPointer<QWidget> m_sinAccion;
    QElapsedTimer m_desde;
    int m_atendidas = 0;
};
