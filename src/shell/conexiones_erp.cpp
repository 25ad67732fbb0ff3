/*
 * Reads and records the ERP's connection list and the last login. It reads from the XML settings
 * files when the common one exists, and from the registry otherwise. carga picks the source, fills
 * m_conexiones sorted by name and keeps any file error as text instead of throwing. Free functions
 * build database paths from a connection's prefix and map connection names to XML element names
 * and back. registraConexionErp hands the adding of a connection over to EdicionConexionesErp.
 */
#include "shell/conexiones_erp.h"

#include "comun/usuario_windows.h"
#include "shell/archivo_xml_erp.h"
#include "shell/edicion_conexiones_erp.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

QString carpeta(const char* variable, const char* windows, QStandardPaths::StandardLocation otro)
{
    // A non-empty environment variable overrides the platform folder; on Windows the folder comes
    // from another environment variable, with backslashes turned into slashes.
    const QString propia = qEnvironmentVariable(variable);
    if (!propia.isEmpty())
        return propia;
#ifdef Q_OS_WIN
    Q_UNUSED(otro);
    return QDir::fromNativeSeparators(qEnvironmentVariable(windows));
#else
    Q_UNUSED(windows);
    return QStandardPaths::writableLocation(otro);
#endif
}

QString separador(const QString& db)
{
    // A prefix containing any backslash is treated as a Windows path; e.g. "srv:C:\Datos\" gives a
    // backslash.
    return db.contains(QLatin1Char('\\')) ? QStringLiteral("\\") : QStringLiteral("/");
}

// The registry stand-in: the real registry on Windows, ini files elsewhere.
std::unique_ptr<QSettings> claveMaquina()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsip\\Conexiones"),
                                       QSettings::Registry32Format);
#else
    auto s = std::make_unique<QSettings>(ConfiguracionErp::carpetaComun() + QStringLiteral("/Microsip/registro.ini"),
                                         QSettings::IniFormat);
    s->beginGroup(QStringLiteral("Conexiones"));
    return s;
#endif
}

std::unique_ptr<QSettings> claveUsuario()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsip\\Barra Microsip"),
                                       QSettings::Registry32Format);
#else
    auto s = std::make_unique<QSettings>(ConfiguracionErp::carpetaLocal() + QStringLiteral("/Microsip/registro.ini"),
                                         QSettings::IniFormat);
    s->beginGroup(QStringLiteral("Barra Microsip"));
    return s;
#endif
}

} // namespace

QString ConexionErp::DB() const
{
    // Protocol 1 gives \\server\dir; otherwise the result is server:dir, or dir alone when no
    // server is set. E.g. servidor "srv" with directorio "C:\Datos\" gives "srv:C:\Datos\".
    if (protocolo == 1)
        return QStringLiteral("\\\\") + servidor + QStringLiteral("\\") + directorio;
    if (!servidor.isEmpty())
        return servidor + QLatin1Char(':') + directorio;
    return directorio;
}

QString rutaConfig(const QString& db)
{
    // The prefix is used as it is, so it has to end with a separator; e.g. "srv:C:\Datos\" gives
    // "srv:C:\Datos\System\Config.fdb".
    return db + QStringLiteral("System") + separador(db) + QStringLiteral("Config.fdb");
}

QString rutaMetadatos(const QString& db)
{
    return db + QStringLiteral("System") + separador(db) + QStringLiteral("Metadatos.fdb");
}

QString rutaEmpresa(const QString& db, const QString& empresa)
{
    // E.g. prefix "srv:C:\Datos\" and company "EMPRESA" give "srv:C:\Datos\EMPRESA.fdb".
    return db + empresa + QStringLiteral(".fdb");
}

QString ConfiguracionErp::carpetaComun()
{
    return carpeta("QUILVAS_COMMON_APPDATA", "ProgramData", QStandardPaths::GenericDataLocation);
}

QString ConfiguracionErp::carpetaLocal()
{
    return carpeta("QUILVAS_LOCAL_APPDATA", "LOCALAPPDATA", QStandardPaths::GenericConfigLocation);
}

QString ConfiguracionErp::archivoComun()
{
    return carpetaComun() + QStringLiteral("/Microsip/ProgramData.xml");
}

QString ConfiguracionErp::archivoLocal()
{
    return carpetaLocal() + QStringLiteral("/Microsip/ProgramData.xml");
}

QStringList ConfiguracionErp::caminoConexiones()
{
    return {QStringLiteral("LocalMachine"), QStringLiteral("Software"), QStringLiteral("Microsip"),
            QStringLiteral("Conexiones")};
}

// The per-user node of the ERP: the Windows user name made safe.
QStringList ConfiguracionErp::caminoBarra()
{
    return {QStringLiteral("CurrentUser"), UsuarioWindows(), QStringLiteral("Software"), QStringLiteral("Microsip"),
            QStringLiteral("Barra_Microsip")};
}

ConexionErp ConfiguracionErp::conexionDeElemento(const ArchivoXmlErp& archivo, int elemento)
{
    ConexionErp c;
    c.nombre = nombreConexionDeElemento(archivo.nombre(elemento));
    c.servidor = archivo.textoHijo(elemento, QStringLiteral("Nombre_del_servidor"));
    c.directorio = archivo.textoHijo(elemento, QStringLiteral("Directorio_de_datos"));
    // Only the text "1" gives protocol 1; any other or missing value gives 0.
    c.protocolo = archivo.textoHijo(elemento, QStringLiteral("Protocolo")) == QLatin1String("1") ? 1 : 0;
    return c;
}

