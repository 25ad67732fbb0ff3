/*
 * Keeps a journal of the document under capture so that it can be recovered after the program ends
 * without saving. Each change announced by the Captura queues one write, which serialises the
 * whole document into a JSON file named after its token and replaces that file in one rename. A
 * one-shot timer then rewrites the same bytes through QSaveFile. The JSON for each line is cached
 * and emptied by the detail's signals, so a keystroke re-serialises only the line it touched. A
 * lock file marks a journal as held by a live window. At start-up, revisa lists the unlocked
 * journals of the same owner and renames unreadable ones aside.
 */
#include "capture/diario_captura.h"

#include "capture/captura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>

namespace {

constexpr int kVersion = 1;
// Delay from the first write after a flush to the next flush.
constexpr int kSincronizaMs = 1000;

QString cerrojoDe(const QString& archivo)
{
    return archivo + QStringLiteral(".lock");
}

// A window of a running program (this one or another) still writes it.
bool enUso(const QString& archivo)
{
    QLockFile cerrojo(cerrojoDe(archivo));
    cerrojo.setStaleLockTime(0);
    // The zero timeout makes this a probe that returns at once. If it fails, some other holder has
    // the lock. If it succeeds, the lock is released straight away.
    if (!cerrojo.tryLock(0))
        return true;
    cerrojo.unlock();
    return false;
}

// Money is kept as its exact count of ten-thousandths, in a string.
Money dinero(const QJsonValue& v)
{
    // An absent or non-numeric member reads as 0.
    return Money::fromRaw(v.toString().toLongLong());
}

// A line written straight as compact JSON: the journal is written after
// every key, and building JSON objects for every line each time costs more
// than the key itself. Read back with QJsonDocument like the rest.
class ObjetoJson {
public:
    // The constructor opens the brace and the destructor closes it, so the object must go out of
    // scope before the buffer is complete.
    explicit ObjetoJson(QByteArray& salida)
        : m_salida(salida)
    {
        m_salida += '{';
    }
    ~ObjetoJson() { m_salida += '}'; }

    ObjetoJson& operator()(const char* clave, int valor) { return campo(clave, QByteArray::number(valor)); }
    ObjetoJson& operator()(const char* clave, bool valor) { return campo(clave, valor ? "true" : "false"); }
    ObjetoJson& operator()(const char* clave, double valor)
    {
        // This is the shortest text that reads back as the same double, e.g. 0.1 rather than
        // 0.10000000000000001.
        return campo(clave, QByteArray::number(valor, 'g', QLocale::FloatingPointShortest));
    }
    // Money goes out as a quoted string of its raw count, so every digit of the 64-bit value
    // survives; dinero reads it back.
    ObjetoJson& operator()(const char* clave, Money valor) { return (*this)(clave, QString::number(valor.raw())); }
    ObjetoJson& operator()(const char* clave, const QString& valor)
    {
        QByteArray texto = "\"";
        for (const char c : valor.toUtf8()) {
            if (c == '"' || c == '\\')
                texto += '\\';
            if (uchar(c) < 0x20)
                texto += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            else
                texto += c;
        }
        return campo(clave, texto + '"');
    }

    // A member whose value is JSON text already.
    ObjetoJson& crudo(const char* clave, const QByteArray& json) { return campo(clave, json); }

private:
    ObjetoJson& campo(const char* clave, const QByteArray& valor)
    {
        // A comma goes before every member but the first.
        if (!m_primero)
            m_salida += ',';
        m_primero = false;
        m_salida += '"';
        m_salida += clave;
        m_salida += "\":";
        m_salida += valor;
        return *this;
    }

