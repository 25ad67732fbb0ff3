#include "shell/conexiones_erp.h"

#include "comun/usuario_windows.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <stdexcept>

namespace {

QString carpeta(const char* variable, const char* windows, QStandardPaths::StandardLocation otro)
{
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
    return db.contains(QLatin1Char('\\')) ? QStringLiteral("\\") : QStringLiteral("/");
}

// Child element by path, or a null element.
QDomElement hijo(const QDomNode& padre, const QStringList& camino)
{
    QDomElement e = padre.toElement();
    for (const QString& nombre : camino) {
        e = e.firstChildElement(nombre);
        if (e.isNull())
            break;
    }
    return e;
}

QDomElement hijoCreado(QDomDocument& doc, QDomNode padre, const QStringList& camino)
{
    for (const QString& nombre : camino) {
        QDomElement e = padre.firstChildElement(nombre);
        if (e.isNull())
            e = padre.appendChild(doc.createElement(nombre)).toElement();
        padre = e;
    }
    return padre.toElement();
}

void fijaTexto(QDomDocument& doc, QDomElement padre, const QString& nombre, const QString& texto)
{
    QDomElement e = hijoCreado(doc, padre, {nombre});
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    e.appendChild(doc.createTextNode(texto));
}

QString nombreDesdeElemento(QString nombre)
{
    if (nombre.startsWith(QLatin1Char('_')))
        nombre.remove(0, 1);
    if (nombre.endsWith(QLatin1Char('_')))
        nombre.chop(1);
    return nombre;
}

// The per-user node of the ERP: the Windows user name made safe.
QStringList caminoBarra()
{
    return {QStringLiteral("CurrentUser"), UsuarioWindows(), QStringLiteral("Software"), QStringLiteral("Microsip"),
            QStringLiteral("Barra_Microsip")};
}

const QStringList kCaminoConexiones{QStringLiteral("LocalMachine"), QStringLiteral("Software"),
                                    QStringLiteral("Microsip"), QStringLiteral("Conexiones")};

bool cargaXml(const QString& archivo, QDomDocument& doc)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return bool(doc.setContent(&f));
}

void guardaXml(const QString& archivo, const QDomDocument& doc)
{
    QDir().mkpath(QFileInfo(archivo).path());
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("No se pudo escribir %1").arg(archivo).toStdString());
    f.write(doc.toByteArray(2));
    if (!f.commit())
        throw std::runtime_error(QStringLiteral("No se pudo escribir %1").arg(archivo).toStdString());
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
    if (protocolo == 1)
        return QStringLiteral("\\\\") + servidor + QStringLiteral("\\") + directorio;
    if (!servidor.isEmpty())
        return servidor + QLatin1Char(':') + directorio;
    return directorio;
}

QString rutaConfig(const QString& db)
{
    return db + QStringLiteral("System") + separador(db) + QStringLiteral("Config.fdb");
}

QString rutaMetadatos(const QString& db)
{
    return db + QStringLiteral("System") + separador(db) + QStringLiteral("Metadatos.fdb");
}

