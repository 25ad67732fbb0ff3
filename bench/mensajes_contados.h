#pragma once

#include "comun/mensaje.h"

#include <QString>

// Messages are answered with the default button and counted: a benchmark
// has no one to read them.
class MensajesContados : public MensajePresenter {
public:
    int mostrar(const QString& texto, const QString&, unsigned opciones) override
    {
        ++cuenta;
        ultimo = texto;
        return mb::botones(opciones) == mb::YesNo ? mb::IdYes : mb::IdOk;
    }
    int cuenta = 0;
    QString ultimo;
};
