/*
 * Builds the report library's script functions and adds them to a RegistroFunciones. Each one is a
 * Funcion that holds a name, a toolbox category, a declaration text and a lambda. The lambdas
 * capture the shared EstadoFuncionesReporte by reference, so the loaded CFD document, the query
 * and the session carry over between calls, and the state must outlive the registry. lee reads
 * parameters by position and escribe writes them, growing the list; a function's result goes at
 * the index after its last declared parameter. RegistraFuncionesReporte runs the groups in a fixed
 * order, which becomes the listing order.
 */
#include "printing/funciones_reporte.h"

#include "comun/mensaje.h"
#include "comun/texto.h"
#include "printing/catalogo_sat.h"
#include "printing/funcion_reporte.h"
#include "printing/funciones_texto.h"
#include "printing/xml_cfd_documento.h"

#include <functional>

namespace {

// Toolbox categories the designer lists the functions under.
const QString kCatalogos = QStringLiteral("CatalogosExtMsp");
const QString kCfd = QStringLiteral("CfdMsg");
const QString kTexto = QStringLiteral("String");
const QString kFechaHora = QStringLiteral("Date-time");
const QString kConversion = QStringLiteral("Conversion");

using Parametros = QVariantList;

// Wraps a lambda as a FuncionReporte; the name, category and declaration are fixed at
// construction.
class Funcion : public FuncionReporte {
public:
    Funcion(QString nombre, QString categoria, QString declaracion, std::function<void(Parametros&)> cuerpo)
        : m_nombre(std::move(nombre))
        , m_categoria(std::move(categoria))
        , m_declaracion(std::move(declaracion))
        , m_cuerpo(std::move(cuerpo))
    {
    }

    QString nombre() const override { return m_nombre; }
    QString categoria() const override { return m_categoria; }
    QString declaracion() const override { return m_declaracion; }
    void ejecuta(Parametros& p) override { m_cuerpo(p); }

private:
    QString m_nombre;
    QString m_categoria;
    QString m_declaracion;
    std::function<void(Parametros&)> m_cuerpo;
};

// A script that passes fewer arguments than declared reads an invalid QVariant here, which
// converts to empty text, 0 or false.
QVariant lee(const Parametros& p, int posicion)
{
    return posicion < p.size() ? p.at(posicion) : QVariant();
}

// The result after the last parameter, and "var" parameters, by position.
void escribe(Parametros& p, int posicion, const QVariant& valor)
{
    // Resizing pads with invalid QVariants, so writing position 3 into a list of one element
    // leaves four entries.
    if (p.size() <= posicion)
        p.resize(posicion + 1);
    p[posicion] = valor;
}

// Registers the functions; they refer to the state, not to the registrar.
class Registrador {
public:
    Registrador(RegistroFunciones& registro, EstadoFuncionesReporte& estado)
        : m_registro(registro)
        , e(estado)
    {
    }

    void registra(const char* nombre, const QString& categoria, const char* declaracion,
                  std::function<void(Parametros&)> cuerpo)
    {
        // The name and declaration are UTF-8 literals. Registering a name that is already present
        // throws from RegistroFunciones.
        m_registro.registra(std::make_unique<Funcion>(QString::fromUtf8(nombre), categoria,
                                                      QString::fromUtf8(declaracion), std::move(cuerpo)));
    }

    void catalogosSat()
    {
        // A key that no line has leaves an empty text to the script.
        registra("GetBancoDestinoSAT", kCatalogos, "function GetBancoDestinoSAT(Clave:string): string;", [&e = e](Parametros& p) {
            // Only the first '|'-separated field of the text found is returned: a found text of
            // "NOMBRE|X" gives "NOMBRE". A key that is not found gives an empty string.
            const auto resto = BuscaEnCatalogoSat(e.carpetaCatalogosSat, kCatalogoBancosSat, lee(p, 0).toString());
            escribe(p, 1, resto ? resto->section(QLatin1Char('|'), 0, 0) : QString());
        });
        registra("GetMetodoPagoSAT", kCatalogos, "function GetMetodoPagoSAT(Clave:string): string;", [&e = e](Parametros& p) {
            // This catalogue's text is returned whole; a key that is not found gives an empty
            // string.
            escribe(p, 1, BuscaEnCatalogoSat(e.carpetaCatalogosSat, kMetodosPagoSat, lee(p, 0).toString()).value_or(QString()));
        });
    }

