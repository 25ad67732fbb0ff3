#include "shell/edicion_conexiones_erp.h"

#include <QFile>

#include <stdexcept>

namespace {

// When the file cannot be opened, the error is rethrown unless reemplazar, in which case
// ArchivoXmlErp::nuevo starts it anew.
ArchivoXmlErp abre(const QString& ruta, bool reemplazar)
{
    try {
        return ArchivoXmlErp(ruta);
    } catch (const std::exception&) {
        if (!reemplazar)
            throw;
        return ArchivoXmlErp::nuevo(ruta);
    }
}

} // namespace

EdicionConexionesErp::EdicionConexionesErp(bool reemplazar)
    : m_reemplazar(reemplazar)
    , m_comun(abre(ConfiguracionErp::archivoComun(), reemplazar))
    , m_local(abre(ConfiguracionErp::archivoLocal(), reemplazar))
{
    ConfiguracionErp registro;
    if (!QFile::exists(ConfiguracionErp::archivoComun())) {
        registro.carga();
        for (const ConexionErp& c : registro.conexiones())
            agrega(c);
        // Copying the registry's connections set the flag; clearing it means guarda writes this
        // file only after a later change.
        m_cambioComun = false;
    }
    if (m_local.elemento(ConfiguracionErp::caminoBarra()) < 0)
        recuerda(registro.ultimoUsuario(), registro.ultimaConexion());
}

int EdicionConexionesErp::elementoConexion(const QString& nombre) const
{
    const int lista = m_comun.elemento(ConfiguracionErp::caminoConexiones());
    for (const int e : lista < 0 ? QList<int>() : m_comun.hijos(lista)) {
        if (nombreConexionDeElemento(m_comun.nombre(e)) == nombre)
            return e;
    }
    return -1;
}

QString EdicionConexionesErp::agrega(const ConexionErp& conexion)
{
    // Converting to element form and back makes the lookup and the returned name use the form the
    // ERP lists.
    const QString elemento = nombreElementoConexion(conexion.nombre);
    const QString listado = nombreConexionDeElemento(elemento);
    const int existente = elementoConexion(listado);
    if (existente >= 0) {
        const ConexionErp anterior = ConfiguracionErp::conexionDeElemento(m_comun, existente);
        // Same name and same database prefix counts as already registered: nothing changes and the
        // listed name is returned.
        if (anterior.DB() == conexion.DB())
            return listado;
        if (!m_reemplazar)
            throw std::runtime_error(QStringLiteral("Ya existe la conexión %1 y lleva a %2, no a %3")
                                         .arg(listado, anterior.DB(), conexion.DB())
                                         .toStdString());
        m_comun.quita(existente);
    }
    const QStringList camino = ConfiguracionErp::caminoConexiones() << elemento;
    // Each field path is a copy of camino plus the field name, so all three values land under the
    // same connection element.
    m_comun.fijaTexto(QStringList(camino) << QStringLiteral("Nombre_del_servidor"), conexion.servidor);
    m_comun.fijaTexto(QStringList(camino) << QStringLiteral("Directorio_de_datos"), conexion.directorio);
    m_comun.fijaTexto(QStringList(camino) << QStringLiteral("Protocolo"), QString::number(conexion.protocolo));
    m_cambioComun = true;
    return listado;
}

bool EdicionConexionesErp::quita(const QString& nombre)
{
    const int e = elementoConexion(nombre);
    if (e < 0)
        return false;
    m_comun.quita(e);
    m_cambioComun = true;
    return true;
}

void EdicionConexionesErp::recuerda(const QString& usuario, const QString& conexion)
{
    m_local.fijaTexto(ConfiguracionErp::caminoBarra() << QStringLiteral("Usuario"), usuario);
    m_local.fijaTexto(ConfiguracionErp::caminoBarra() << QStringLiteral("Conexi_n"), conexion);
    m_cambioLocal = true;
}

void EdicionConexionesErp::guarda() const
{
    if (m_cambioComun)
        m_comun.guarda();
    if (m_cambioLocal)
        m_local.guarda();
}
