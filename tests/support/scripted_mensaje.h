#pragma once

#include "comun/mensaje.h"

#include <QList>
#include <QString>

// Records every message shown and answers from a script. Installed for its
// lifetime; when the script runs out, the answer is the default button.
class ScriptedMensaje : public MensajePresenter {
public:
    struct Mostrado {
        QString titulo;
        QString texto;
        unsigned opciones;
    };

    ScriptedMensaje() { m_anterior = instalaPresentadorMensajes(this); }
    ~ScriptedMensaje() override { instalaPresentadorMensajes(m_anterior); }

    // Answers to give, in order (mb::IdYes, mb::IdNo, ...).
    void responde(std::initializer_list<int> respuestas) { m_respuestas.append(respuestas); }

    int mostrar(const QString& texto, const QString& titulo, unsigned opciones) override
    {
        mostrados.append({titulo, texto, opciones});
        if (!m_respuestas.isEmpty())
            return m_respuestas.takeFirst();
        const unsigned b = mb::botones(opciones);
        if (b == mb::YesNo || b == mb::YesNoCancel)
            return (opciones & mb::DefButton2) ? mb::IdNo : mb::IdYes;
        return mb::IdOk;
    }

    QStringList textos() const
    {
        QStringList out;
        for (const auto& m : mostrados)
            out << m.texto;
        return out;
    }

    QList<Mostrado> mostrados;

private:
    QList<int> m_respuestas;
    MensajePresenter* m_anterior = nullptr;
};