    void lectoresCfd()
    {
        using Nodo = DocumentoCfd::Nodo;
        registra("CfdLoadFromString", kTexto, "procedure CfdLoadFromString(XmlString: string);",
                 [&e = e](Parametros& p) { e.documento.carga(lee(p, 0).toString()); });
        registra("CfdGetCadenaOriginal", kTexto, "function CfdGetCadenaOriginal: string;",
                 [&e = e](Parametros& p) { escribe(p, 0, e.documento.cadenaOriginal()); });
        registra("CfdGetCadenaOriginalTimbre", kTexto, "function CfdGetCadenaOriginalTimbre: string;",
                 [&e = e](Parametros& p) { escribe(p, 0, e.documento.cadenaOriginalTimbre()); });
        // Helper registrations read a root attribute of the loaded document and write it at
        // position 0.
        atributo("CfdGetCfdGetVersion", kTexto, "function CfdGetCfdGetVersion: string;", "version");
        registra("CfdGetFechaHora", kFechaHora, "function CfdGetFechaHora: TDateTime;", [&e = e](Parametros& p) {
            // The attribute's text becomes a TDateTime through DocumentoCfd::fechaHora.
            escribe(p, 0, DocumentoCfd::fechaHora(e.documento.atributo(QStringLiteral("fecha"))));
        });
        registra("CfdGetFechaHoraTimbrado", kCfd, "function CfdGetFechaHoraTimbrado: TDateTime;", [&e = e](Parametros& p) {
            // Stamp attributes are read from the complement node tfd:TimbreFiscalDigital, not from
            // the root.
            escribe(p, 0, DocumentoCfd::fechaHora(e.documento.atributo(QStringLiteral("FechaTimbrado"), Nodo::Complemento,
                                                                       QStringLiteral("tfd:TimbreFiscalDigital"))));
        });
        atributo("CfdGetFormaDePago", kTexto, "function CfdGetFormaDePago: string;", "formaDePago");
        atributo("CfdGetNumParcialidad", kTexto, "function CfdGetFormaDePago: string;", "formaDePago");
        atributo("CfdGetLugarExpedicion", kTexto, "function CfdGetLugarExpedicion: string;", "LugarExpedicion");
        registra("CfdGetMetodoDePago", kTexto, "function CfdGetMetodoDePago: string;", [&e = e](Parametros& p) {
            QString metodo = e.documento.atributo(QStringLiteral("metodoDePago"));
            const QString cuenta = e.documento.atributo(QStringLiteral("NumCtaPago"));
            // The account number is appended only when present: method "A" with account "1234"
            // gives "A/1234".
            if (!cuenta.isEmpty())
                metodo += QLatin1Char('/') + cuenta;
            escribe(p, 0, metodo);
        });
        registra("CfdGetMetodoDePagoFromDocto", kTexto,
                 "function CfdGetMetodoDePagoFromDocto(aDoctoId: Integer; aClaveSistema, aNomTablaSistema: string): string;",
                 [&e = e](Parametros& p) {
                     // Looks up the stored XML by document id and system key; the third declared
                     // parameter is not read. When no XML is found a message box is shown and the
                     // previously loaded document stays, so the result at position 3 comes from
                     // it.
                     const auto xml = XmlCfdDocumento(e.sesion, lee(p, 0).toInt(), lee(p, 1).toString());
                     if (xml)
                         e.documento.carga(*xml);
                     else
                         Mensaje(QStringLiteral("No se encontro documento XML."), kAvisoSistema, mb::Ok);
                     escribe(p, 3, e.documento.atributo(QStringLiteral("metodoDePago")));
                 });
        atributo("CfdGetNumCtaPago", kTexto, "function CfdGetNumCtaPago: string;", "NumCtaPago");
        atributo("CfdGetSello", kTexto, "function CfdGetSello: string;", "sello");
        registra("CfdGetSelloSat", kTexto, "function CfdGetSelloSat: string;", [&e = e](Parametros& p) {
            escribe(p, 0, e.documento.atributo(QStringLiteral("selloSAT"), Nodo::Complemento, QStringLiteral("tfd:TimbreFiscalDigital")));
        });
        atributo("CfdGetSerieCert", kTexto, "function CfdGetSerieCert: string;", "noCertificado");
        registra("CfdGetSerieCertSat", kTexto, "function CfdGetSerieCertSat: string;", [&e = e](Parametros& p) {
            escribe(p, 0, e.documento.atributo(QStringLiteral("noCertificadoSAT"), Nodo::Complemento,
                                               QStringLiteral("tfd:TimbreFiscalDigital")));
        });
        // Each var parameter in turn receives the matching value from direccionEmisor. Positions
        // past the end of the returned list keep what the script passed.
        direccion("CfdGetDomicilioFiscal",
                  "procedure CfdGetDomicilioFiscal(Calle, NoExterior, NoInterior, Colonia, Localidad, Referencia, Municipio, "
                  "Estado, Pais, CodigoPostal: string);",
                  "cfdi:DomicilioFiscal");
        direccion("CfdGetExpedidoEn",
                  "procedure CfdGetExpedidoEn(Calle, NoExterior, NoInterior, Colonia, Localidad, Referencia, Municipio, Estado, "
                  "Pais, CodigoPostal: string);",
                  "cfdi:ExpedidoEn");
        // The picture parameter receives the bitmap as a QImage.
        registra("CfdGetQRCode", kCfd, "procedure CfdGetQRCode(aPicture: TPicture);",
                 [&e = e](Parametros& p) { escribe(p, 0, e.documento.codigoQr()); });
        registra("CfdGetComplementoDonat", kCfd,
                 "procedure CfdGetComplementoDonat(var NoAutorizacion: string;var FechaAutorizacion: TDateTime;var "
                 "LeyendaFiscalDonat:string);",
                 [&e = e](Parametros& p) {
                     // All three values come from the donat:Donatarias complement.
                     const QString donat = QStringLiteral("donat:Donatarias");
                     escribe(p, 0, e.documento.atributo(QStringLiteral("noAutorizacion"), Nodo::Complemento, donat));
                     const QString fecha = e.documento.atributo(QStringLiteral("fechaAutorizacion"), Nodo::Complemento, donat);
                     // Without a date in the document, the caller's value is written back
                     // unchanged instead of an empty date.
                     escribe(p, 1, fecha.isEmpty() ? lee(p, 1) : QVariant(DocumentoCfd::fechaHora(fecha)));
                     escribe(p, 2, e.documento.atributo(QStringLiteral("leyenda"), Nodo::Complemento, donat));
                 });
        registra("CfdGetDatosCobroParcialidad", kCfd,
                 "procedure CfdGetDatosCobroParcialidad(var FolioFiscalOrig: string;var SerieFolioFiscalOrig: string;var "
                 "FechaFolioFiscalOrig: TDateTime;var MontoFolioFiscalOrig: Double);",
                 [&e = e](Parametros& p) {
                     // These four are root attributes; the amount's text becomes a double through
                     // DocumentoCfd::numero.
                     const QString folio = e.documento.atributo(QStringLiteral("FolioFiscalOrig"));
                     const QString serie = e.documento.atributo(QStringLiteral("SerieFolioFiscalOrig"));
                     const QDateTime fecha = DocumentoCfd::fechaHora(e.documento.atributo(QStringLiteral("FechaFolioFiscalOrig")));
                     const double monto = DocumentoCfd::numero(e.documento.atributo(QStringLiteral("MontoFolioFiscalOrig")));
                     escribe(p, 0, folio);
                     escribe(p, 1, serie);
                     escribe(p, 2, fecha);
                     escribe(p, 3, monto);
                 });
    }

