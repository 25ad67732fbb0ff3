/*
 * Holds an ini file as a list of text lines. Each lookup scans those lines for a section header
 * and then for a key within that section. The constructor records the text encoding and line
 * ending it found, and guarda writes the lines back using the same ones. Because lines are kept
 * verbatim and edited in place, comments and layout survive a save.
 */
#include "comun/archivo_ini.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <stdexcept>

namespace {

// The name of a section header "[name]", or a null string for other lines.
QString nombreSeccion(const QString& linea)
{
    const QString t = linea.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype fin = t.indexOf(QLatin1Char(']'));
    // Accepts a header with no closing bracket by taking the rest of the line; for example, "[
    // Caja ]" gives "Caja".
    return (fin < 0 ? t.mid(1) : t.mid(1, fin - 1)).trimmed();
}

QString quitaComillas(const QString& valor)
{
    // Removes one pair of matching quotes only; a value like 'a" is left untouched.
    if (valor.size() >= 2 && (valor.front() == QLatin1Char('"') || valor.front() == QLatin1Char('\''))
        && valor.back() == valor.front())
        return valor.mid(1, valor.size() - 2);
    return valor;
}

} // namespace

ArchivoIni::ArchivoIni(const QString& ruta)
    : m_ruta(ruta)
{
    QFile archivo(ruta);
    // Leaves the line list empty when the file cannot be opened, so lookups give their defaults
    // and asigna then builds the file from scratch.
    if (!archivo.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = archivo.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bytes);
    // Falls back to Latin-1 on any UTF-8 decoding error and remembers this so the file is saved in
    // the same encoding.
    if (utf8.hasError()) {
        texto = QString::fromLatin1(bytes);
        m_latin1 = true;
    }
    m_crlf = bytes.contains("\r\n");
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    m_lineas = texto.split(QLatin1Char('\n'));
    for (QString& linea : m_lineas) {
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
    }
    // Drops the empty piece left by a final newline, because guarda appends a line ending after
    // every line.
    if (!m_lineas.isEmpty() && m_lineas.last().isEmpty())
        m_lineas.removeLast();
}

int ArchivoIni::lineaSeccion(const QString& seccion) const
{
    for (int i = 0; i < m_lineas.size(); ++i) {
        const QString nombre = nombreSeccion(m_lineas.at(i));
        if (!nombre.isNull() && nombre.compare(seccion, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ArchivoIni::lineaClave(int lineaSeccion, const QString& clave) const
{
    // Ends the search at the next section header, so a key is never found in a later section.
    for (int i = lineaSeccion + 1; i < m_lineas.size() && nombreSeccion(m_lineas.at(i)).isNull(); ++i) {
        const QString& linea = m_lineas.at(i);
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        // A comment ";caja=1" has the key ";caja", which no one asks for.
        if (igual > 0 && linea.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ArchivoIni::finSeccion(int lineaSeccion) const
{
    // Skips trailing blank lines. With "[A]", "x=1", "", "[B]" it returns 2, so a new key lands
    // right after x=1 and the blank line stays before [B].
    int fin = lineaSeccion + 1;
    for (int i = lineaSeccion + 1; i < m_lineas.size() && nombreSeccion(m_lineas.at(i)).isNull(); ++i) {
        if (!m_lineas.at(i).trimmed().isEmpty())
            fin = i + 1;
    }
    return fin;
}

QString ArchivoIni::valor(const QString& seccion, const QString& clave, const QString& porOmision) const
{
    const int s = lineaSeccion(seccion);
    const int k = s < 0 ? -1 : lineaClave(s, clave);
    if (k < 0)
        return porOmision;
    const QString& linea = m_lineas.at(k);
    return quitaComillas(linea.mid(linea.indexOf(QLatin1Char('=')) + 1).trimmed());
}

void ArchivoIni::asigna(const QString& seccion, const QString& clave, const QString& valor)
{
    const int s = lineaSeccion(seccion);
    if (s < 0) {
        // Adds a blank line before a new section unless the file already ends with one.
        if (!m_lineas.isEmpty() && !m_lineas.last().trimmed().isEmpty())
            m_lineas << QString();
        m_lineas << QLatin1Char('[') + seccion + QLatin1Char(']') << clave + QLatin1Char('=') + valor;
        return;
    }
    const int k = lineaClave(s, clave);
    if (k >= 0) {
        // The key keeps the spelling the file gave it.
        const QString& linea = m_lineas.at(k);
        // Writes the value as given, without quotes; valor strips only quotes that surround the
        // whole value.
        m_lineas[k] = linea.left(linea.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + valor;
        return;
    }
    m_lineas.insert(finSeccion(s), clave + QLatin1Char('=') + valor);
}

void ArchivoIni::guarda() const
{
    const QString salto = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString texto;
    for (const QString& linea : m_lineas)
        texto += linea + salto;
    const QByteArray latin1 = texto.toLatin1();
    // Keeps Latin-1 only when the text survives the round trip; otherwise the file is written as
    // UTF-8.
    const bool cabeEnLatin1 = QString::fromLatin1(latin1) == texto;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file in place.
    QSaveFile archivo(m_ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(m_latin1 && cabeEnLatin1 ? latin1 : texto.toUtf8()) < 0
        || !archivo.commit())
        throw std::runtime_error(QStringLiteral("No se pudo guardar el archivo %1: %2")
                                     .arg(m_ruta, archivo.errorString())
                                     .toStdString());
}
