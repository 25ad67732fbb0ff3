/*
 * Holds a loaded electronic invoice as a DOM tree and answers a report format's reads of it.
 * Loading first scans the text with a stream reader to refuse any DTD, and only then parses it.
 * Every read goes through comprobante, which requires a load and finds the root element. The two
 * chains join chosen attributes in a fixed order through agregaCadena, which cleans each value and
 * ends it with '|'. The QR text and image combine attributes of the invoice, its parties and its
 * stamp.
 */
#include "printing/documento_cfd.h"

#include "comun/mensaje.h"
#include "printing/ansi_windows.h"
#include "printing/codigo_qr.h"

#include <QPainter>
#include <QXmlStreamReader>

#include <stdexcept>

namespace {

const QString kComprobante = QStringLiteral("cfdi:Comprobante");
const QString kTimbre = QStringLiteral("tfd:TimbreFiscalDigital");

// The chains append address parts in this order, and direccionEmisor returns them in it.
const char* const kDireccion[] = {"calle", "noExterior", "noInterior", "colonia", "localidad",
                                  "referencia", "municipio", "estado", "pais", "codigoPostal"};

std::runtime_error error(const QString& texto)
{
    return std::runtime_error(texto.toStdString());
}

// A null parent gives a null child, so lookups can run through missing elements and end in empty
// attributes instead of failing. An empty name gives the first child element of any name.
QDomElement hijo(const QDomElement& padre, const QString& nombre)
{
    return padre.isNull() ? QDomElement() : padre.firstChildElement(nombre);
}

// A value of the chain: no '|', line breaks and tabs as blanks, blanks
// trimmed and collapsed; an empty value leaves no trace.
void agregaCadena(QString& cadena, const QString& valor)
{
    // Example: "  A|B\n  C " appends "AB C|". Leading blanks are skipped while the result is
    // empty, each run of blanks becomes one space, and the trailing blank is chopped.
    QString limpio;
    limpio.reserve(valor.size());
    for (const QChar c : valor) {
        if (c == QLatin1Char('|'))
            continue;
        const bool blanco = c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
        if (blanco) {
            if (!limpio.isEmpty() && !limpio.endsWith(QLatin1Char(' ')))
                limpio += QLatin1Char(' ');
        } else {
            limpio += c;
        }
    }
    if (limpio.endsWith(QLatin1Char(' ')))
        limpio.chop(1);
    if (!limpio.isEmpty())
        cadena += limpio + QLatin1Char('|');
}

// Values the chains take as the readers do: attributes of a named child
// repaired, those of the node itself as read.
QString deHijo(const QDomElement& padre, const QString& nombreHijo, const QString& atributo)
{
    return ReparaUtf8LeidoComoAnsi(hijo(padre, nombreHijo).attribute(atributo));
}

void agregaDireccion(QString& cadena, const QDomElement& direccion)
{
    for (const char* a : kDireccion)
        agregaCadena(cadena, ReparaUtf8LeidoComoAnsi(direccion.attribute(QLatin1String(a))));
}

// Complemento, and any value outside the listed ones, names cfdi:Complemento.
QString nombreDeNodo(DocumentoCfd::Nodo nodo)
{
    switch (nodo) {
    case DocumentoCfd::Nodo::Comprobante:
        return kComprobante;
    case DocumentoCfd::Nodo::Emisor:
        return QStringLiteral("cfdi:Emisor");
    case DocumentoCfd::Nodo::Receptor:
        return QStringLiteral("cfdi:Receptor");
    case DocumentoCfd::Nodo::Impuestos:
        return QStringLiteral("cfdi:Impuestos");
    case DocumentoCfd::Nodo::Complemento:
        break;
    }
    return QStringLiteral("cfdi:Complemento");
}

} // namespace

void DocumentoCfd::carga(const QString& xml)
{
    // Entities are declared only in a DTD: without one nothing can be
    // fetched from outside or expanded without bound.
    QXmlStreamReader lector(xml);
    // The whole text is read here, and a DTD ends the scan at once, before the DOM parser ever
    // sees it.
    while (!lector.atEnd()) {
        if (lector.readNext() == QXmlStreamReader::DTD)
            throw error(QStringLiteral("El XML contiene una declaración de tipo de documento (DTD), que no se admite."));
    }
    if (lector.hasError())
        throw error(QStringLiteral("El XML no es válido (línea %1, columna %2): %3")
                        .arg(lector.lineNumber())
                        .arg(lector.columnNumber())
                        .arg(lector.errorString()));
    QDomDocument documento;
    QString mensaje;
    int linea = 0;
    int columna = 0;
    // Namespace processing is off, so elements keep their prefixed names and are found as written,
    // e.g. "cfdi:Emisor".
    if (!documento.setContent(xml, false, &mensaje, &linea, &columna))
        throw error(QStringLiteral("El XML no es válido (línea %1, columna %2): %3").arg(linea).arg(columna).arg(mensaje));
    // Assigned only after both checks pass, so a refused or malformed text leaves the previous
    // document loaded.
    m_documento = documento;
}

