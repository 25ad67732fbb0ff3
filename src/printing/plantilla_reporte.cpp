/*
 * Parses a template's JSON into a PlantillaReporte, rejecting anything malformed with an
 * ErrorReporte that names the format and where the fault lies. Lector carries the format name and
 * reads typed values, elements and bands. lee reads paper, margins, views, script, bands and
 * groups in turn, then checks that every view named is declared. bandas lists the bands present,
 * so both this parser and the layout can walk them all.
 */
#include "printing/plantilla_reporte.h"

#include "printing/error_reporte.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace {

class Lector {
public:
    explicit Lector(const QString& forma) : m_forma(forma) {}

    [[noreturn]] void falla(const QString& donde, const QString& que) const
    {
        throw ErrorReporte(QStringLiteral("Forma \"%1\", %2: %3").arg(m_forma, donde, que));
    }

    // A missing key gives the default. A present value that is not a number fails, including null
    // or a numeric string such as "10".
    double numero(const QJsonObject& o, const char* clave, double defecto, const QString& donde) const
    {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined())
            return defecto;
        if (!v.isDouble())
            falla(donde, QStringLiteral("\"%1\" debe ser un número").arg(QLatin1String(clave)));
        return v.toDouble();
    }

    // A missing key gives an empty text, which callers treat as not given; null or any other
    // non-string value fails.
    QString texto(const QJsonObject& o, const char* clave, const QString& donde) const
    {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined())
            return {};
        if (!v.isString())
            falla(donde, QStringLiteral("\"%1\" debe ser un texto").arg(QLatin1String(clave)));
        return v.toString();
    }

    QJsonObject objeto(const QJsonValue& v, const QString& donde) const
    {
        if (!v.isObject())
            falla(donde, QStringLiteral("se esperaba un objeto"));
        return v.toObject();
    }

    ElementoReporte elemento(const QJsonObject& o, const QString& nombrePorOmision) const
    {
        // Type names match case-sensitively, and a missing "tipo" reads as empty and fails as an
        // unknown type.
        static const std::map<QString, ElementoReporte::Tipo> tipos{
            {QStringLiteral("texto"), ElementoReporte::Tipo::Texto},
            {QStringLiteral("campo"), ElementoReporte::Tipo::Campo},
            {QStringLiteral("expresion"), ElementoReporte::Tipo::Expresion},
            {QStringLiteral("imagen"), ElementoReporte::Tipo::Imagen},
            {QStringLiteral("linea"), ElementoReporte::Tipo::Linea},
            {QStringLiteral("caja"), ElementoReporte::Tipo::Caja},
            {QStringLiteral("qr"), ElementoReporte::Tipo::Qr},
        };
        ElementoReporte e;
        // An unnamed element takes the band name and its 1-based position, such as "detalle 3", so
        // error messages can point to it.
        e.nombre = o.value(QLatin1String("nombre")).toString(nombrePorOmision);
        const QString donde = QStringLiteral("elemento \"%1\"").arg(e.nombre);
        const QString tipo = texto(o, "tipo", donde);
        const auto t = tipos.find(tipo);
        if (t == tipos.end())
            falla(donde, QStringLiteral("tipo de elemento desconocido \"%1\"").arg(tipo));
        e.tipo = t->second;
        e.rect = QRectF(numero(o, "x", 0, donde), numero(o, "y", 0, donde), numero(o, "ancho", 0, donde),
                        numero(o, "alto", 0, donde));
        e.texto = texto(o, "texto", donde);
        e.campo = texto(o, "campo", donde);
        e.vista = texto(o, "vista", donde);
        e.expresion = texto(o, "expresion", donde);
        // Flags use toBool, so a missing or non-boolean value reads as false without an error.
        e.suma = o.value(QLatin1String("suma")).toBool();
        e.formato = texto(o, "formato", donde);
        e.fuente = texto(o, "fuente", donde);
        // puntos and grosor keep ElementoReporte's own defaults when absent.
        e.puntos = numero(o, "puntos", e.puntos, donde);
        e.negrita = o.value(QLatin1String("negrita")).toBool();
        e.grosor = numero(o, "grosor", e.grosor, donde);
        e.ajuste = o.value(QLatin1String("ajuste")).toBool();
        const QString alineacion = texto(o, "alineacion", donde);
        // An empty value or "izquierda" keeps the element's default alignment.
        if (alineacion == QLatin1String("centro"))
            e.alineacion = Qt::AlignHCenter | Qt::AlignVCenter;
        else if (alineacion == QLatin1String("derecha"))
            e.alineacion = Qt::AlignRight | Qt::AlignVCenter;
        else if (!alineacion.isEmpty() && alineacion != QLatin1String("izquierda"))
            falla(donde, QStringLiteral("alineación desconocida \"%1\"").arg(alineacion));

        // The content each type cannot do without is checked here at parse time, before any data
        // is read.
        if (e.tipo == ElementoReporte::Tipo::Campo && e.campo.isEmpty())
            falla(donde, QStringLiteral("falta \"campo\""));
        if (e.tipo == ElementoReporte::Tipo::Expresion && e.expresion.isEmpty())
            falla(donde, QStringLiteral("falta \"expresion\""));
        if (e.tipo == ElementoReporte::Tipo::Qr && e.texto.isEmpty() && e.campo.isEmpty() && e.expresion.isEmpty())
            falla(donde, QStringLiteral("falta el contenido del código QR (\"texto\", \"campo\" o \"expresion\")"));
        if (e.suma && e.campo.isEmpty())
            falla(donde, QStringLiteral("\"suma\" requiere \"campo\""));
        if (e.tipo == ElementoReporte::Tipo::Imagen && e.expresion.isEmpty()) {
            // A fixed picture comes base64-encoded in "imagen"; a missing or unreadable one fails
            // here instead of printing a blank.
            const QByteArray datos = QByteArray::fromBase64(texto(o, "imagen", donde).toLatin1());
            if (!e.imagen.loadFromData(datos))
                falla(donde, QStringLiteral("la imagen no se puede leer"));
        }
        return e;
    }

    BandaReporte banda(const QJsonValue& v, const QString& nombre) const
    {
        const QString donde = QStringLiteral("banda \"%1\"").arg(nombre);
        const QJsonObject o = objeto(v, donde);
        BandaReporte b;
        b.nombre = nombre;
        b.alto = numero(o, "alto", 0, donde);
        // Layout advances the page position by this height, so zero is rejected, including when
        // "alto" is missing.
        if (b.alto <= 0)
            falla(donde, QStringLiteral("\"alto\" debe ser mayor que cero"));
        // A missing or non-array "elementos" reads as no elements, giving an empty band of that
        // height.
        const QJsonArray elementos = o.value(QLatin1String("elementos")).toArray();
        for (int i = 0; i < elementos.size(); ++i) {
            const QString porOmision = QStringLiteral("%1 %2").arg(nombre).arg(i + 1);
            b.elementos.push_back(elemento(objeto(elementos[i], QStringLiteral("elemento \"%1\"").arg(porOmision)),
                                           porOmision));
        }
        return b;
    }

    std::optional<BandaReporte> bandaOpcional(const QJsonObject& o, const char* clave) const
    {
        const QJsonValue v = o.value(QLatin1String(clave));
        // Only an absent key means no band. A null or non-object value fails in banda through
        // objeto.
        if (v.isUndefined())
            return std::nullopt;
        return banda(v, QLatin1String(clave));
    }

