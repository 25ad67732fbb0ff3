#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

// One ERP connection defined on the workstation.
struct ConexionErp {
    QString nombre;
    QString servidor;
    QString directorio;
    int protocolo = 0;

    // The prefix every database path is built from.
    QString DB() const;
};

// Paths of the three ERP databases under a connection prefix; the separator
// is "\" when the prefix holds one anywhere, else "/".
QString rutaConfig(const QString& db);
QString rutaMetadatos(const QString& db);
QString rutaEmpresa(const QString& db, const QString& empresa);

// The ERP's settings on this workstation: the machine-wide file
// "ProgramData.xml" (connections) and the per-user one (last user and
// connection), or, without the machine-wide file, the registry stand-in.
class ConfiguracionErp {
public:
    // Folders standing in for the common and the per-user application-data
    // folders; QUILVAS_COMMON_APPDATA / QUILVAS_LOCAL_APPDATA override them.
    static QString carpetaComun();
    static QString carpetaLocal();
    static QString archivoComun(); // carpetaComun() + "/Microsip/ProgramData.xml"
    static QString archivoLocal(); // carpetaLocal() + "/Microsip/ProgramData.xml"

    // Reads the settings. Returns false when the files could not be loaded or
    // read; what was read before the failure stays usable.
    bool carga();

    const QList<ConexionErp>& conexiones() const { return m_conexiones; }
    const ConexionErp* conexion(const QString& nombre) const;
    const QString& ultimoUsuario() const { return m_ultimoUsuario; }
    const QString& ultimaConexion() const { return m_ultimaConexion; }
    bool usaArchivo() const { return m_usaArchivo; }

    // Writes back the last user and connection where the ERP keeps them.
    void guardaUltimaConexion(const QString& usuario, const QString& conexion);

private:
    void leeArchivos();
    void leeRegistro();

    QList<ConexionErp> m_conexiones;
    QString m_ultimoUsuario;
    QString m_ultimaConexion;
    bool m_usaArchivo = false;
    QDomDocument m_xml;
    QDomElement m_barra;
};

// Adds (or replaces) a connection in the machine-wide file and makes it, with
// the user, the last one used in the per-user file. Used by the demo tool.
void registraConexionErp(const QString& nombre, const QString& servidor, const QString& directorio, int protocolo,
                         const QString& usuario);

// The element name the ERP uses for a connection name (leading and trailing
// "_" around names that are not valid element names).
QString nombreElementoConexion(const QString& nombre);