    QByteArray& m_salida;
    bool m_primero = true;
};

// These member names must match the ones linea reads. A name changed on one side only loses that
// field on recovery.
void escribeLinea(QByteArray& salida, const LineaDetalle& l)
{
    ObjetoJson{salida}("ID", l.ID)("Clave", l.Clave)("Articulo", l.Articulo)("Cantidad", l.Cantidad)(
        "Precio1", l.Precio1)("Precio2", l.Precio2)("PMinimo", l.PMinimo)("IVA", l.IVA)("Descuento", l.Descuento)(
        "Existencia", l.Existencia)("Unidad", l.Unidad)("PrecioEdit", l.PrecioEdit)("Modificable", l.Modificable)(
        "Disponible", l.Disponible)("Comision", l.Comision)("Nota", l.Nota)("Partida", l.Partida)(
        "ImpNeto", l.ImpNeto)("Subtotal", l.Subtotal)("ImpNeto2", l.ImpNeto2)("PrecioEditado", l.PrecioEditado)(
        "Excepcion", l.Excepcion)("ES_JGO", l.ES_JGO)("ES_ALMAC", l.ES_ALMAC)("COMBO1", l.COMBO1)("COMBO2", l.COMBO2)(
        "COMBO3", l.COMBO3)("TIPO_DSCTO", l.TIPO_DSCTO)("Descuento_Original", l.Descuento_Original)(
        "Precio_Original", l.Precio_Original)("Origen", l.Origen)("Desc_Modificado", l.Desc_Modificado);
}


// A missing member falls back to the reader's default: 0, an empty string or false.
LineaDetalle linea(const QJsonObject& o)
{
    LineaDetalle l;
    l.ID = o["ID"].toInt();
    l.Clave = o["Clave"].toString();
    l.Articulo = o["Articulo"].toString();
    l.Cantidad = o["Cantidad"].toDouble();
    l.Precio1 = dinero(o["Precio1"]);
    l.Precio2 = dinero(o["Precio2"]);
    l.PMinimo = dinero(o["PMinimo"]);
    l.IVA = o["IVA"].toDouble();
    l.Descuento = o["Descuento"].toDouble();
    l.Existencia = o["Existencia"].toDouble();
    l.Unidad = o["Unidad"].toString();
    l.PrecioEdit = dinero(o["PrecioEdit"]);
    l.Modificable = o["Modificable"].toBool();
    l.Disponible = o["Disponible"].toDouble();
    l.Comision = o["Comision"].toDouble();
    l.Nota = o["Nota"].toString();
    l.Partida = o["Partida"].toInt();
    l.ImpNeto = dinero(o["ImpNeto"]);
    l.Subtotal = dinero(o["Subtotal"]);
    l.ImpNeto2 = dinero(o["ImpNeto2"]);
    l.PrecioEditado = o["PrecioEditado"].toBool();
    l.Excepcion = o["Excepcion"].toBool();
    l.ES_JGO = o["ES_JGO"].toString();
    l.ES_ALMAC = o["ES_ALMAC"].toString();
    l.COMBO1 = o["COMBO1"].toInt();
    l.COMBO2 = o["COMBO2"].toInt();
    l.COMBO3 = o["COMBO3"].toInt();
    l.TIPO_DSCTO = o["TIPO_DSCTO"].toString();
    l.Descuento_Original = o["Descuento_Original"].toDouble();
    l.Precio_Original = dinero(o["Precio_Original"]);
    l.Origen = o["Origen"].toInt();
    l.Desc_Modificado = o["Desc_Modificado"].toBool();
    return l;
}

QJsonObject componente(const ComponenteJuego& c)
{
    return {{"ID_ART_JGO", c.ID_ART_JGO}, {"ID_ART", c.ID_ART},           {"UNIDADES", c.UNIDADES},
            {"ART_REMP", c.ART_REMP},     {"MOD_UNI", c.MOD_UNI},         {"CLVA_ART", c.CLVA_ART},
            {"EXIT_ACTUAL", c.EXIT_ACTUAL}, {"EXIT_COMP", c.EXIT_COMP},   {"EXIT_DISP", c.EXIT_DISP},
            {"ArtNom", c.ArtNom}};
}

ComponenteJuego componente(const QJsonObject& o)
{
    ComponenteJuego c;
    c.ID_ART_JGO = o["ID_ART_JGO"].toInt();
    c.ID_ART = o["ID_ART"].toInt();
    c.UNIDADES = o["UNIDADES"].toDouble();
    c.ART_REMP = o["ART_REMP"].toString();
    c.MOD_UNI = o["MOD_UNI"].toString();
    c.CLVA_ART = o["CLVA_ART"].toString();
    c.EXIT_ACTUAL = o["EXIT_ACTUAL"].toDouble();
    c.EXIT_COMP = o["EXIT_COMP"].toDouble();
    c.EXIT_DISP = o["EXIT_DISP"].toDouble();
    c.ArtNom = o["ArtNom"].toString();
    return c;
}

QByteArray encabezado(const EncabezadoCaptura& e)
{
    QByteArray texto;
    ObjetoJson{texto}("CveCte", e.CveCte)("CveCteStr", e.CveCteStr)("NombreCte", e.NombreCte)("CteCalle", e.CteCalle)(
        "EmailCte", e.EmailCte)("RFC", e.RFC)("VendID", e.VendID)("NombreVend", e.NombreVend)(
        "TipoComisionVend", e.TipoComisionVend)("ComisVend", e.ComisVend)("PlazoCte", e.PlazoCte)(
        "DiasPlazo", e.DiasPlazo)("Dcontado", e.Dcontado)("SoloContado", e.SoloContado)("LimiteCred", e.LimiteCred)(
        "FolioInt", e.FolioInt)("FolioFact", e.FolioFact)("vFolio", e.vFolio)(
        "FechaFact", e.FechaFact.toString(Qt::ISODateWithMs))("Obs", e.Obs)("Partida", e.Partida);
    return texto;
}

EncabezadoCaptura encabezado(const QJsonObject& o)
{
    EncabezadoCaptura e;
    // A missing customer or term reads as -1 rather than 0, and a missing Dcontado reads as true.
    e.CveCte = o["CveCte"].toInt(-1);
    e.CveCteStr = o["CveCteStr"].toString();
    e.NombreCte = o["NombreCte"].toString();
    e.CteCalle = o["CteCalle"].toString();
    e.EmailCte = o["EmailCte"].toString();
    e.RFC = o["RFC"].toString();
    e.VendID = o["VendID"].toInt();
    e.NombreVend = o["NombreVend"].toString();
    e.TipoComisionVend = o["TipoComisionVend"].toString();
    e.ComisVend = o["ComisVend"].toDouble();
    e.PlazoCte = o["PlazoCte"].toInt(-1);
    e.DiasPlazo = o["DiasPlazo"].toInt();
    e.Dcontado = o["Dcontado"].toBool(true);
    e.SoloContado = o["SoloContado"].toBool();
    e.LimiteCred = dinero(o["LimiteCred"]);
    e.FolioInt = o["FolioInt"].toInt();
    e.FolioFact = o["FolioFact"].toString();
    e.vFolio = o["vFolio"].toString();
    // The date is written with milliseconds and read back with the same format, so it returns
    // unchanged.
    e.FechaFact = QDateTime::fromString(o["FechaFact"].toString(), Qt::ISODateWithMs);
    e.Obs = o["Obs"].toString();
    e.Partida = o["Partida"].toInt();
    return e;
}

// The document with its lines given as a JSON array already written.
QByteArray documento(const DocumentoCaptura& d, const QByteArray& lineas)
{
    // Components are built as QJsonObject and compacted here, while the lines arrive as text
    // already written.
    QJsonArray componentes;
    for (const ComponenteJuego& c : d.componentes)
        componentes.append(componente(c));
    QByteArray texto;
    {
        ObjetoJson o{texto};
        // PrecioCalc is stored as 2 for Precio2 and 1 otherwise; on reading, any value other than
        // 2 gives Precio1.
        o.crudo("encabezado", encabezado(d.enc))("filaActual", d.filaActual)
            .crudo("componentes", QJsonDocument(componentes).toJson(QJsonDocument::Compact))("ID", d.ID)(
                "vFolioContexto", d.vFolioContexto)("EsOV", d.EsOV)("Cotizacion", d.Cotizacion)("NuevoD", d.NuevoD)(
                "surtida", d.surtida)("cancelada", d.cancelada)("PrecIVA", d.PrecIVA)("Consulta", d.Consulta)(
                "Modificado", d.Modificado)("CotizCarg", d.CotizCarg)("VerificarCambioPlazo", d.VerificarCambioPlazo)(
                "Abierto", d.Abierto)("PrecioCalc", d.PrecioCalc == PrecioCalculado::Precio2 ? 2 : 1)(
                "cotizacionCargada", d.cotizacionCargada)("token", d.token);
        // The total is written only when it is set, and it is read only when the member is
        // present, so an unset total stays unset.
        if (d.totalAlmacenado)
            o("totalAlmacenado", *d.totalAlmacenado);
        o.crudo("lineas", lineas);
    }
    return texto;
}

DocumentoCaptura documento(const QJsonObject& o)
{
    DocumentoCaptura d;
    d.enc = encabezado(o["encabezado"].toObject());
    for (const QJsonValue& l : o["lineas"].toArray())
        d.lineas.push_back(linea(l.toObject()));
    // A journal without this member restores no cursor row (-1).
    d.filaActual = o["filaActual"].toInt(-1);
    for (const QJsonValue& c : o["componentes"].toArray())
        d.componentes.push_back(componente(c.toObject()));
    d.ID = o["ID"].toInt();
    d.vFolioContexto = o["vFolioContexto"].toString();
    d.EsOV = o["EsOV"].toBool(true);
    d.Cotizacion = o["Cotizacion"].toBool();
    d.NuevoD = o["NuevoD"].toBool(true);
    d.surtida = o["surtida"].toBool();
    d.cancelada = o["cancelada"].toBool();
    d.PrecIVA = o["PrecIVA"].toBool();
    d.Consulta = o["Consulta"].toBool();
    d.Modificado = o["Modificado"].toBool();
    d.CotizCarg = o["CotizCarg"].toBool();
    d.VerificarCambioPlazo = o["VerificarCambioPlazo"].toBool();
    d.Abierto = o["Abierto"].toBool();
    d.PrecioCalc = o["PrecioCalc"].toInt() == 2 ? PrecioCalculado::Precio2 : PrecioCalculado::Precio1;
    d.cotizacionCargada = o["cotizacionCargada"].toInt();
    if (o.contains("totalAlmacenado"))
        d.totalAlmacenado = dinero(o["totalAlmacenado"]);
    d.token = o["token"].toString();
    return d;
}

bool delDueno(const QJsonObject& o, const DiarioCaptura::Dueno& d)
{
    // All three must match; a journal from another user, company or database is left for its
    // owner.
    return o["usuario"].toString() == d.usuario && o["empresa"].toString() == d.empresa
           && o["base"].toString() == d.base;
}

// The file replaced whole: a reader (or a kill) sees the old one or the new one.
bool reemplaza(const QString& archivo, const QByteArray& contenido)
{
    // The new content goes into a sibling file first. If the open fails or the write is short, the
    // old journal stays as it was.
    const QString temporal = archivo + QStringLiteral(".nuevo");
    QFile f(temporal);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenido) != contenido.size())
        return false;
    f.close();
    std::error_code error;
    // std::filesystem::rename replaces an existing target, which QFile::rename refuses to do.
    std::filesystem::rename(QFile::encodeName(temporal).toStdString(), QFile::encodeName(archivo).toStdString(), error);
    return !error;
}

} // namespace