    void generales()
    {
        registra("Chr", kConversion, "function Chr(Value: Integer): Char;",
                 [](Parametros& p) { escribe(p, 1, QString(QChar(char16_t(lee(p, 0).toInt())))); });
        registra("CurrToStr", kConversion, "function Chr(Value: Currency): String;",
                 [](Parametros& p) { escribe(p, 1, CurrToStr(Money::fromDouble(lee(p, 0).toDouble()))); });
        registra("GetParam", kCatalogos,
                 "procedure GetParam(Reporte: TppReport; NombreParametro: string;var Valor:Variant;var Tipo: string);",
                 [](Parametros& p) { escribe(p, 3, QStringLiteral("C")); });
    }

    void consulta()
    {
        // All the query functions forward to the one shared e.consulta. A script's SetQuery,
        // SetParamValue and OpenQuery, and the later cursor calls, therefore act on the same query
        // across separate calls.
        registra("SetQuery", kTexto, " procedure SetQuery(Query: string);",
                 [&e = e](Parametros& p) { e.consulta.SetQuery(lee(p, 0).toString()); });
        registra("SetParamValue", kTexto, " procedure SetParamValue(ParamName: string; Valor:variant);",
                 [&e = e](Parametros& p) { e.consulta.SetParamValue(lee(p, 0).toString(), lee(p, 1)); });
        registra("OpenQuery", kTexto, " procedure OpenQuery;", [&e = e](Parametros&) { e.consulta.OpenQuery(); });
        registra("Next", kTexto, " procedure Next;", [&e = e](Parametros&) { e.consulta.Next(); });
        // Eof has no parameters, so its result goes at position 0.
        registra("Eof", kTexto, " Function Eof:Boolean;", [&e = e](Parametros& p) { escribe(p, 0, e.consulta.Eof()); });
        registra("First", kTexto, " procedure First;", [&e = e](Parametros&) { e.consulta.First(); });
        registra("GetfieldAsDate", kConversion, " function GetFieldAsDate(FieldName:String):TDate;",
                 [&e = e](Parametros& p) { escribe(p, 1, e.consulta.GetFieldAsDate(lee(p, 0).toString())); });
        registra("GetfieldAsFloat", kConversion, " function GetFieldAsFloat(FieldName:String):Double;",
                 [&e = e](Parametros& p) { escribe(p, 1, e.consulta.GetFieldAsFloat(lee(p, 0).toString())); });
        registra("GetfieldAsInteger", kConversion, " function GetFieldAsInteger(FieldName:String):Integer;",
                 [&e = e](Parametros& p) { escribe(p, 1, e.consulta.GetFieldAsInteger(lee(p, 0).toString())); });
        registra("GetfieldAsString", kTexto, " function GetFieldAsString(FieldName:String):String;",
                 [&e = e](Parametros& p) { escribe(p, 1, e.consulta.GetFieldAsString(lee(p, 0).toString())); });
        registra("CloseQuery", kTexto, " procedure ClosseQuery;", [&e = e](Parametros&) { e.consulta.CloseQuery(); });
    }

