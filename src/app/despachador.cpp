/*
 * Maps module numbers to window classes and opens those windows with the session's rights.
 * RegistraModulo fills the table. AbreModulo looks a module up and either shows it modally or
 * hands it to AbreVentana, which reuses the open window of the same class and title found in
 * m_ventanas, or else makes, hosts and registers a new one. Every window AbreVentana makes gets
 * CierraVentana as its close handler, which takes it out of m_ventanas so that the next open
 * builds a fresh window. Rights come from the masks in m_sesion.AccesoModulos, where a mask of 0
 * means no access.
 */
#include "app/despachador.h"

#include "app/area_modulos.h"
#include "shell/tmform.h"
#include "comun/mensaje.h"
#include "shell/sesion.h"

#include <QEventLoop>
#include <QPointer>

#include <exception>
#include <memory>

namespace {

// Module numbers, the same ones TfMain registers for the article list, sales orders and quotes.
constexpr int kArticulos = 9;
constexpr int kOrdenes = 30;
constexpr int kCotizaciones = 31;

} // namespace

Despachador::Despachador(Sesion& sesion, AreaModulos& area)
    : m_sesion(sesion)
    , m_area(area)
{
}

Despachador::~Despachador() = default;

void Despachador::RegistraModulo(int modulo, const ClaseVentana& clase, bool modal)
{
    // A second registration of the same number replaces the first.
    m_modulos.insert(modulo, {clase, modal});
}

bool Despachador::Disponible(int modulo) const
{
    return m_modulos.contains(modulo);
}

quint32 Despachador::acceso(int modulo) const
{
    // A number outside 0..kModulos-1 reads as no rights instead of indexing past the array.
    return (modulo >= 0 && modulo < kModulos) ? m_sesion.AccesoModulos[size_t(modulo)] : 0;
}

void Despachador::niegaAcceso() const
{
    Mensaje(QStringLiteral("No tiene permisos para acceder a esta ventana"), kAvisoSistema,
            mb::Ok | mb::IconInformation);
}

void Despachador::AbreModulo(int Modulo, const QString& Clave)
{
    const auto entrada = m_modulos.constFind(Modulo);
    if (entrada == m_modulos.constEnd())
        return;
    if (entrada->modal) {
        abreModal(Modulo, entrada->clase);
        return;
    }
    if (Modulo == kArticulos) {
        // The article list serves both lists: it takes the rights of either.
        const quint32 cotizaciones = acceso(kCotizaciones);
        // Quotes win when both are set: quotes 0 and orders 5 give the article list 5, while
        // quotes 3 gives 3 whatever orders holds.
        m_sesion.AccesoModulos[kArticulos] = cotizaciones != 0 ? cotizaciones : acceso(kOrdenes);
    }
    AbreVentana(Modulo, Clave, entrada->clase, true, QString());
}

void Despachador::abreModal(int Modulo, const ClaseVentana& Clase)
{
    if (acceso(Modulo) == 0) {
        niegaAcceso();
        return;
    }
    // QPointer, so the pointer becomes null once the window is destroyed.
    QPointer<TMForm> ventana;
    try {
        ventana = Clase.crea();
    } catch (const std::exception& e) {
        Mensaje(QStringLiteral("Ocurrio un error al crear la ventana\n") + QString::fromUtf8(e.what()), kError,
                mb::Ok | mb::IconError);
        return;
    }
    ventana->Tag = Modulo;
    ventana->Acceso = acceso(Modulo);
    // Blocks until the window is destroyed; modal windows get no entry in m_ventanas.
    MuestraModal(ventana);
}

void MuestraModal(TMForm* ventana)
{
    // Closing must destroy the window, since its destroyed signal is what ends the local loop
    // below; the connection is made before show so the signal cannot be missed.
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    ventana->setWindowFlag(Qt::Dialog);
    ventana->setWindowModality(Qt::ApplicationModal);
    QEventLoop espera;
    QObject::connect(ventana, &QObject::destroyed, &espera, &QEventLoop::quit);
    ventana->show();
    espera.exec();
}