DiarioCaptura::DiarioCaptura(Captura& captura, Dueno dueno, QString carpeta)
    : m_captura(captura)
    , m_dueno(std::move(dueno))
    , m_carpeta(std::move(carpeta))
{
    // Single-shot and started only when idle, so later writes do not push the flush back.
    m_disco.setSingleShot(true);
    m_disco.setInterval(kSincronizaMs);
    connect(&m_disco, &QTimer::timeout, this, &DiarioCaptura::sincroniza);
    DetalleCaptura& detalle = captura.mDetalle();
    // There is one empty cache entry per existing line, so the first write serialises every line.
    m_lineasJson.resize(size_t(detalle.filas()));
    // The edited line's cache entry is emptied so that it is written again; rows the cache does
    // not cover are skipped.
    connect(&detalle, &DetalleCaptura::lineaCambiada, this, [this](int fila) {
        if (size_t(fila) < m_lineasJson.size())
            m_lineasJson[size_t(fila)].clear();
        cambio();
    });
    connect(&detalle, &DetalleCaptura::lineaInsertada, this, [this](int fila) {
        // A blank entry goes in at the same row so that the later cached lines keep their
        // positions; a row past the end is appended.
        m_lineasJson.insert(m_lineasJson.begin() + std::min(size_t(fila), m_lineasJson.size()), QByteArray());
        cambio();
    });
    connect(&detalle, &DetalleCaptura::lineaEliminada, this, [this](int fila) {
        if (size_t(fila) < m_lineasJson.size())
            m_lineasJson.erase(m_lineasJson.begin() + fila);
        cambio();
    });
    connect(&detalle, &DetalleCaptura::reiniciado, this, [this, &detalle] {
        // After the lines are replaced, every entry is emptied.
        m_lineasJson.assign(size_t(detalle.filas()), QByteArray());
        cambio();
    });
    // The header, the edit mode and the end of a save also queue a write. A save that leaves
    // nothing unsaved therefore removes the journal.
    connect(&captura, &Captura::encabezadoCambiado, this, &DiarioCaptura::cambio);
    connect(&captura, &Captura::modoEdicionCambiado, this, &DiarioCaptura::cambio);
    connect(&captura, &Captura::guardadoTerminado, this, &DiarioCaptura::cambio);
}

