#pragma once

#include "app/ventanas_abiertas.h"

#include <QHash>
#include <QString>

#include <functional>
#include <tuple>

class AreaModulos;
class Sesion;
class TMForm;

// A module window class: its name (the key of its windows) and how to make one.
struct ClaseVentana {
    QString nombre;
    std::function<TMForm*()> crea;

    // ClaseVentana::de<TfPrecios>(sesion) makes windows with new TfPrecios(sesion).
    template <class T, class... Args>
    static ClaseVentana de(Args&... args)
    {
        return {QString::fromLatin1(T::staticMetaObject.className()), [p = std::make_tuple(&args...)]() -> TMForm* {
                    return std::apply([](auto*... a) { return new T(*a...); }, p);
                }};
    }
};

// Shows a module window outside the main window, modally, and returns when
// it has closed; the window frees itself.
void MuestraModal(TMForm* ventana);

// Opens the modules by number into the main window, one window per class
// and title, each with its permission mask.
class Despachador {
public:
    Despachador(Sesion& sesion, AreaModulos& area);
    ~Despachador();
    Despachador(const Despachador&) = delete;
    Despachador& operator=(const Despachador&) = delete;

    // Each module window registers its number as it is built. A modal one
    // opens outside the main window and is freed when it closes.
    void RegistraModulo(int modulo, const ClaseVentana& clase, bool modal = false);
    bool Disponible(int modulo) const;

    // Does nothing for a module without a window.
    void AbreModulo(int Modulo, const QString& Clave);
    // Opens or shows again the window of Clase; true when it made a new one.
    bool AbreVentana(int Modulo, const QString& Clave, const ClaseVentana& Clase, bool Mostrar, const QString& Titulo,
                     TMForm** VarVentana = nullptr);
    void QuitaVentana(TMForm* ventana);
    // Frees the window registered under Clave.
    void LiberaVentana(const QString& Clave);
    // The close handler of every window opened by AbreVentana.
    void CierraVentana(TMForm* ventana);

    const VentanasAbiertas& ventanasAbiertas() const { return m_ventanas; }

private:
    struct EntradaModulo {
        ClaseVentana clase;
        bool modal = false;
    };

    quint32 acceso(int modulo) const;
    void niegaAcceso() const;
    void abreModal(int Modulo, const ClaseVentana& Clase);

    Sesion& m_sesion;
    AreaModulos& m_area;
    VentanasAbiertas m_ventanas;
    QHash<int, EntradaModulo> m_modulos;
};
