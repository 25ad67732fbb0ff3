#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ArchivoXmlErp;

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

    // Where the ERP keeps its connections in the machine-wide file, and the
    // user bar (last user and connection) in the per-user file.
    static QStringList caminoConexiones();
    static QStringList caminoBarra();
    // The connection an element of the connection list describes.
    static ConexionErp conexionDeElemento(const ArchivoXmlErp& archivo, int elemento);

    // Reads the settings. Returns false when the files could not be loaded or
    // read (error() says why); what was read before the failure stays usable.
    bool carga();
    const QString& error() const { return m_error; }

    const QList<ConexionErp>& conexiones() const { return m_conexiones; }
    const ConexionErp* conexion(const QString& nombre) const;
    const QString& ultimoUsuario() const { return m_ultimoUsuario; }
    const QString& ultimaConexion() const { return m_ultimaConexion; }
    bool usaArchivo() const { return m_usaArchivo; }

    // Writes back the last user and connection where the ERP keeps them. The
    // per-user file is created when missing, and changed only in those two
    // values; one that cannot be read is left as it is (std::runtime_error).
    void guardaUltimaConexion(const QString& usuario, const QString& conexion);

private:
    void leeArchivos();
    void leeRegistro();

    QList<ConexionErp> m_conexiones;
    QString m_ultimoUsuario;
    QString m_ultimaConexion;
    bool m_usaArchivo = false;
    QString m_error;
};

// Adds a connection to the machine-wide file and makes it, with the user, the
// last one used in the per-user file (see EdicionConexionesErp: a different
// connection of the same name or an unreadable file is refused unless
// reemplazar). Returns the name the connection is listed under.
QString registraConexionErp(const QString& nombre, const QString& servidor, const QString& directorio, int protocolo,
                            const QString& usuario, bool reemplazar = false);

// The element name the ERP uses for a connection name (leading and trailing
// "_" around names that are not valid element names), and back.
QString nombreElementoConexion(const QString& nombre);
QString nombreConexionDeElemento(QString elemento);
