#pragma once

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QImage>
#include <QString>
#include <QStringList>

// The electronic invoice (CFDI up to version 3.2, "cfdi:" prefix, stamp
// tfd:TimbreFiscalDigital 1.0) that a report format has loaded, and what the
// format reads from it. Elements are found by their qualified name as
// written.
//
// A document without cfdi:Comprobante is loaded, but each read shows
// "El XML no es un tipo de cfdi válido" and gives an empty text. Reading
// before any load, malformed XML and conversions that fail throw
// std::runtime_error for the report run.
class DocumentoCfd {
public:
    enum class Nodo { Comprobante = 1, Emisor = 2, Receptor = 3, Impuestos = 5, Complemento = 6 };

    // Replaces the current document. A document with a DTD is refused
    // (nothing is fetched or expanded; an invoice never has one) and the
    // current document stays.
    void carga(const QString& xml);
    bool cargado() const { return !m_documento.isNull(); }

    // An attribute of the node, or of its child `subnodo` when given (empty
    // when either is missing). Attributes of cfdi:Comprobante and of a child
    // are repaired when they are UTF-8 misread as ANSI.
    QString atributo(const QString& nombre, Nodo nodo = Nodo::Comprobante, const QString& subnodo = {}) const;

    // The ten address attributes (calle, noExterior, noInterior, colonia,
    // localidad, referencia, municipio, estado, pais, codigoPostal) of a
    // child of cfdi:Emisor such as cfdi:DomicilioFiscal.
    QStringList direccionEmisor(const QString& subnodo) const;

    QString cadenaOriginal() const;
    QString cadenaOriginalTimbre() const;

    // The text of the QR code: emitter and receiver tax ids, total with ten
    // integer digits and six decimals, stamp UUID.
    QString textoQr() const;
    // 113 x 113 pixels, three per module, no quiet zone; a larger code is cut.
    QImage codigoQr() const;

    // An ISO 8601 attribute as universal time (no offset: taken as universal).
    static QDateTime fechaHora(const QString& texto);
    // A number with decimal point '.'.
    static double numero(const QString& texto);

private:
    // cfdi:Comprobante, or a null element after showing the message.
    QDomElement comprobante() const;

    QDomDocument m_documento;
};
