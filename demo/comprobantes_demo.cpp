/*
 * Generates demo CFDI XML for sale and purchase documents already in the ERP and stores it.
 * sales() reads invoices and returns with their customer address and lines, then writes rows to
 * USOS_FOLIOS_FISCALES for the first five: four with different Variante values and one with no
 * XML. purchases() writes the first two purchases to cfd_recibidos, one as a CFDI and one in a
 * supplier's own format. xmlComprobante() turns a Comprobante into XML, computing subtotal, taxes
 * and total from its concepts. uuid() and sello() derive stamp ids and seals from document ids.
 */
#include "comprobantes_demo.h"

#include "insert_statement.h"

#include "db/query.h"
#include "money/money.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QUuid>
#include <QXmlStreamWriter>

#include <vector>

namespace {

// What each stamped document shows besides the ordinary.
enum class Variante {
    Ordinaria,
    BlancoTuberiaRegimenes, // a blank optional attribute, '|' and a line break, two tax regimes
    AduanaRetenciones,      // customs data, withheld and transferred taxes
    Parcialidad,            // an instalment of the first invoice
    Donativo,               // the donation complement
};

struct Domicilio {
    // In the order of the original chain: calle, noExterior, noInterior,
    // colonia, localidad, referencia, municipio, estado, pais, codigoPostal.
    QStringList valores;
};

struct Parte {
    QString rfc;
    QString nombre;
    Domicilio domicilio;
};

struct Concepto {
    QString cantidad;
    QString unidad;
    QString clave;
    QString descripcion;
    // valorUnitario and importe are each rounded to cents separately; see conceptos().
    Money valorUnitario;
    Money importe;
};

// A document as it will be written. serie, folio and fecha come from the ERP document; emisor and
// receptor depend on whether it is a sale or a purchase.
struct Comprobante {
    int id = 0;
    QString serie;
    QString folio;
    QDateTime fecha;
    QString tipo = QStringLiteral("ingreso");
    Parte emisor;
    Parte receptor;
    std::vector<Concepto> conceptos;
    Variante variante = Variante::Ordinaria;
    // The invoice an instalment pays.
    QString uuidOriginal;
    QDateTime fechaOriginal;
    // For an instalment, the original invoice's concepts plus 16 %, set by sales().
    Money montoOriginal;
};

// Attribute names indexed like Domicilio::valores; escribeDomicilio pairs the two lists by
// position.
const QStringList kAtributosDomicilio = {
    QStringLiteral("calle"),     QStringLiteral("noExterior"), QStringLiteral("noInterior"), QStringLiteral("colonia"),
    QStringLiteral("localidad"), QStringLiteral("referencia"), QStringLiteral("municipio"),  QStringLiteral("estado"),
    QStringLiteral("pais"),      QStringLiteral("codigoPostal")};

// The company's fixed address, used for the company and also for every supplier. Interior number
// and reference are empty, so escribeDomicilio leaves them out.
const Domicilio kDomicilioEmpresa{{QStringLiteral("Av. Federalismo Norte"), QStringLiteral("1450"), QString(),
                                   QStringLiteral("Santa Elena Alcalde"), QStringLiteral("Guadalajara"), QString(),
                                   QStringLiteral("Guadalajara"), QStringLiteral("Jalisco"), QStringLiteral("México"),
                                   QStringLiteral("44220")}};

QString uuid(int id)
{
    // A name-based version 5 UUID from a fixed namespace and the decimal id, in upper case without
    // braces. The same id always yields the same UUID, so an instalment can cite the stamp UUID of
    // the invoice it pays.
    static const QUuid espacio(QStringLiteral("{6b1f3c0e-2d4a-4f7b-9a51-0c8e7d2f4a10}"));
    return QUuid::createUuidV5(espacio, QString::number(id)).toString(QUuid::WithoutBraces).toUpper();
}

// A made-up seal of the length of a real one (RSA 1024 in base64).
QString sello(const QString& semilla)
{
    // Two SHA-512 digests make 128 bytes, which base64 turns into 172 characters.
    QByteArray bytes = QCryptographicHash::hash(semilla.toUtf8(), QCryptographicHash::Sha512);
    bytes += QCryptographicHash::hash(bytes, QCryptographicHash::Sha512);
    return QString::fromLatin1(bytes.toBase64());
}

QString fechaIso(const QDateTime& fecha)
{
    // Precision is seconds, with no time zone offset.
    return fecha.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

void escribeDomicilio(QXmlStreamWriter& w, const QString& elemento, const Domicilio& d)
{
    w.writeStartElement(elemento);
    for (int i = 0; i < kAtributosDomicilio.size(); ++i) {
        // QStringList::value gives an empty string past the end, so a shorter list just omits the
        // later attributes. Blank values are trimmed to nothing and never written.
        if (!d.valores.value(i).trimmed().isEmpty())
            w.writeAttribute(kAtributosDomicilio[i], d.valores.value(i).trimmed());
    }
    w.writeEndElement();
}

QString xmlComprobante(const Comprobante& c)
{
    const Variante v = c.variante;
    Money subtotal;
    for (const Concepto& concepto : c.conceptos)
        subtotal += concepto.importe;
    // Example: subtotal 1000.00 gives IVA 160.00. With retentions, ISR is 100.00 and withheld IVA
    // is 106.67 (two thirds of 160, rounded), so total = 1000 + 160 − 100 − 106.67 = 953.33.
    const Money iva = (subtotal * 0.16).roundedToCents();
    const bool retiene = v == Variante::AduanaRetenciones;
    const Money isrRetenido = retiene ? (subtotal * 0.10).roundedToCents() : Money();
    const Money ivaRetenido = retiene ? (iva * (2.0 / 3.0)).roundedToCents() : Money();
    const Money total = subtotal + iva - isrRetenido - ivaRetenido;

    QString xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("cfdi:Comprobante"));
    w.writeAttribute(QStringLiteral("xmlns:cfdi"), QStringLiteral("http://www.sat.gob.mx/cfd/3"));
    w.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    if (v == Variante::Donativo)
        w.writeAttribute(QStringLiteral("xmlns:donat"), QStringLiteral("http://www.sat.gob.mx/donat"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("3.2"));
    w.writeAttribute(QStringLiteral("serie"), c.serie);
    w.writeAttribute(QStringLiteral("folio"), c.folio);
    w.writeAttribute(QStringLiteral("fecha"), fechaIso(c.fecha));
    // selloCFD in the stamp uses the same seed, so it equals this seal. The certificate seed is
    // constant, so it is the same for every document.
    w.writeAttribute(QStringLiteral("sello"), sello(QStringLiteral("emisor") + uuid(c.id)));
    // Only the instalment is paid in parts, as 1 of 2, and uses method 02.
    w.writeAttribute(QStringLiteral("formaDePago"), v == Variante::Parcialidad ? QStringLiteral("Parcialidad 1 de 2")
                                                                                : QStringLiteral("PAGO EN UNA SOLA EXHIBICION"));
    w.writeAttribute(QStringLiteral("noCertificado"), QStringLiteral("00001000000301234567"));
    w.writeAttribute(QStringLiteral("certificado"), sello(QStringLiteral("certificado")));
    // Present but blank: it must leave no trace in the original chain.
    if (v == Variante::BlancoTuberiaRegimenes)
        w.writeAttribute(QStringLiteral("condicionesDePago"), QStringLiteral("   "));
    w.writeAttribute(QStringLiteral("subTotal"), subtotal.toString(2));
    w.writeAttribute(QStringLiteral("TipoCambio"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("Moneda"), QStringLiteral("MXN"));
    w.writeAttribute(QStringLiteral("total"), total.toString(2));
    w.writeAttribute(QStringLiteral("tipoDeComprobante"), c.tipo);
    w.writeAttribute(QStringLiteral("metodoDePago"), v == Variante::Parcialidad ? QStringLiteral("02") : QStringLiteral("01"));
    w.writeAttribute(QStringLiteral("LugarExpedicion"), QStringLiteral("Guadalajara, Jalisco"));
    // The instalment cites the original invoice's UUID, series FA, date and amount with IVA.
    if (v == Variante::Parcialidad) {
        w.writeAttribute(QStringLiteral("NumCtaPago"), QStringLiteral("4152"));
        w.writeAttribute(QStringLiteral("FolioFiscalOrig"), c.uuidOriginal);
        w.writeAttribute(QStringLiteral("SerieFolioFiscalOrig"), QStringLiteral("FA"));
        w.writeAttribute(QStringLiteral("FechaFolioFiscalOrig"), fechaIso(c.fechaOriginal));
        w.writeAttribute(QStringLiteral("MontoFolioFiscalOrig"), c.montoOriginal.toString(2));
    }

    w.writeStartElement(QStringLiteral("cfdi:Emisor"));
    w.writeAttribute(QStringLiteral("rfc"), c.emisor.rfc);
    w.writeAttribute(QStringLiteral("nombre"), c.emisor.nombre);
    escribeDomicilio(w, QStringLiteral("cfdi:DomicilioFiscal"), c.emisor.domicilio);
    escribeDomicilio(w, QStringLiteral("cfdi:ExpedidoEn"), c.emisor.domicilio);
    // writeEmptyElement followed by writeAttribute puts the attributes on the empty element just
    // opened. BlancoTuberiaRegimenes adds a second regime.
    w.writeEmptyElement(QStringLiteral("cfdi:RegimenFiscal"));
    w.writeAttribute(QStringLiteral("Regimen"), QStringLiteral("Régimen General de Ley Personas Morales"));
    if (v == Variante::BlancoTuberiaRegimenes) {
        w.writeEmptyElement(QStringLiteral("cfdi:RegimenFiscal"));
        w.writeAttribute(QStringLiteral("Regimen"), QStringLiteral("Régimen de Incorporación Fiscal"));
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("cfdi:Receptor"));
    w.writeAttribute(QStringLiteral("rfc"), c.receptor.rfc);
    w.writeAttribute(QStringLiteral("nombre"), c.receptor.nombre);
    escribeDomicilio(w, QStringLiteral("cfdi:Domicilio"), c.receptor.domicilio);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("cfdi:Conceptos"));
    // primero marks the first concept, the only one that gets the '|' and line break in its
    // description or the customs data.
    bool primero = true;
    for (const Concepto& concepto : c.conceptos) {
        w.writeStartElement(QStringLiteral("cfdi:Concepto"));
        w.writeAttribute(QStringLiteral("cantidad"), concepto.cantidad);
        w.writeAttribute(QStringLiteral("unidad"), concepto.unidad);
        w.writeAttribute(QStringLiteral("noIdentificacion"), concepto.clave);
        w.writeAttribute(QStringLiteral("descripcion"),
                         primero && v == Variante::BlancoTuberiaRegimenes
                             ? concepto.descripcion + QStringLiteral(" | tramo de 6 m\nsin cople")
                             : concepto.descripcion);
        w.writeAttribute(QStringLiteral("valorUnitario"), concepto.valorUnitario.toString(2));
        w.writeAttribute(QStringLiteral("importe"), concepto.importe.toString(2));
        if (primero && v == Variante::AduanaRetenciones) {
            // Two customs entries, each an empty cfdi:InformacionAduanera inside the first
            // concept.
            const char* pedimentos[][3] = {{"16 47 3807 6001234", "2026-09-14", "Manzanillo"},
                                           {"16 24 3455 6000877", "2026-10-02", "Nuevo Laredo"}};
            for (const auto& p : pedimentos) {
                w.writeEmptyElement(QStringLiteral("cfdi:InformacionAduanera"));
                w.writeAttribute(QStringLiteral("numero"), QString::fromLatin1(p[0]));
                w.writeAttribute(QStringLiteral("fecha"), QString::fromLatin1(p[1]));
                w.writeAttribute(QStringLiteral("aduana"), QString::fromLatin1(p[2]));
            }
        }
        w.writeEndElement();
        primero = false;
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("cfdi:Impuestos"));
    // Retained totals and the Retenciones block appear only for AduanaRetenciones, as ISR plus
    // withheld IVA, e.g. 100.00 + 106.67 = 206.67. One IVA transfer at 16 % is written for every
    // variant.
    if (retiene)
        w.writeAttribute(QStringLiteral("totalImpuestosRetenidos"), (isrRetenido + ivaRetenido).toString(2));
    w.writeAttribute(QStringLiteral("totalImpuestosTrasladados"), iva.toString(2));
    if (retiene) {
        w.writeStartElement(QStringLiteral("cfdi:Retenciones"));
        for (const auto& [impuesto, importe] : {std::pair{QStringLiteral("ISR"), isrRetenido},
                                                std::pair{QStringLiteral("IVA"), ivaRetenido}}) {
            w.writeEmptyElement(QStringLiteral("cfdi:Retencion"));
            w.writeAttribute(QStringLiteral("impuesto"), impuesto);
            w.writeAttribute(QStringLiteral("importe"), importe.toString(2));
        }
        w.writeEndElement();
    }
    w.writeStartElement(QStringLiteral("cfdi:Traslados"));
    w.writeEmptyElement(QStringLiteral("cfdi:Traslado"));
    w.writeAttribute(QStringLiteral("impuesto"), QStringLiteral("IVA"));
    w.writeAttribute(QStringLiteral("tasa"), QStringLiteral("16.00"));
    w.writeAttribute(QStringLiteral("importe"), iva.toString(2));
    w.writeEndElement();
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("cfdi:Complemento"));
    // The stamp repeats the UUID from uuid(c.id) and is dated 95 seconds after the document.
    w.writeEmptyElement(QStringLiteral("tfd:TimbreFiscalDigital"));
    w.writeAttribute(QStringLiteral("xmlns:tfd"), QStringLiteral("http://www.sat.gob.mx/TimbreFiscalDigital"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    w.writeAttribute(QStringLiteral("UUID"), uuid(c.id));
    w.writeAttribute(QStringLiteral("FechaTimbrado"), fechaIso(c.fecha.addSecs(95)));
    w.writeAttribute(QStringLiteral("selloCFD"), sello(QStringLiteral("emisor") + uuid(c.id)));
    w.writeAttribute(QStringLiteral("noCertificadoSAT"), QStringLiteral("00001000000202864883"));
    w.writeAttribute(QStringLiteral("selloSAT"), sello(QStringLiteral("sat") + uuid(c.id)));
    // The donation complement sits inside cfdi:Complemento after the stamp; its namespace is
    // declared on the root only for this variant.
    if (v == Variante::Donativo) {
        w.writeEmptyElement(QStringLiteral("donat:Donatarias"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
        w.writeAttribute(QStringLiteral("noAutorizacion"), QStringLiteral("0101010"));
        w.writeAttribute(QStringLiteral("fechaAutorizacion"), QStringLiteral("2015-05-12"));
        w.writeAttribute(QStringLiteral("leyenda"),
                         QStringLiteral("Este comprobante ampara un donativo, el cual será destinado por la donataria a "
                                        "los fines propios de su objeto social."));
    }
    w.writeEndElement();

    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

Domicilio domicilio(const db::Query& q)
{
    // Values follow the order of kAtributosDomicilio: POBLACION fills localidad and CIUDAD fills
    // municipio. The column names are those of the sales query.
    return {{q.string(QStringLiteral("NOMBRE_CALLE")), q.string(QStringLiteral("NUM_EXTERIOR")),
             q.string(QStringLiteral("NUM_INTERIOR")), q.string(QStringLiteral("COLONIA")),
             q.string(QStringLiteral("POBLACION")), q.string(QStringLiteral("REFERENCIA")),
             q.string(QStringLiteral("CIUDAD")), q.string(QStringLiteral("ESTADO")), q.string(QStringLiteral("PAIS")),
             q.string(QStringLiteral("CODIGO_POSTAL"))}};
}

// Runs sql, which must take an :id parameter, and closes q so the caller can prepare it again.
// cantidad keeps up to 10 significant digits, so 3 gives "3" and 2.5 gives "2.5". importe is the
// unrounded unit price times units, rounded once.
std::vector<Concepto> conceptos(db::Query& q, const QString& sql, int id)
{
    std::vector<Concepto> lista;
    q.prepare(sql);
    q.setParam(QStringLiteral("id"), id);
    q.execute();
    while (q.next())
        lista.push_back({QString::number(q.toDouble(QStringLiteral("UNIDADES")), 'g', 10), q.string(QStringLiteral("UNIDAD")),
                         q.string(QStringLiteral("CLAVE_ARTICULO")), q.string(QStringLiteral("NOMBRE")),
                         q.toMoney(QStringLiteral("PRECIO_UNITARIO")).roundedToCents(),
                         (q.toMoney(QStringLiteral("PRECIO_UNITARIO")) * q.toDouble(QStringLiteral("UNIDADES"))).roundedToCents()});
    q.close();
    return lista;
}

Parte empresa(db::Query& q)
{
    // RFC and Nombre are children of the root registry entry DatosEmpresa (padre_id = 0); the
    // address is always kDomicilioEmpresa.
    const QString dato = QStringLiteral("select r.valor from registry r join registry e on e.elemento_id = r.padre_id"
                                        " where e.nombre = 'DatosEmpresa' and e.padre_id = 0 and r.nombre = :nombre");
    return {q.scalar(dato, {{QStringLiteral("nombre"), QStringLiteral("RFC")}}).toString(),
            q.scalar(dato, {{QStringLiteral("nombre"), QStringLiteral("Nombre")}}).toString(), kDomicilioEmpresa};
}

} // namespace

void ComprobantesDemo::generate()
{
    // Sales first, then purchases; each reserves its own row ids from ID_DOCTOS, one per row.
    sales();
    purchases();
}

void ComprobantesDemo::sales()
{
    db::Query q(m_attachment, m_transaction);
    // Text values are trimmed before use, so the folio split and the blank-RFC check see no
    // surrounding spaces.
    q.setTrimText(true);
    const Parte emisor = empresa(q);
    // Documents of type F and D, with tipo_docto desc putting F first. The address is the
    // customer's principal one, otherwise the lowest id; left joins keep customers without an
    // address, with empty fields.
    q.prepare(QStringLiteral(
        "select d.docto_ve_id, d.tipo_docto, d.folio, d.fecha, c.nombre, dc.rfc_curp, dc.nombre_calle, dc.num_exterior,"
        " dc.num_interior, dc.colonia, dc.poblacion, dc.referencia, ci.nombre as ciudad, es.nombre as estado,"
        " pa.nombre as pais, dc.codigo_postal"
        " from doctos_ve d join clientes c on c.cliente_id = d.cliente_id"
        " left join dirs_clientes dc on dc.dir_cli_id = (select first 1 x.dir_cli_id from dirs_clientes x"
        "   where x.cliente_id = c.cliente_id order by x.es_dir_ppal desc, x.dir_cli_id)"
        " left join ciudades ci on ci.ciudad_id = dc.ciudad_id left join estados es on es.estado_id = dc.estado_id"
        " left join paises pa on pa.pais_id = dc.pais_id"
        " where d.tipo_docto in ('F', 'D') order by d.tipo_docto desc, d.docto_ve_id"));
    q.execute();
    std::vector<Comprobante> documentos;
    while (q.next()) {
        Comprobante c;
        c.id = q.toInt(QStringLiteral("DOCTO_VE_ID"));
        const QString folio = q.string(QStringLiteral("FOLIO"));
        // Example: folio "FA000123" gives serie "FA" and folio "123".
        c.serie = folio.left(2);
        c.folio = QString::number(folio.mid(2).toInt());
        // The time is 10:00 plus id mod 480 minutes, so between 10:00 and 17:59; id 1000 gives
        // 10:40.
        c.fecha = QDateTime(q.date(QStringLiteral("FECHA")), QTime(10, 0).addSecs(60 * (c.id % 480)));
        c.tipo = q.string(QStringLiteral("TIPO_DOCTO")) == QLatin1String("D") ? QStringLiteral("egreso")
                                                                               : QStringLiteral("ingreso");
        c.emisor = emisor;
        const QString rfc = q.string(QStringLiteral("RFC_CURP"));
        // A blank RFC is replaced by a fixed generic one.
        c.receptor = {rfc.isEmpty() ? QStringLiteral("XAXX010101000") : rfc, q.string(QStringLiteral("NOMBRE")), domicilio(q)};
        documentos.push_back(c);
    }
    q.close();
    const QString lineas = QStringLiteral(
        "select l.unidades, a.unidad_venta as unidad, l.clave_articulo, a.nombre, l.precio_unitario"
        " from doctos_ve_det l join articulos a on a.articulo_id = l.articulo_id where l.docto_ve_id = :id"
        " order by l.posicion");
    // Lines are read only after the header query is closed, since conceptos() reuses the same q.
    for (Comprobante& c : documentos)
        c.conceptos = conceptos(q, lineas, c.id);

    // Invoices first, then returns: the fifth document has its row without XML, the rest none.
    const Variante variantes[] = {Variante::BlancoTuberiaRegimenes, Variante::AduanaRetenciones, Variante::Parcialidad,
                                  Variante::Donativo};
    InsertStatement usos(m_attachment, m_transaction, QStringLiteral("USOS_FOLIOS_FISCALES"),
                         {QStringLiteral("uso_folio_id"), QStringLiteral("docto_id"), QStringLiteral("sistema_origen"),
                          QStringLiteral("folio"), QStringLiteral("xml")});
    // i runs to std::size(variantes) inclusive. Documents 0 to 3 get the four variants in order,
    // document 4 gets a row with null xml, and later ones get nothing; with fewer documents the
    // loop simply stops.
    for (size_t i = 0; i < documentos.size() && i <= std::size(variantes); ++i) {
        Comprobante& c = documentos[i];
        const int id = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_DOCTOS"), 1);
        if (i == std::size(variantes)) {
            usos.insert({id, c.id, QStringLiteral("VE"), c.serie + c.folio, QVariant()});
            continue;
        }
        c.variante = variantes[i];
        // The instalment cites document 0 with its UUID, its date and its concepts' sum plus 16 %,
        // so 1000.00 gives 1160.00.
        if (c.variante == Variante::Parcialidad) {
            const Comprobante& original = documentos[0];
            c.uuidOriginal = uuid(original.id);
            c.fechaOriginal = original.fecha;
            for (const Concepto& concepto : original.conceptos)
                c.montoOriginal += concepto.importe;
            c.montoOriginal = (c.montoOriginal * 1.16).roundedToCents();
        }
        // folio is serie and number joined, such as "FA123".
        usos.insert({id, c.id, QStringLiteral("VE"), c.serie + c.folio, xmlComprobante(c)});
    }
}

void ComprobantesDemo::purchases()
{
    db::Query q(m_attachment, m_transaction);
    q.setTrimText(true);
    const Parte receptor = empresa(q);
    // Only the first two purchases of type C, by id.
    q.prepare(QStringLiteral("select first 2 d.docto_cm_id, d.folio, d.fecha, p.nombre, p.rfc from doctos_cm d"
                             " join proveedores p on p.proveedor_id = d.proveedor_id where d.tipo_docto = 'C'"
                             " order by d.docto_cm_id"));
    q.execute();
    std::vector<Comprobante> documentos;
    while (q.next()) {
        Comprobante c;
        c.id = q.toInt(QStringLiteral("DOCTO_CM_ID"));
        c.serie = QStringLiteral("P");
        // The series is always P; the number is the folio's last six characters without leading
        // zeros.
        c.folio = QString::number(q.string(QStringLiteral("FOLIO")).right(6).toInt());
        c.fecha = QDateTime(q.date(QStringLiteral("FECHA")), QTime(9, 30));
        // The supplier is the issuer but gets the company's address; the company is the receiver.
        c.emisor = {q.string(QStringLiteral("RFC")), q.string(QStringLiteral("NOMBRE")), kDomicilioEmpresa};
        c.receptor = receptor;
        documentos.push_back(c);
    }
    q.close();
    const QString lineas = QStringLiteral(
        "select l.unidades, l.umed as unidad, l.clave_articulo, a.nombre, l.precio_unitario"
        " from doctos_cm_det l join articulos a on a.articulo_id = l.articulo_id where l.docto_cm_id = :id"
        " order by l.posicion");
    InsertStatement recibidos(m_attachment, m_transaction, QStringLiteral("cfd_recibidos"),
                              {QStringLiteral("cfd_recibido_id"), QStringLiteral("docto_id"), QStringLiteral("uuid"),
                               QStringLiteral("xml")});
    for (size_t i = 0; i < documentos.size(); ++i) {
        Comprobante& c = documentos[i];
        c.conceptos = conceptos(q, lineas, c.id);
        const int id = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_DOCTOS"), 1);
        // The second supplier sent its own layout, which is not a CFDI.
        const QString xml = i == 0 ? xmlComprobante(c)
                                   : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                    "<Factura serie=\"%1\" folio=\"%2\" rfc=\"%3\" total=\"0\"/>\n")
                                         .arg(c.serie, c.folio, c.emisor.rfc);
        recibidos.insert({id, c.id, uuid(c.id), xml});
    }
}