bool ConfiguracionErp::carga()
{
    m_conexiones.clear();
    m_ultimoUsuario.clear();
    m_ultimaConexion.clear();
    m_error.clear();
    // The presence of the common file alone decides the source, and reading from the files then
    // requires the local file as well.
    m_usaArchivo = QFile::exists(archivoComun());
    if (m_usaArchivo) {
        try {
            leeArchivos();
        } catch (const std::exception& e) {
            // File errors are kept in m_error; connections read before the error stay in the list.
            m_error = QString::fromStdString(e.what());
        }
    } else {
        leeRegistro();
    }
    // Both sources are sorted the same way; QString's < compares code units, so case matters.
    std::sort(m_conexiones.begin(), m_conexiones.end(),
              [](const ConexionErp& a, const ConexionErp& b) { return a.nombre < b.nombre; });
    return m_error.isEmpty();
}

void ConfiguracionErp::leeArchivos()
{
    const ArchivoXmlErp comun(archivoComun());
    const int lista = comun.elemento(caminoConexiones());
    // Without the Conexiones node the list is empty; children lacking Directorio_de_datos are
    // skipped.
    for (const int e : lista < 0 ? QList<int>() : comun.hijos(lista)) {
        if (comun.hijo(e, QStringLiteral("Directorio_de_datos")) < 0)
            continue;
        m_conexiones.append(conexionDeElemento(comun, e));
    }
    const ArchivoXmlErp local(archivoLocal());
    if (!local.existe())
        throw std::runtime_error(QStringLiteral("No existe el archivo %1").arg(archivoLocal()).toStdString());
    const int barra = local.elemento(caminoBarra());
    if (barra < 0)
        throw std::runtime_error(
            QStringLiteral("El archivo %1 no tiene la barra de Microsip del usuario %2").arg(archivoLocal(), UsuarioWindows())
                .toStdString());
    m_ultimoUsuario = local.textoHijo(barra, QStringLiteral("Usuario"));
    // Conexi_n is the element form of the registry value "Conexión": nombreElementoConexion
    // replaces the ó with '_'.
    m_ultimaConexion = local.textoHijo(barra, QStringLiteral("Conexi_n"));
}

void ConfiguracionErp::leeRegistro()
{
    auto usuario = claveUsuario();
    m_ultimoUsuario = usuario->value(QStringLiteral("Usuario")).toString();
    m_ultimaConexion = usuario->value(QStringLiteral("Conexión")).toString();
    auto maquina = claveMaquina();
    // Each subkey of the machine key is one connection named after the subkey; its values use
    // spaces where the element names use '_'.
    for (const QString& nombre : maquina->childGroups()) {
        maquina->beginGroup(nombre);
        ConexionErp c;
        c.nombre = nombre;
        c.protocolo = maquina->value(QStringLiteral("Protocolo")).toInt() == 1 ? 1 : 0;
        c.servidor = maquina->value(QStringLiteral("Nombre del servidor")).toString();
        c.directorio = maquina->value(QStringLiteral("Directorio de datos")).toString();
        maquina->endGroup();
        m_conexiones.append(c);
    }
}

const ConexionErp* ConfiguracionErp::conexion(const QString& nombre) const
{
    // The pointer refers into m_conexiones and stays valid until the next carga clears the list.
    for (const ConexionErp& c : m_conexiones) {
        if (c.nombre == nombre)
            return &c;
    }
    return nullptr;
}

void ConfiguracionErp::guardaUltimaConexion(const QString& usuario, const QString& conexion)
{
    if (!m_usaArchivo) {
        auto clave = claveUsuario();
#ifndef Q_OS_WIN
        // The registry key is not created when missing.
        if (!QFile::exists(clave->fileName()))
            return;
#endif
        clave->setValue(QStringLiteral("Usuario"), usuario);
        clave->setValue(QStringLiteral("Conexión"), conexion);
        return;
    }
    // The local file is read again before the change, so the rest of its content is kept as it is
    // on disk, and fijaTexto creates any missing nodes of the user's bar.
    ArchivoXmlErp local(archivoLocal());
    local.fijaTexto(caminoBarra() << QStringLiteral("Usuario"), usuario);
    local.fijaTexto(caminoBarra() << QStringLiteral("Conexi_n"), conexion);
    local.guarda();
}

QString nombreElementoConexion(const QString& nombre)
{
    // Every character other than an ASCII letter, digit, '_', '.' or '-' becomes '_'. A name that
    // is then empty, or starts with anything but a letter or '_', is wrapped in '_' on both sides
    // so that it is a valid element name. E.g. "3 Sucursal" gives "_3_Sucursal_".
    static const QRegularExpression noValido(QStringLiteral("[^A-Za-z0-9_.-]"));
    QString e = nombre;
    e.replace(noValido, QStringLiteral("_"));
    if (e.isEmpty() || !(e[0].isLetter() || e[0] == QLatin1Char('_')))
        e = QLatin1Char('_') + e + QLatin1Char('_');
    return e;
}

QString nombreConexionDeElemento(QString elemento)
{
    // Strips one leading and one trailing '_', undoing the wrap; the '_' that replaced other
    // characters stay, so "_3_Sucursal_" comes back as "3_Sucursal".
    if (elemento.startsWith(QLatin1Char('_')))
        elemento.remove(0, 1);
    if (elemento.endsWith(QLatin1Char('_')))
        elemento.chop(1);
    return elemento;
}

QString registraConexionErp(const QString& nombre, const QString& servidor, const QString& directorio, int protocolo,
                            const QString& usuario, bool reemplazar)
{
    EdicionConexionesErp edicion(reemplazar);
    // agrega returns the name under which the connection is listed, and that name is what gets
    // remembered as the user's last connection.
    const QString listado = edicion.agrega({nombre, servidor, directorio, protocolo});
    edicion.recuerda(usuario, listado);
    edicion.guarda();
    return listado;
}