// The window closes: what it held was saved or deliberately discarded.
DiarioCaptura::~DiarioCaptura()
{
    sueltaArchivo();
}

void DiarioCaptura::tomaArchivo(const QString& token)
{
    QDir().mkpath(m_carpeta);
    // The file is named after the document's token, so every write of one document replaces the
    // same file.
    m_archivo = m_carpeta + QLatin1Char('/') + token + QStringLiteral(".json");
    m_cerrojo = std::make_unique<QLockFile>(cerrojoDe(m_archivo));
    m_cerrojo->setStaleLockTime(0); // stale only when its process is gone
    // While this lock is held, revisa in any running program treats the file as in use and does
    // not offer it.
    m_cerrojo->tryLock(0);
}

void DiarioCaptura::sueltaArchivo()
{
    if (m_archivo.isEmpty())
        return;
    // This removes the JSON. Resetting m_cerrojo then releases the lock, and QLockFile removes its
    // lock file.
    elimina(m_archivo);
    m_archivo.clear();
    m_cerrojo.reset();
}

QString DiarioCaptura::carpetaPredeterminada()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/diario");
}

QString DiarioCaptura::archivo() const
{
    return m_archivo;
}

void DiarioCaptura::cambio()
{
    // Many changes in one pass of the event loop queue a single write, because the flag stays set
    // until escribe runs.
    if (m_pendiente)
        return;
    m_pendiente = true;
    // The call is queued, so the write runs after the current handler and sees its final state.
    QMetaObject::invokeMethod(this, &DiarioCaptura::escribe, Qt::QueuedConnection);
}