private:
    QString m_forma;
};

} // namespace

PlantillaReporte PlantillaReporte::lee(const QString& forma, const QByteArray& json)
{
    const Lector lector(forma);
    QJsonParseError error;
    const QJsonDocument documento = QJsonDocument::fromJson(json, &error);
    // The message carries Qt's error text and the byte offset in the JSON.
    if (error.error != QJsonParseError::NoError)
        lector.falla(QStringLiteral("plantilla"), QStringLiteral("no es JSON válido (%1, posición %2)")
                                                      .arg(error.errorString())
                                                      .arg(error.offset));
    if (!documento.isObject())
        lector.falla(QStringLiteral("plantilla"), QStringLiteral("se esperaba un objeto"));
    const QJsonObject raiz = documento.object();

    PlantillaReporte p;
    p.forma = forma;
    // Paper and margins start from PlantillaReporte's defaults, and only the keys given override
    // them.
    if (raiz.contains(QLatin1String("papel"))) {
        const QJsonObject papel = lector.objeto(raiz.value(QLatin1String("papel")), QStringLiteral("papel"));
        p.papel = QSizeF(lector.numero(papel, "ancho", p.papel.width(), QStringLiteral("papel")),
                         lector.numero(papel, "alto", p.papel.height(), QStringLiteral("papel")));
    }
    if (raiz.contains(QLatin1String("margenes"))) {
        const QString donde = QStringLiteral("margenes");
        const QJsonObject m = lector.objeto(raiz.value(QLatin1String("margenes")), donde);
        p.margenes = QMarginsF(lector.numero(m, "izquierdo", p.margenes.left(), donde),
                               lector.numero(m, "superior", p.margenes.top(), donde),
                               lector.numero(m, "derecho", p.margenes.right(), donde),
                               lector.numero(m, "inferior", p.margenes.bottom(), donde));
    }
    // Printable width and height must stay positive; for example, paper 216 wide with left and
    // right margins of 110 each fails.
    if (p.papel.width() - p.margenes.left() - p.margenes.right() <= 0
        || p.papel.height() - p.margenes.top() - p.margenes.bottom() <= 0)
        lector.falla(QStringLiteral("papel"), QStringLiteral("los márgenes no dejan espacio para imprimir"));

    for (const QJsonValue& v : raiz.value(QLatin1String("vistas")).toArray()) {
        const QJsonObject o = lector.objeto(v, QStringLiteral("vistas"));
        // Error locations need the view's name, so nombre is read before sql.
        VistaReporte vista{lector.texto(o, "nombre", QStringLiteral("vistas")), QString()};
        const QString donde = QStringLiteral("vista \"%1\"").arg(vista.nombre);
        vista.sql = lector.texto(o, "sql", donde);
        // A missing "vistas" reads as an empty array, and each declared view needs both a name and
        // SQL.
        if (vista.nombre.isEmpty() || vista.sql.isEmpty())
            lector.falla(donde, QStringLiteral("cada vista necesita \"nombre\" y \"sql\""));
        p.vistas.push_back(vista);
    }
    p.script = lector.texto(raiz, "script", QStringLiteral("script"));
    p.titulo = lector.bandaOpcional(raiz, "titulo");
    p.encabezadoPagina = lector.bandaOpcional(raiz, "encabezadoPagina");
    p.detalle = lector.bandaOpcional(raiz, "detalle");
    p.resumen = lector.bandaOpcional(raiz, "resumen");
    p.piePagina = lector.bandaOpcional(raiz, "piePagina");
    // bandaOpcional has already checked that detalle is an object, so toObject here reads that
    // same object.
    if (p.detalle) {
        p.vistaDetalle = lector.texto(raiz.value(QLatin1String("detalle")).toObject(), "vista",
                                      QStringLiteral("banda \"detalle\""));
    }
    // Groups keep the array's order, which the layout treats as outermost first.
    for (const QJsonValue& v : raiz.value(QLatin1String("grupos")).toArray()) {
        const QJsonObject o = lector.objeto(v, QStringLiteral("grupos"));
        GrupoReporte g;
        g.campo = lector.texto(o, "campo", QStringLiteral("grupos"));
        const QString nombre = QStringLiteral("grupo %1").arg(g.campo);
        if (g.campo.isEmpty())
            lector.falla(QStringLiteral("grupos"), QStringLiteral("cada grupo necesita \"campo\""));
        if (o.contains(QLatin1String("encabezado")))
            g.encabezado = lector.banda(o.value(QLatin1String("encabezado")), QStringLiteral("encabezado de ") + nombre);
        if (o.contains(QLatin1String("pie")))
            g.pie = lector.banda(o.value(QLatin1String("pie")), QStringLiteral("pie de ") + nombre);
        p.grupos.push_back(g);
    }
    // Groups break on fields of the detail view, so they also require the detail's "vista", even
    // when there is no detail band.
    if ((p.detalle || !p.grupos.empty()) && p.vistaDetalle.isEmpty())
        lector.falla(QStringLiteral("banda \"detalle\""), QStringLiteral("falta \"vista\""));

    // Every view an element names must be declared, and the detail's too.
    auto declarada = [&p](const QString& nombre) {
        // View names compare case-insensitively here.
        for (const VistaReporte& v : p.vistas)
            if (v.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (!p.vistaDetalle.isEmpty() && !declarada(p.vistaDetalle))
        lector.falla(QStringLiteral("banda \"detalle\""), QStringLiteral("vista desconocida \"%1\"").arg(p.vistaDetalle));
    // Elements without a view use the detail view, which was checked just above.
    for (const BandaReporte* b : p.bandas())
        for (const ElementoReporte& e : b->elementos)
            if (!e.vista.isEmpty() && !declarada(e.vista))
                lector.falla(QStringLiteral("elemento \"%1\"").arg(e.nombre),
                             QStringLiteral("vista desconocida \"%1\"").arg(e.vista));
    return p;
}

std::vector<const BandaReporte*> PlantillaReporte::bandas() const
{
    std::vector<const BandaReporte*> lista;
    // The order is fixed: title, page header, detail, summary, page footer, then each group's
    // header and footer.
    for (const auto* b : {&titulo, &encabezadoPagina, &detalle, &resumen, &piePagina})
        if (*b)
            lista.push_back(&**b);
    for (const GrupoReporte& g : grupos)
        for (const auto* b : {&g.encabezado, &g.pie})
            if (*b)
                lista.push_back(&**b);
    return lista;
}
