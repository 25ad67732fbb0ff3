/*
 * Sends every message box through one installable presenter. Mensaje first clears any stacked
 * override cursors, then passes the text on. With no presenter installed, it logs the text and
 * returns the button that would have been the default. instalaPresentadorMensajes returns the
 * previous presenter so a caller can put it back.
 */
#include "comun/mensaje.h"

#include <QDebug>
#include <QGuiApplication>

namespace {

MensajePresenter* g_presentador = nullptr;

int respuestaPorOmision(unsigned opciones)
{
    switch (mb::botones(opciones)) {
    case mb::YesNo:
    case mb::YesNoCancel:
        // DefButton2 chooses the second button: No for YesNo and YesNoCancel, Cancel for OkCancel;
        // any other case answers with the first button.
        return (opciones & mb::DefButton2) ? mb::IdNo : mb::IdYes;
    case mb::OkCancel:
        return (opciones & mb::DefButton2) ? mb::IdCancel : mb::IdOk;
    default:
        return mb::IdOk;
    }
}

} // namespace

int Mensaje(const QString& texto, const QString& titulo, unsigned opciones)
{
    // The cursor calls need a QGuiApplication, so a process without one skips this step.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Override cursors stack and each restore pops only one, hence the loop.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    if (!g_presentador) {
        qWarning().noquote() << titulo << ":" << texto;
        return respuestaPorOmision(opciones);
    }
    return g_presentador->mostrar(texto, titulo, opciones);
}

MensajePresenter* instalaPresentadorMensajes(MensajePresenter* presentador)
{
    MensajePresenter* anterior = g_presentador;
    g_presentador = presentador;
    return anterior;
}