    void textoYNumeros()
    {
        registra("DesglTextoImpteLetra", kTexto,
                 "function DesgTextoImpte(TextoImpteLetra: string; var LeyendaMoneda,LeyendaAlFinal:string):Boolean;",
                 [](Parametros& p) {
                     // The current values of the var parameters go in so DesglTextoImpteLetra can
                     // update them. Position 3, the Boolean result, is always true.
                     QString moneda = lee(p, 1).toString();
                     QString alFinal = lee(p, 2).toString();
                     DesglTextoImpteLetra(lee(p, 0).toString(), &moneda, &alFinal);
                     escribe(p, 1, moneda);
                     escribe(p, 2, alFinal);
                     escribe(p, 3, true);
                 });
        registra("FolioSinJustificar", kTexto, "function  FolioSinJustificar(const S: string): string;",
                 [](Parametros& p) { escribe(p, 1, QuitaCeros(lee(p, 0).toString())); });
        // The language and capitals options are accepted and ignored.
        registra("GetCantidadStr", kTexto,
                 "function  GetCantidadStr(Numero: Extended; Ingles:boolean; Mayusculas:Boolean; LeyendaMoneda:String; "
                 "LeyendaFinal:string): string;",
                 [](Parametros& p) {
                     // Only the number and the two legend texts, at positions 0, 3 and 4, are
                     // passed; the result goes at 5.
                     escribe(p, 5, GetCantidadStr(lee(p, 0).toDouble(), lee(p, 3).toString(), lee(p, 4).toString()));
                 });
        registra("NumStr", kTexto,
                 "function NumStr(DispText:boolean; Cantidad:extended; Precision, Decimales, DecimalesMin: Integer; "
                 "Tipo:string): string;",
                 [](Parametros& p) { escribe(p, 6, NumStr(lee(p, 1).toDouble(), lee(p, 2).toInt(), lee(p, 3).toInt())); });
        registra("ProtegeNumTarjeta", kTexto,
                 "function ProtegeNumTarjeta(NumTarjeta: string; CaracterProteccion: Char; LongTerminacion: Integer): string;",
                 [](Parametros& p) {
                     const QString caracter = lee(p, 1).toString();
                     // An empty protection character passes a null QChar; otherwise only its first
                     // character is used.
                     escribe(p, 3, ProtegeNumTarjeta(lee(p, 0).toString(), caracter.isEmpty() ? QChar() : caracter.at(0),
                                                     lee(p, 2).toInt()));
                 });
        registra("RoundMin", kConversion, "function RoundMin(Cant,Min: Extended): Extended;",
                 [](Parametros& p) { escribe(p, 2, RoundMin(lee(p, 0).toDouble(), lee(p, 1).toDouble())); });
    }

private:
    void atributo(const char* nombre, const QString& categoria, const char* declaracion, const char* atributo)
    {
        // The attribute name is a string literal captured by pointer, so it stays valid for the
        // registry's lifetime.
        registra(nombre, categoria, declaracion, [&e = e, atributo](Parametros& p) {
            escribe(p, 0, e.documento.atributo(QLatin1String(atributo)));
        });
    }

    void direccion(const char* nombre, const char* declaracion, const char* nodo)
    {
        // The address functions are always listed under the text category.
        registra(nombre, kTexto, declaracion, [&e = e, nodo](Parametros& p) {
            const QStringList valores = e.documento.direccionEmisor(QLatin1String(nodo));
            for (int i = 0; i < valores.size(); ++i)
                escribe(p, i, valores.at(i));
        });
    }

    RegistroFunciones& m_registro;
    // The lambdas capture the state this refers to, not the Registrador, which is destroyed once
    // RegistraFuncionesReporte returns.
    EstadoFuncionesReporte& e;
};

} // namespace

void RegistraFuncionesReporte(RegistroFunciones& registro, EstadoFuncionesReporte& estado)
{
    // The order of these calls is the order in which funciones() lists the registrations.
    Registrador r(registro, estado);
    r.catalogosSat();
    r.lectoresCfd();
    r.generales();
    r.consulta();
    r.textoYNumeros();
}