QDomElement DocumentoCfd::comprobante() const
{
    if (!cargado())
        throw error(QStringLiteral("No se ha cargado un documento XML."));
    // A missing root shows the message on every read that reaches here; callers turn the null
    // element into an empty result.
    const QDomElement c = m_documento.firstChildElement(kComprobante);
    if (c.isNull())
        Mensaje(QStringLiteral("El XML no es un tipo de cfdi válido"), kAvisoSistema, mb::Ok);
    return c;
}

QString DocumentoCfd::atributo(const QString& nombre, Nodo nodo, const QString& subnodo) const
{
    const QDomElement c = comprobante();
    if (c.isNull())
        return {};
    if (nodo == Nodo::Comprobante)
        return ReparaUtf8LeidoComoAnsi(c.attribute(nombre));
    const QDomElement elemento = hijo(c, nombreDeNodo(nodo));
    // Direct attributes of a node other than the root are taken as read, while those of its child
    // are repaired through deHijo.
    return subnodo.isEmpty() ? elemento.attribute(nombre) : deHijo(elemento, subnodo, nombre);
}

QStringList DocumentoCfd::direccionEmisor(const QString& subnodo) const
{
    QStringList valores;
    // Each of the ten reads goes through atributo, so a missing part leaves an empty string in its
    // place and the list keeps ten entries.
    for (const char* a : kDireccion)
        valores << atributo(QLatin1String(a), Nodo::Emisor, subnodo);
    return valores;
}

QString DocumentoCfd::cadenaOriginal() const
{
    const QDomElement c = comprobante();
    if (c.isNull())
        return {};
    // A missing cfdi:Impuestos throws here instead of giving an empty chain.
    const QDomElement impuestos = hijo(c, QStringLiteral("cfdi:Impuestos"));
    if (impuestos.isNull())
        throw error(QStringLiteral("El XML no tiene el nodo cfdi:Impuestos; no se puede formar la cadena original."));

    // The chain opens with "||", each non-empty value adds itself and '|', and one more '|' closes
    // it. If only "3.2" and "100" are present, the result is "||3.2|100||".
    QString cadena = QStringLiteral("||");
    for (const char* a : {"version", "fecha", "tipoDeComprobante", "formaDePago", "condicionesDePago", "subTotal",
                          "descuento", "TipoCambio", "Moneda", "total", "metodoDePago", "LugarExpedicion", "NumCtaPago",
                          "FolioFiscalOrig", "SerieFolioFiscalOrig", "FechaFolioFiscalOrig", "MontoFolioFiscalOrig"})
        agregaCadena(cadena, ReparaUtf8LeidoComoAnsi(c.attribute(QLatin1String(a))));

    const QDomElement emisor = hijo(c, QStringLiteral("cfdi:Emisor"));
    // The parties' own rfc and nombre are appended as read, without the repair applied to child
    // attributes.
    agregaCadena(cadena, emisor.attribute(QStringLiteral("rfc")));
    agregaCadena(cadena, emisor.attribute(QStringLiteral("nombre")));
    agregaDireccion(cadena, hijo(emisor, QStringLiteral("cfdi:DomicilioFiscal")));
    agregaDireccion(cadena, hijo(emisor, QStringLiteral("cfdi:ExpedidoEn")));
    agregaCadena(cadena, deHijo(emisor, QStringLiteral("cfdi:RegimenFiscal"), QStringLiteral("Regimen")));

    const QDomElement receptor = hijo(c, QStringLiteral("cfdi:Receptor"));
    agregaCadena(cadena, receptor.attribute(QStringLiteral("rfc")));
    agregaCadena(cadena, receptor.attribute(QStringLiteral("nombre")));
    agregaDireccion(cadena, hijo(receptor, QStringLiteral("cfdi:Domicilio")));

    const QDomElement conceptos = hijo(c, QStringLiteral("cfdi:Conceptos"));
    // Every child element of cfdi:Conceptos is taken as a concept, whatever its name, in document
    // order.
    for (QDomElement concepto = hijo(conceptos, {}); !concepto.isNull(); concepto = concepto.nextSiblingElement()) {
        for (const char* a : {"cantidad", "unidad", "noIdentificacion", "descripcion", "valorUnitario", "importe"})
            agregaCadena(cadena, ReparaUtf8LeidoComoAnsi(concepto.attribute(QLatin1String(a))));
        const QString aduanera = QStringLiteral("cfdi:InformacionAduanera");
        // A concept may repeat cfdi:InformacionAduanera; each occurrence adds its three values in
        // turn.
        for (QDomElement a = hijo(concepto, aduanera); !a.isNull(); a = a.nextSiblingElement(aduanera))
            for (const char* n : {"numero", "fecha", "aduana"})
                agregaCadena(cadena, ReparaUtf8LeidoComoAnsi(a.attribute(QLatin1String(n))));
        agregaCadena(cadena, deHijo(concepto, QStringLiteral("cfdi:CuentaPredial"), QStringLiteral("numero")));
    }

    const QDomElement retenciones = hijo(impuestos, QStringLiteral("cfdi:Retenciones"));
    // Every withholding comes first, then the withheld total, then every transfer and its total.
    for (QDomElement r = hijo(retenciones, {}); !r.isNull(); r = r.nextSiblingElement())
        for (const char* a : {"impuesto", "importe"})
            agregaCadena(cadena, ReparaUtf8LeidoComoAnsi(r.attribute(QLatin1String(a))));
    agregaCadena(cadena, impuestos.attribute(QStringLiteral("totalImpuestosRetenidos")));
    const QDomElement traslados = hijo(impuestos, QStringLiteral("cfdi:Traslados"));
    for (QDomElement t = hijo(traslados, {}); !t.isNull(); t = t.nextSiblingElement())
        for (const char* a : {"impuesto", "tasa", "importe"})
            agregaCadena(cadena, ReparaUtf8LeidoComoAnsi(t.attribute(QLatin1String(a))));
    agregaCadena(cadena, impuestos.attribute(QStringLiteral("totalImpuestosTrasladados")));
    return cadena + QLatin1Char('|');
}

