#pragma once

#include "comun/mensaje.h"

#include <QStringList>

// The messages the model's cashiers see, kept for the step's record; every
// question is answered yes, as a cashier who goes on would.
class MensajesModelo : public MensajePresenter {
public:
    MensajesModelo() { m_anterior = instalaPresentadorMensajes(this); }
    ~MensajesModelo() override { instalaPresentadorMensajes(m_anterior); }
    MensajesModelo(const MensajesModelo&) = delete;
    MensajesModelo& operator=(const MensajesModelo&) = delete;

    int mostrar(const QString& texto, const QString&, unsigned opciones) override
    {
        textos << texto.simplified();
        const unsigned botones = mb::botones(opciones);
        return botones == mb::YesNo || botones == mb::YesNoCancel ? mb::IdYes : mb::IdOk;
    }

    QStringList textos;

private:
    MensajePresenter* m_anterior = nullptr;
};