QString rutaEmpresa(const QString& db, const QString& empresa)
{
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

bool ConfiguracionErp::carga()
{
    m_conexiones.clear();
    m_ultimoUsuario.clear();
    m_ultimaConexion.clear();
    m_barra = QDomElement();
    m_usaArchivo = QFile::exists(archivoComun());
    bool ok = true;
    if (m_usaArchivo) {
        try {
            leeArchivos();
        } catch (const std::exception&) {
            ok = false;
        }
    } else {
        leeRegistro();
    }
    std::sort(m_conexiones.begin(), m_conexiones.end(),
              [](const ConexionErp& a, const ConexionErp& b) { return a.nombre < b.nombre; });
    return ok;
}

void ConfiguracionErp::leeArchivos()
{
    if (!cargaXml(archivoComun(), m_xml))
        throw std::runtime_error("ProgramData");
    const QDomElement raiz = m_xml.documentElement();
    if (raiz.tagName() != QLatin1String("ProgramData"))
        throw std::runtime_error("ProgramData");
    const QDomElement lista = hijo(raiz, kCaminoConexiones);
    for (QDomElement e = lista.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QDomElement dir = e.firstChildElement(QStringLiteral("Directorio_de_datos"));
        if (dir.isNull())
            continue;
        ConexionErp c;
        c.nombre = nombreDesdeElemento(e.tagName());
        c.servidor = e.firstChildElement(QStringLiteral("Nombre_del_servidor")).text();
        c.directorio = dir.text();
        c.protocolo = e.firstChildElement(QStringLiteral("Protocolo")).text() == QLatin1String("1") ? 1 : 0;
        m_conexiones.append(c);
    }
    // The per-user file replaces the document: it is the one written back.
    if (!cargaXml(archivoLocal(), m_xml))
        throw std::runtime_error("ProgramData local");
    m_barra = hijo(m_xml.documentElement(), caminoBarra());
    if (m_barra.isNull())
        throw std::runtime_error("Barra_Microsip");
    m_ultimoUsuario = m_barra.firstChildElement(QStringLiteral("Usuario")).text();
    m_ultimaConexion = m_barra.firstChildElement(QStringLiteral("Conexi_n")).text();
}

void ConfiguracionErp::leeRegistro()
{
    auto usuario = claveUsuario();
    m_ultimoUsuario = usuario->value(QStringLiteral("Usuario")).toString();
    m_ultimaConexion = usuario->value(QStringLiteral("Conexión")).toString();
    auto maquina = claveMaquina();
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
    if (m_barra.isNull())
        return;
    fijaTexto(m_xml, m_barra, QStringLiteral("Usuario"), usuario);
    fijaTexto(m_xml, m_barra, QStringLiteral("Conexi_n"), conexion);
    guardaXml(archivoLocal(), m_xml);
}

QString nombreElementoConexion(const QString& nombre)
{
    static const QRegularExpression noValido(QStringLiteral("[^A-Za-z0-9_.-]"));
    QString e = nombre;
    e.replace(noValido, QStringLiteral("_"));
    if (e.isEmpty() || !(e[0].isLetter() || e[0] == QLatin1Char('_')))
        e = QLatin1Char('_') + e + QLatin1Char('_');
    return e;
}

void registraConexionErp(const QString& nombre, const QString& servidor, const QString& directorio, int protocolo,
                         const QString& usuario)
{
    QDomDocument comun;
    if (!cargaXml(ConfiguracionErp::archivoComun(), comun) || comun.documentElement().tagName() != QLatin1String("ProgramData"))
        comun = QDomDocument();
    if (comun.documentElement().isNull())
        comun.appendChild(comun.createElement(QStringLiteral("ProgramData")));
    QDomElement lista = hijoCreado(comun, comun.documentElement(), kCaminoConexiones);
    const QString elemento = nombreElementoConexion(nombre);
    QDomElement anterior = lista.firstChildElement(elemento);
    if (!anterior.isNull())
        lista.removeChild(anterior);
    QDomElement c = lista.appendChild(comun.createElement(elemento)).toElement();
    fijaTexto(comun, c, QStringLiteral("Nombre_del_servidor"), servidor);
    fijaTexto(comun, c, QStringLiteral("Directorio_de_datos"), directorio);
    fijaTexto(comun, c, QStringLiteral("Protocolo"), QString::number(protocolo));
    guardaXml(ConfiguracionErp::archivoComun(), comun);

    QDomDocument local;
    if (!cargaXml(ConfiguracionErp::archivoLocal(), local) || local.documentElement().tagName() != QLatin1String("ProgramData"))
        local = QDomDocument();
    if (local.documentElement().isNull())
        local.appendChild(local.createElement(QStringLiteral("ProgramData")));
    QDomElement barra = hijoCreado(local, local.documentElement(), caminoBarra());
    fijaTexto(local, barra, QStringLiteral("Usuario"), usuario);
    // The name as the reader will list it.
    fijaTexto(local, barra, QStringLiteral("Conexi_n"), nombreDesdeElemento(elemento));
    guardaXml(ConfiguracionErp::archivoLocal(), local);
}