QString DocumentoCfd::cadenaOriginalTimbre() const
{
    const QDomElement c = comprobante();
    if (c.isNull())
        return {};
    // Without a complement or stamp every value is empty, and the result is just "|||".
    const QDomElement complemento = hijo(c, nombreDeNodo(Nodo::Complemento));
    QString cadena = QStringLiteral("||");
    for (const char* a : {"version", "UUID", "FechaTimbrado", "selloCFD", "noCertificadoSAT"})
        agregaCadena(cadena, deHijo(complemento, kTimbre, QLatin1String(a)));
    return cadena + QLatin1Char('|');
}

QString DocumentoCfd::textoQr() const
{
    // An empty or missing total throws through numero.
    const double total = numero(atributo(QStringLiteral("total")));
    // "%017.6f" pads to seventeen characters with six decimals, which leaves ten integer digits:
    // 1234.5 becomes "0000001234.500000".
    return QStringLiteral("?re=") + atributo(QStringLiteral("rfc"), Nodo::Emisor) + QStringLiteral("&rr=")
        + atributo(QStringLiteral("rfc"), Nodo::Receptor) + QStringLiteral("&tt=")
        + QString::asprintf("%017.6f", total) + QStringLiteral("&id=")
        + atributo(QStringLiteral("UUID"), Nodo::Complemento, kTimbre);
}

QImage DocumentoCfd::codigoQr() const
{
    // Three pixels per module, no quiet zone, on the 113-pixel square the formats reserve.
    const QImage modulos = CodigoQr(textoQr(), CorreccionQr::Baja, 0);
    if (modulos.isNull())
        throw error(QStringLiteral("No se pudo generar el código QR."));
    constexpr int kLado = 113;
    constexpr int kPixeles = 3;
    QImage imagen(kLado, kLado, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    // Each module becomes a 3 × 3 block from the top-left. A 37-module code covers 111 pixels and
    // leaves a two-pixel white strip on the right and bottom.
    pintor.drawImage(QRect(0, 0, modulos.width() * kPixeles, modulos.height() * kPixeles), modulos);
    return imagen;
}

QDateTime DocumentoCfd::fechaHora(const QString& texto)
{
    QDateTime fecha = QDateTime::fromString(texto.trimmed(), Qt::ISODateWithMs);
    if (!fecha.isValid())
        throw error(QStringLiteral("\"%1\" no es una fecha y hora ISO 8601 válida.").arg(texto));
    // Text with no offset parses as local time. Relabelling it UTC keeps the clock reading, while
    // text with an offset is converted: 10:00 at -06:00 becomes 16:00.
    if (fecha.timeSpec() == Qt::LocalTime)
        fecha.setTimeSpec(Qt::UTC);
    return fecha.toUTC();
}

double DocumentoCfd::numero(const QString& texto)
{
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    if (!ok)
        throw error(QStringLiteral("\"%1\" no es un número válido.").arg(texto));
    return n;
}
