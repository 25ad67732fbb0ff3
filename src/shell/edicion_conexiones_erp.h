#pragma once

#include "shell/archivo_xml_erp.h"
#include "shell/conexiones_erp.h"

// The ERP's connection files opened for a change made without the ERP (the
// demo tool, quilvas-admin conexion). Nothing is written before guarda().
class EdicionConexionesErp {
public:
    // Reads both files. A missing one is started in the ERP's layout: the
    // machine-wide one with the connections of the registry stand-in it is
    // about to hide, the per-user one with a user bar holding the registry's
    // last user and connection. A file that cannot be read is refused
    // (std::runtime_error) unless reemplazar, which starts it anew.
    explicit EdicionConexionesErp(bool reemplazar);

    // Adds the connection and returns the name it is listed under. One of
    // that name that leads elsewhere is refused unless reemplazar.
    QString agrega(const ConexionErp& conexion);
    // Removes the connection listed under that name; false when there is none.
    bool quita(const QString& nombre);
    // The last user and connection of the per-user file.
    void recuerda(const QString& usuario, const QString& conexion);

    // Writes the files that changed.
    void guarda() const;

private:
    int elementoConexion(const QString& nombre) const;

    bool m_reemplazar;
    ArchivoXmlErp m_comun;
    ArchivoXmlErp m_local;
    bool m_cambioComun = false;
    bool m_cambioLocal = false;
};