void DiarioCaptura::escribe()
{
    m_pendiente = false;
    // With nothing unsaved the journal is removed and the held bytes are dropped. A flush still
    // due then finds no file and does nothing.
    if (!m_captura.sinGuardar()) {
        sueltaArchivo();
        m_ultimo.clear();
        return;
    }
    const DocumentoCaptura d = m_captura.estado();
    if (m_archivo.isEmpty())
        tomaArchivo(d.token);
    // If the cache and the document differ in line count, every line is rewritten rather than
    // pairing cached text with the wrong line.
    if (m_lineasJson.size() != d.lineas.size())
        m_lineasJson.assign(d.lineas.size(), QByteArray());
    QByteArray lineas = "[";
    for (size_t i = 0; i < d.lineas.size(); ++i) {
        // Only lines with an empty cache are serialised; the others reuse the text of an earlier
        // write.
        if (m_lineasJson[i].isEmpty())
            escribeLinea(m_lineasJson[i], d.lineas[i]);
        if (i > 0)
            lineas += ',';
        lineas += m_lineasJson[i];
    }
    lineas += ']';
    m_ultimo.clear();
    // The owner fields let revisa match the journal to its user. revisa reads "escrito" back as
    // the time of the pending document.
    ObjetoJson{m_ultimo}("version", kVersion)("usuario", m_dueno.usuario)("empresa", m_dueno.empresa)(
        "base", m_dueno.base)("escrito", QDateTime::currentDateTime().toString(Qt::ISODate))
        .crudo("documento", documento(d, lineas));
    if (!reemplaza(m_archivo, m_ultimo))
        return; // a full disk or a folder without rights: the capture goes on
    // The counter and the flag change only after the file was replaced, so a failed write never
    // schedules a flush.
    ++m_escrituras;
    m_sinSincronizar = true;
    // A flush already due is not postponed, so writes arriving on every key still reach the flush
    // at least once a second.
    if (!m_disco.isActive())
        m_disco.start();
}

