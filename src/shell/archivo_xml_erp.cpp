/*
 * Loads an XML settings file as raw bytes plus decoded text, and indexes each element's character
 * offsets so that an edit can splice just the changed span. Loading strips any byte-order mark and
 * takes the encoding from the mark or from the XML declaration. It then decodes strictly, and
 * analiza builds m_elementos in document order. fijaTexto and quita compute offsets from that
 * index and pass them to reemplaza. reemplaza rebuilds m_bytes from the untouched byte prefix and
 * suffix plus the encoded new text, then re-runs analiza, restoring the previous state if the
 * result no longer parses. guarda writes the mark and the bytes back in one atomic replace.
 */
#include "shell/archivo_xml_erp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <stdexcept>

namespace {

// Errors in this file are reported through here, as a std::runtime_error carrying the user-facing
// message converted to UTF-8.
[[noreturn]] void falla(const QString& texto)
{
    throw std::runtime_error(texto.toStdString());
}

// The byte-order mark at the start of the data and the encoding it names.
std::pair<QByteArray, QString> marcaDeOrden(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {bytes.left(3), QStringLiteral("UTF-8")};
    if (bytes.startsWith("\xFF\xFE"))
        return {bytes.left(2), QStringLiteral("UTF-16LE")};
    if (bytes.startsWith("\xFE\xFF"))
        return {bytes.left(2), QStringLiteral("UTF-16BE")};
    // An empty pair means no mark; carga then falls back to the declaration.
    return {};
}

// The encoding named by the XML declaration; UTF-8 without one, as XML says.
QString codificacionDeclarada(const QByteArray& bytes)
{
    // Only the first 200 bytes are searched, read as Latin-1 so that each byte maps to one
    // character, and the declaration must open the data after optional blanks; e.g. a header with
    // encoding='windows-1252' yields windows-1252.
    static const QRegularExpression declaracion(
        QStringLiteral(R"(^\s*<\?xml[^>]*?encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const auto m = declaracion.match(QString::fromLatin1(bytes.left(200)));
    return m.hasMatch() ? m.captured(1) : QStringLiteral("UTF-8");
}

// Used only for the layout of a brand-new file; edits to an existing file take their line ending
// from its own text, through sangria.
QString nuevaLinea()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

} // namespace

ArchivoXmlErp::ArchivoXmlErp(const QString& ruta)
{
    QFile f(ruta);
    // A missing file is not an error: the object becomes the template from nuevo, with m_existe
    // left false.
    if (!f.exists()) {
        *this = nuevo(ruta);
        return;
    }
    if (!f.open(QIODevice::ReadOnly))
        falla(QStringLiteral("No se pudo leer el archivo %1: %2").arg(ruta, f.errorString()));
    // m_ruta is set before carga so that its error messages can name the file.
    m_ruta = ruta;
    m_existe = true;
    carga(f.readAll());
}

ArchivoXmlErp ArchivoXmlErp::nuevo(const QString& ruta)
{
    ArchivoXmlErp a;
    a.m_ruta = ruta;
    // This must name the same encoding as the declaration written below, since codifica turns text
    // into bytes with it.
    a.m_codificacion = QStringLiteral("ISO-8859-1");
    const QString nl = nuevaLinea();
    a.m_texto = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + nl + QStringLiteral("<ProgramData>")
        + nl + QStringLiteral("</ProgramData>") + nl;
    // m_bytes is derived from the text so that reemplaza can splice bytes that match m_texto;
    // m_bom stays empty.
    a.m_bytes = a.codifica(a.m_texto);
    a.analiza();
    return a;
}

void ArchivoXmlErp::carga(const QByteArray& bytes)
{
    const auto [bom, codificacionBom] = marcaDeOrden(bytes);
    m_bom = bom;
    // The mark is kept apart in m_bom and written back unchanged by guarda; offsets into m_texto
    // never count it.
    m_bytes = bytes.mid(bom.size());
    // A mark, when present, overrides whatever the declaration says.
    m_codificacion = bom.isEmpty() ? codificacionDeclarada(m_bytes) : codificacionBom;
    // The decoder is looked up by name, so an encoding Qt does not know makes it invalid and the
    // file is refused.
    QStringDecoder decodificador(m_codificacion.toLatin1().constData());
    if (!decodificador.isValid())
        falla(QStringLiteral("El archivo %1 usa una codificación que no se puede leer: %2").arg(m_ruta, m_codificacion));
    m_texto = decodificador.decode(m_bytes);
    // hasError catches bytes that the declared encoding cannot decode, rather than keeping
    // replacement characters in the text.
    if (decodificador.hasError())
        falla(QStringLiteral("El archivo %1 no está escrito en la codificación que declara (%2)").arg(m_ruta, m_codificacion));
    analiza();
}

void ArchivoXmlErp::analiza()
{
    m_elementos.clear();
    QXmlStreamReader lector(m_texto);
    // Indices of the elements still open, innermost last: its size is the depth of the next
    // element and last() is that element's parent.
    QList<int> abiertos;
    while (!lector.atEnd()) {
        switch (lector.readNext()) {
        case QXmlStreamReader::StartElement: {
            // With the root at depth 0, depths 0 to 63 pass, so at most 64 levels are accepted.
            if (abiertos.size() >= kProfundidadMaxima)
                falla(QStringLiteral("El archivo %1 tiene más de %2 niveles de elementos anidados; no es un archivo de "
                                     "configuración de Microsip")
                          .arg(m_ruta)
                          .arg(kProfundidadMaxima));
            Elemento e;
            e.nombre = lector.name().toString();
            e.padre = abiertos.isEmpty() ? -1 : abiertos.last();
            e.profundidad = int(abiertos.size());
            // The reader stands just after the start tag's '>'.
            e.finApertura = lector.characterOffset();
            // Scanning back for '<' finds the start of the tag; XML forbids a raw '<' inside
            // attribute values, so the first one found is the tag's own.
            e.inicio = m_texto.lastIndexOf(QLatin1Char('<'), e.finApertura - 1);
            if (e.padre >= 0)
                m_elementos[e.padre].tieneHijos = true;
            // An element's index is its position in start-tag order, so every child has a larger
            // index than its parent; hijo and hijos rely on this when they scan from padre + 1.
            abiertos.append(int(m_elementos.size()));
            m_elementos.append(e);
            break;
        }
        case QXmlStreamReader::EndElement: {
            Elemento& e = m_elementos[abiertos.takeLast()];
            e.fin = lector.characterOffset();
            // For an empty-element tag fin equals finApertura and is reused as inicioCierre;
            // otherwise the end tag starts at the last '</' before fin. E.g. <a>x</a> at offset 0
            // gives finApertura 3, inicioCierre 4 and fin 8.
            e.inicioCierre = e.fin == e.finApertura ? e.fin : m_texto.lastIndexOf(QLatin1String("</"), e.fin - 1);
            break;
        }
        case QXmlStreamReader::Characters:
            // Text arrives in several Characters tokens (split by entities or CDATA, and including
            // the blanks between children), and each token goes only to the innermost open
            // element, so texto holds the element's direct text only.
            if (!abiertos.isEmpty())
                m_elementos[abiertos.last()].texto += lector.text();
            break;
        default:
            break;
        }
    }
    if (lector.hasError())
        falla(QStringLiteral("El archivo %1 no es un XML válido (línea %2, columna %3): %4")
                  .arg(m_ruta)
                  .arg(lector.lineNumber())
                  .arg(lector.columnNumber())
                  .arg(lector.errorString()));
    // The first start tag, index 0, must be the root, because elemento and fijaTexto start their
    // walks at 0.
    if (m_elementos.isEmpty() || m_elementos.first().nombre != QLatin1String("ProgramData"))
        falla(QStringLiteral("El archivo %1 no es un archivo de configuración de Microsip (falta ProgramData)").arg(m_ruta));
}

int ArchivoXmlErp::hijo(int padre, const QString& nombre) const
{
    // The first match in document order wins, so of two children with the same name only the
    // earlier one is reachable by name.
    for (int i = padre + 1; i < m_elementos.size(); ++i) {
        if (m_elementos[i].padre == padre && m_elementos[i].nombre == nombre)
            return i;
    }
    return -1;
}

int ArchivoXmlErp::elemento(const QStringList& camino) const
{
    // An empty path returns 0, the root; the first missing name stops the walk with -1.
    int e = 0;
    for (const QString& nombre : camino) {
        e = hijo(e, nombre);
        if (e < 0)
            break;
    }
    return e;
}

QList<int> ArchivoXmlErp::hijos(int elemento) const
{
    QList<int> lista;
    // The whole tail is scanned because grandchildren are interleaved with children; only direct
    // children are kept, in document order.
    for (int i = elemento + 1; i < m_elementos.size(); ++i) {
        if (m_elementos[i].padre == elemento)
            lista.append(i);
    }
    return lista;
}

QString ArchivoXmlErp::nombre(int elemento) const
{
    return m_elementos[elemento].nombre;
}

QString ArchivoXmlErp::texto(int elemento) const
{
    return m_elementos[elemento].texto;
}

QString ArchivoXmlErp::textoHijo(int elemento, const QString& nombre) const
{
    const int h = hijo(elemento, nombre);
    return h < 0 ? QString() : m_elementos[h].texto;
}

void ArchivoXmlErp::fijaTexto(const QStringList& camino, const QString& valor)
{
    int e = 0;
    qsizetype encontrados = 0;
    // Walks the path as far as it exists: e ends at the deepest element found and encontrados
    // counts the names matched. E.g. for {A,B,C} where only A/B exists, e is B and encontrados is
    // 2.
    for (; encontrados < camino.size(); ++encontrados) {
        const int h = hijo(e, camino[encontrados]);
        if (h < 0)
            break;
        e = h;
    }
    const Elemento& el = m_elementos[e];
    if (encontrados == camino.size()) {
        // Replacing the span between the tags would drop the child elements, so such an element is
        // refused.
        if (el.tieneHijos)
            falla(QStringLiteral("El elemento %1 del archivo %2 contiene otros elementos").arg(el.nombre, m_ruta));
        if (el.fin == el.finApertura) // <x/>: its "/>" becomes the text and an end tag
            reemplaza(el.fin - 2, el.fin, QLatin1Char('>') + escapa(valor) + QStringLiteral("</") + el.nombre + QLatin1Char('>'));
        else
            reemplaza(el.finApertura, el.inicioCierre, escapa(valor));
        return;
    }
    // The missing elements, nested and indented like the rest of the file.
    QString abre;
    QString cierra;
    // abre gathers the start tags, each on a new indented line except the first, and cierra
    // gathers the end tags in reverse order, with the innermost right after the value. E.g. adding
    // B/C under a depth-0 parent in a '\n' file gives nuevos = "\n  <B>\n    <C>v</C>\n  </B>".
    for (qsizetype i = encontrados; i < camino.size(); ++i) {
        const int profundidad = el.profundidad + 1 + int(i - encontrados);
        abre += (i == encontrados ? QString() : sangria(profundidad)) + QLatin1Char('<') + camino[i] + QLatin1Char('>');
        cierra.prepend((i == camino.size() - 1 ? QString() : sangria(profundidad)) + QStringLiteral("</") + camino[i]
                       + QLatin1Char('>'));
    }
    const QString nuevos = sangria(el.profundidad + 1) + abre + escapa(valor) + cierra;
    // A self-closing parent is opened up: "/>" becomes '>', followed by the new elements and an
    // end tag indented to the parent's depth.
    if (el.fin == el.finApertura) {
        reemplaza(el.fin - 2, el.fin,
                  QLatin1Char('>') + nuevos + sangria(el.profundidad) + QStringLiteral("</") + el.nombre + QLatin1Char('>'));
        return;
    }
    // After the last child, before the blanks that lead to the end tag.
    qsizetype en = el.inicioCierre;
    while (en > el.finApertura && m_texto[en - 1].isSpace())
        --en;
    // If the blanks skipped over contain a newline, the end tag already sits on its own line;
    // otherwise an indentation is added so that it starts a fresh line after the new elements.
    const bool lineaPropia = m_texto.mid(en, el.inicioCierre - en).contains(QLatin1Char('\n'));
    reemplaza(en, en, nuevos + (lineaPropia ? QString() : sangria(el.profundidad)));
}

void ArchivoXmlErp::quita(int elemento)
{
    const Elemento& el = m_elementos[elemento];
    qsizetype desde = el.inicio;
    // The blanks before the start tag are removed too, so no empty line is left behind; the range
    // stops at fin, so the blanks after the element stay.
    while (desde > 0 && m_texto[desde - 1].isSpace())
        --desde;
    reemplaza(desde, el.fin, QString());
}

QString ArchivoXmlErp::sangria(int profundidad) const
{
    // A file with no newline gets no indentation, which keeps a one-line file on one line;
    // otherwise the file's own line ending is used, followed by two spaces per level.
    if (!m_texto.contains(QLatin1Char('\n')))
        return {};
    const QString nl = m_texto.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return nl + QString(2 * profundidad, QLatin1Char(' '));
}

QString ArchivoXmlErp::escapa(const QString& valor) const
{
    QStringDecoder decodificador(m_codificacion.toLatin1().constData());
    QString r;
    // A surrogate pair counts as one character. A character is kept only if encoding and then
    // decoding it gives it back; otherwise it becomes a numeric reference. E.g. in an ISO-8859-1
    // file 'é' stays as it is, while '€' becomes &#8364;.
    for (qsizetype i = 0; i < valor.size(); ++i) {
        QString c(valor[i]);
        if (valor[i].isHighSurrogate() && i + 1 < valor.size())
            c += valor[++i];
        if (c == QLatin1String("&"))
            r += QStringLiteral("&amp;");
        else if (c == QLatin1String("<"))
            r += QStringLiteral("&lt;");
        else if (c == QLatin1String(">"))
            r += QStringLiteral("&gt;");
        else if (QString(decodificador.decode(codifica(c))) == c)
            r += c;
        else // not in the file's encoding: a character reference keeps it
            r += QStringLiteral("&#%1;").arg(c.toUcs4().value(0));
    }
    return r;
}

QByteArray ArchivoXmlErp::codifica(const QString& texto) const
{
    QStringEncoder codificador(m_codificacion.toLatin1().constData());
    return codificador.encode(texto);
}

void ArchivoXmlErp::reemplaza(qsizetype desde, qsizetype hasta, const QString& nuevo)
{
    QString texto = m_texto;
    texto.replace(desde, hasta - desde, nuevo);
    // Bytes before and after the range are copied, never re-encoded.
    const QByteArray bytes = m_bytes.left(codifica(m_texto.left(desde)).size()) + codifica(nuevo)
        + m_bytes.mid(codifica(m_texto.left(hasta)).size());
    // The old state is kept so that a failed reparse can be undone; the object is then exactly as
    // it was before the call, and the error names the rejected value.
    const QString textoAnterior = m_texto;
    const QByteArray bytesAnteriores = m_bytes;
    m_texto = texto;
    m_bytes = bytes;
    try {
        // Reparsing refreshes every offset in m_elementos after the edit and checks that the text
        // is still well-formed.
        analiza();
    } catch (const std::exception&) {
        m_texto = textoAnterior;
        m_bytes = bytesAnteriores;
        analiza();
        falla(QStringLiteral("No se puede guardar \"%1\" en el archivo %2: no es un nombre o un texto válido en XML")
                  .arg(nuevo, m_ruta));
    }
}

void ArchivoXmlErp::guarda() const
{
    // The folder is created first so that a new file can be written; any failure shows up in the
    // open or commit below.
    QDir().mkpath(QFileInfo(m_ruta).path());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place; the mark goes back in front of the bytes.
    QSaveFile f(m_ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(m_bom + m_bytes) < 0 || !f.commit())
        falla(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(m_ruta, f.errorString()));
}
