#pragma once

#include "comun/mensaje.h"

#include <QPointer>
#include <QWidget>

// Shows Mensaje with a QMessageBox over the window that asked for it (the
// modal window on top, else the active one; the application window when
// there is none), so that the window manager stacks it there and gives the
// focus back to that window: the buttons and icon of the mb:: options, No or
// Cancel preselected with mb::DefButton2.
class PresentadorMensajesDialogo : public MensajePresenter {
public:
    explicit PresentadorMensajesDialogo(QWidget* ventana = nullptr) : m_ventana(ventana) {}

    void setVentana(QWidget* ventana) { m_ventana = ventana; }
    int mostrar(const QString& texto, const QString& titulo, unsigned opciones) override;

private:
    QPointer<QWidget> m_ventana;
};