bool Despachador::AbreVentana(int Modulo, const QString& Clave, const ClaseVentana& Clase, bool Mostrar,
                              const QString& Titulo, TMForm** VarVentana)
{
    // The registry key: TfPrecios with no title gives "TfPrecios", and the same class with two
    // different titles gives two separate windows.
    const QString clave = Clase.nombre + Titulo;
    // A window already open is reused without a new access check; Clave reaches it through DoIt,
    // and false tells the caller nothing new was made.
    if (auto* abierta = qobject_cast<TMForm*>(m_ventanas.busca(clave))) {
        if (VarVentana)
            *VarVentana = abierta;
        if (!Clave.isEmpty())
            abierta->DoIt(Clave);
        if (Mostrar)
            m_area.Muestra(abierta);
        return false;
    }
    if (acceso(Modulo) == 0) {
        niegaAcceso();
        return false;
    }
    std::unique_ptr<TMForm> nueva;
    try {
        nueva.reset(Clase.crea());
        TMForm* v = nueva.get();
        // Registered before DoIt and the rest of the setup, so the catch below must remove it
        // again.
        m_ventanas.agrega(clave, v);
        if (!Titulo.isEmpty())
            v->setWindowTitle(Titulo);
        v->CustomTitle = Titulo;
        // Tag still holds what the constructor set: -1 keeps the window out of the area as a
        // top-level window, and any other value means it is hosted. The module number overwrites
        // Tag only afterwards.
        const bool hospedada = v->Tag != -1;
        if (hospedada) {
            m_area.Hospeda(v);
            if (Mostrar)
                m_area.AgregaForma(v);
        } else {
            // A window of its own, freed with the main window at the latest.
            v->setParent(&m_area, v->windowFlags() | Qt::Window);
        }
        if (!Clave.isEmpty())
            v->DoIt(Clave);
        v->Acceso = acceso(Modulo);
        v->OnClose = [this](TMForm* cerrada) { CierraVentana(cerrada); };
        // Even with Mostrar false the window is shown and maximised here, and is hidden only at
        // the end.
        if (!v->isVisible())
            v->show();
        if (hospedada) {
            m_area.Maximiza(v);
            v->raise();
        }
        v->Tag = Modulo;
        if (!Mostrar)
            v->hide();
    } catch (const std::exception& e) {
        m_ventanas.quita(clave);
        // If the failed window had become the area's current form, the area is told to move on
        // before the window is freed.
        if (nueva && m_area.CurrentForm() == nueva.get())
            m_area.ProgramaSiguiente(nueva.get());
        nueva.reset();
        Mensaje(QStringLiteral("Ocurrio un error al crear la ventana\n") + QString::fromUtf8(e.what()), kError,
                mb::Ok | mb::IconError);
        return false;
    }
    if (VarVentana)
        *VarVentana = nueva.get();
    nueva.release(); // owned by pParent, or by the area when never embedded
    return true;
}

void Despachador::QuitaVentana(TMForm* ventana)
{
    m_ventanas.quita(ventana);
}

void Despachador::LiberaVentana(const QString& Clave)
{
    // Nothing happens for an unknown key; deleteLater defers the free until control returns to the
    // event loop.
    QObject* ventana = m_ventanas.quita(Clave);
    if (!ventana)
        return;
    if (ventana == m_area.CurrentForm())
        m_area.ProgramaSiguiente(m_area.CurrentForm());
    ventana->deleteLater();
}

// The window frees itself on close, leaves the registry so that the next open builds a new one,
// and the area picks the next form.
void Despachador::CierraVentana(TMForm* ventana)
{
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    QuitaVentana(ventana);
    m_area.ProgramaSiguiente(ventana);
}