// Once a second at most: what the operating system holds of the journal
// goes to the disk, so that a power cut loses at most the last second.
void DiarioCaptura::sincroniza()
{
    // Returns when nothing was written since the last flush, or when the journal was already
    // removed.
    if (!m_sinSincronizar || m_archivo.isEmpty())
        return;
    m_sinSincronizar = false;
    // The bytes of the last write are written again through QSaveFile. If the commit fails, the
    // previous file stays.
    QSaveFile f(m_archivo);
    // The flush is counted only when the open, the full write and the commit all succeed.
    if (f.open(QIODevice::WriteOnly) && f.write(m_ultimo) == m_ultimo.size() && f.commit())
        ++m_sincronizaciones;
}

std::optional<DocumentoCaptura> DiarioCaptura::lee(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(f.readAll(), &error);
    // These are the same checks revisa makes; any failure gives none.
    if (error.error != QJsonParseError::NoError || !json.isObject() || json["version"].toInt() != kVersion
        || !json["documento"].isObject())
        return std::nullopt;
    return documento(json["documento"].toObject());
}

DiarioCaptura::Revision DiarioCaptura::revisa(const Dueno& dueno, const QString& carpeta)
{
    Revision r;
    // QDir::Time sorts newest first and Reversed flips it, so the oldest journal comes first.
    const QFileInfoList archivos =
        QDir(carpeta).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& info : archivos) {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(f.readAll(), &error);
        f.close();
        if (error.error != QJsonParseError::NoError || !json.isObject() || json["version"].toInt() != kVersion
            || !json["documento"].isObject()) {
            // An unreadable file is renamed with the ".danado" suffix, so it is neither offered
            // again nor lost. An older file of that name is removed first because the rename would
            // not overwrite it.
            const QString aparte = info.filePath() + QStringLiteral(".danado");
            QFile::remove(aparte);
            if (QFile::rename(info.filePath(), aparte))
                r.apartados << aparte;
            continue;
        }
        // A journal of another owner, or one a running window still holds, is skipped and left in
        // place.
        if (!delDueno(json.object(), dueno) || enUso(info.filePath()))
            continue;
        // The write time comes from the "escrito" member, not from the file's own date.
        r.pendientes.push_back({info.filePath(), QDateTime::fromString(json["escrito"].toString(), Qt::ISODate),
                                documento(json["documento"].toObject())});
    }
    return r;
}

void DiarioCaptura::aparta(const QString& archivo, const QString& motivo)
{
    // The file is renamed by adding the reason as a suffix, e.g. motivo "x" gives
    // "archivo.json.x". An existing file of that name is replaced.
    const QString aparte = archivo + QLatin1Char('.') + motivo;
    QFile::remove(aparte);
    QFile::rename(archivo, aparte);
}

void DiarioCaptura::elimina(const QString& archivo)
{
    // Only the JSON is removed; lock files are left to their QLockFile.
    QFile::remove(archivo);
}
