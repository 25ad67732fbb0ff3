#pragma once

#include <QString>

#include <functional>

class Sesion;

// Loads the user's module permissions into sesion.AccesoModulos: SYSDBA gets
// every right; anyone else the rows of zrt_permisos (modules 0..130 only).
// Entry 0 is always 1.
void CargaPermisos(Sesion& sesion);

// True when every bit of Mascara is set for Modulo; otherwise offers to let
// another user authorise this one action.
bool TienePermiso(Sesion& sesion, int Modulo, quint32 Mascara, const QString& Descripcion);

// Asks another user to log in and checks that user's rights on Modulo: true
// when they hold any bit of Mascara (SYSDBA always). Nothing is stored.
bool AutorizaOtroUsuario(Sesion& sesion, int Modulo, quint32 Mascara, bool SoloSYSDBA);

// The dialog that asks for the other user's name and password. conecta tries
// the credentials (showing its own errors) and says whether they were good;
// the dialog stays open until they are or the user gives up.
class SolicitudAcceso {
public:
    using Conecta = std::function<bool(const QString& usuario, const QString& clave)>;
    virtual ~SolicitudAcceso() = default;
    // Returns false when the user cancelled.
    virtual bool solicita(bool soloSysdba, const Conecta& conecta) = 0;
};

// Installs the dialog (not owned); returns the previous one.
SolicitudAcceso* instalaSolicitudAcceso(SolicitudAcceso* solicitud);
