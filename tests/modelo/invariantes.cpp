/*
 * Checks each step of a workstation against the committed orders and quotes, read on a connection
 * of their own. revisa first compares the window before and after the step. It then, when asked,
 * reads every stored document again and compares it with the snapshot taken at construction or at
 * the previous full check. The snapshot is replaced after each full check, so each comparison
 * covers the writes since then, while m_convertidas remembers across steps which quotes already
 * became orders. Every check returns the first broken rule as text, or nothing.
 */
#include "invariantes.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace {

// The actions after which the workstation may have written the document it had open: the three
// save buttons and print.
bool guarda(Accion a)
{
    return a == Accion::Guardar || a == Accion::GuardarYNuevo || a == Accion::GuardarCotizacion
           || a == Accion::Imprimir;
}

// One stored document on a single line for the failure messages, its lines written through
// textoLineas.
QString textoDocumento(const DocumentoGuardado& d)
{
    return QStringLiteral("tipo %1, folio %2, estatus %3, cliente %4, caja %5, total %6, líneas [%7]")
        .arg(d.tipo, d.folio, d.estatus)
        .arg(d.cliente)
        .arg(d.caja)
        .arg(d.total.toString(2), textoLineas(d.lineas));
}

QString cambio(const DocumentoGuardado& antes, const DocumentoGuardado& despues)
{
    return QStringLiteral("\n  antes:   ") + textoDocumento(antes) + QStringLiteral("\n  después: ") + textoDocumento(despues);
}

} // namespace

// Quantities and discounts are stored scaled by 10000, so a quantity of 25000 prints as 2.5;
// prices print with four decimals and lines are joined with "; ".
QString textoLineas(const std::vector<LineaGuardada>& lineas)
{
    QStringList r;
    for (const LineaGuardada& l : lineas)
        r << QStringLiteral("%1 %2 x %3 a %4 -%5%")
                 .arg(l.rol)
                 .arg(l.articulo)
                 .arg(double(l.cantidad) / 10000.0)
                 .arg(l.precio.toString(4))
                 .arg(double(l.descuento) / 10000.0);
    return r.join(QStringLiteral("; "));
}

// The first snapshot is read here, so the first full check compares against what was stored when
// the checker was built.
Invariantes::Invariantes(Sesion& lectura, bool conImpuesto, const CatalogoModelo& catalogo)
    : m_lectura(lectura)
    , m_conImpuesto(conImpuesto)
    , m_catalogo(catalogo)
    , m_documentos(DocumentosGuardados::lee(lectura, conImpuesto))
{
}

std::optional<QString> Invariantes::revisa(const Paso& paso, const VistaEstacion& antes, const VistaEstacion& despues,
                                           bool todo)
{
    if (auto v = revisaVentana(paso, antes, despues))
        return v;
    if (todo)
        return revisaGuardados(paso, antes);
    return std::nullopt;
}

std::optional<QString> Invariantes::revisaVentana(const Paso& paso, const VistaEstacion& antes,
                                                  const VistaEstacion& despues)
{
    // F1 is held to stability only when the same window stayed open and its lines were untouched
    // since its last F1. For example, revisionOfertas 7 with revision 7 means any change to the
    // lines is a fault.
    if (paso.accion == Accion::Ofertas && antes.ventana == despues.ventana && antes.revisionOfertas
        && *antes.revisionOfertas == antes.revision && antes.partidas != despues.partidas)
        return QStringLiteral("F1 sobre líneas ya evaluadas las cambió:\n  antes:   %1\n  después: %2")
            .arg(textoLineas(antes.partidas), textoLineas(despues.partidas));
    // Only a stored document shown in an open window can be compared; a new capture has nothing
    // stored yet.
    if (!despues.abierta || !despues.consulta)
        return std::nullopt;
    const std::optional<DocumentoGuardado> guardado =
        despues.cotizacion ? DocumentosGuardados::cotizacion(m_lectura, despues.folioInt, m_conImpuesto)
                           : DocumentosGuardados::orden(m_lectura, despues.folioInt, m_conImpuesto);
    const QString documento = (despues.cotizacion ? QStringLiteral("la cotización ") : QStringLiteral("el documento "))
                              + QString::number(despues.folioInt);
    if (!guardado)
        return QStringLiteral("La ventana muestra %1, que no está guardado").arg(documento);
    // For a quote folioInt is the folio itself, so only orders have a separate folio text to
    // compare.
    if (!despues.cotizacion && guardado->folio != despues.folioFact)
        return QStringLiteral("La ventana muestra el folio %1 con %2, cuyo folio es %3")
            .arg(despues.folioFact, documento, guardado->folio);
    // Once the cashier edits, the window may rightly differ from what is stored, so lines and
    // total are compared only while untouched.
    if (!despues.limpia)
        return std::nullopt;
    if (despues.partidas != guardado->partidas() || despues.total != guardado->total)
        return QStringLiteral("La ventana no muestra lo guardado de %1:\n  ventana:  total %2, líneas [%3]\n  guardado: %4")
            .arg(documento, despues.total.toString(2), textoLineas(despues.partidas), textoDocumento(*guardado));
    return std::nullopt;
}

std::optional<QString> Invariantes::revisaGuardados(const Paso& paso, const VistaEstacion& antes)
{
    // Quotes are checked only if the orders passed, both against this same read. The snapshot is
    // replaced even when a rule broke.
    DocumentosGuardados ahora = DocumentosGuardados::lee(m_lectura, m_conImpuesto);
    std::optional<QString> v = revisaOrdenes(paso, antes, ahora);
    if (!v)
        v = revisaCotizaciones(paso, antes, ahora);
    m_documentos = std::move(ahora);
    return v;
}

std::optional<QString> Invariantes::revisaOrdenes(const Paso& paso, const VistaEstacion& antes,
                                                  const DocumentosGuardados& ahora)
{
    // The only order allowed to change is the one the window showed before the step; when it
    // showed none, or showed a quote, this is 0.
    const int propia = antes.abierta && antes.consulta && !antes.cotizacion ? antes.folioInt : 0;
    for (const auto& [id, d] : m_documentos.ordenes) {
        const auto n = ahora.ordenes.find(id);
        if (n == ahora.ordenes.end())
            return QStringLiteral("El documento %1 (folio %2) ya no está guardado").arg(id).arg(d.folio);
        if (n->second == d)
            continue;
        const QString texto = cambio(d, n->second);
        // Anything not of type "O", or an order with a sale number above zero, must stay exactly
        // as it was.
        if (d.tipo != QLatin1String("O") || d.venta > 0)
            return QStringLiteral("Una venta (o una orden que se convirtió en venta) cambió: documento %1").arg(id) + texto;
        if (n->second.tipo != d.tipo || n->second.folio != d.folio)
            return QStringLiteral("La orden %1 cambió de tipo o de folio").arg(id) + texto;
        // A changed order must be the window's own and the step a save or print. Saving it again
        // from an untouched window must store the same rows.
        if (id != propia || !guarda(paso.accion))
            return QStringLiteral("La orden %1 fue sobrescrita sin que nadie la guardara").arg(id) + texto;
        if (antes.limpia)
            return QStringLiteral("La orden %1, guardada de nuevo sin cambios, cambió lo guardado").arg(id) + texto;
        if (auto v = revisaJuegos(QStringLiteral("la orden %1").arg(id), n->second))
            return v;
    }
    // Over the fresh read, orders must have unique folios per register, and at most one new
    // document, which must be an order.
    int nuevas = 0;
    std::map<std::pair<int, QString>, int> folios;
    for (const auto& [id, d] : ahora.ordenes) {
        // The key is (caja, folio): folio 12 in registers 1 and 2 passes, twice in register 1
        // fails.
        if (d.tipo == QLatin1String("O") && ++folios[{d.caja, d.folio}] > 1)
            return QStringLiteral("El folio %1 de la caja %2 está en dos órdenes").arg(d.folio).arg(d.caja);
        if (m_documentos.ordenes.count(id))
            continue;
        if (d.tipo != QLatin1String("O"))
            return QStringLiteral("Apareció el documento %1 de tipo %2").arg(id).arg(d.tipo);
        if (++nuevas > 1)
            return QStringLiteral("Un paso guardó más de una orden nueva");
        if (auto v = revisaJuegos(QStringLiteral("la orden %1").arg(id), d))
            return v;
        // An order made from a quote: the quote is served, once.
        if (const int cotizacion = antes.cotizacionCargada; cotizacion > 0) {
            // m_convertidas lasts across checks, so a second order from the same quote is caught
            // in any later step. A quote missing from the fresh read is not checked for its
            // status.
            if (!m_convertidas.insert(cotizacion).second)
                return QStringLiteral("La cotización %1 se convirtió en orden dos veces (la segunda: orden %2)")
                    .arg(cotizacion)
                    .arg(id);
            const auto q = ahora.cotizaciones.find(cotizacion);
            if (q != ahora.cotizaciones.end() && q->second.estatus != QLatin1String("S"))
                return QStringLiteral("La cotización %1 se convirtió en la orden %2 y no quedó surtida").arg(cotizacion).arg(id);
        }
    }
    return std::nullopt;
}

std::optional<QString> Invariantes::revisaCotizaciones(const Paso& paso, const VistaEstacion& antes,
                                                       const DocumentosGuardados& ahora)
{
    const int propia = antes.abierta && antes.consulta && antes.cotizacion ? antes.folioInt : 0;
    for (const auto& [folio, d] : m_documentos.cotizaciones) {
        const auto n = ahora.cotizaciones.find(folio);
        if (n == ahora.cotizaciones.end())
            return QStringLiteral("La cotización %1 ya no está guardada").arg(folio);
        if (n->second == d)
            continue;
        const QString texto = cambio(d, n->second);
        // A served quote ("S") may never go back to another status.
        if (d.estatus == QLatin1String("S") && n->second.estatus != QLatin1String("S"))
            return QStringLiteral("La cotización surtida %1 volvió a estar activa").arg(folio) + texto;
        // The one change allowed to a quote other than the saved one: the quote the window had
        // loaded becomes served, with everything else equal.
        DocumentoGuardado surtida = d;
        surtida.estatus = QStringLiteral("S");
        if (folio == antes.cotizacionCargada && n->second == surtida)
            continue; // served by the order made from it; checked with the order
        if (folio != propia || !guarda(paso.accion))
            return QStringLiteral("La cotización %1 fue sobrescrita sin que nadie la guardara").arg(folio) + texto;
        if (antes.limpia)
            return QStringLiteral("La cotización %1, guardada de nuevo sin cambios, cambió lo guardado").arg(folio) + texto;
        if (auto v = revisaJuegos(QStringLiteral("la cotización %1").arg(folio), n->second))
            return v;
    }
    // New quotes are checked for kit components only; unlike orders, their number is not limited.
    for (const auto& [folio, d] : ahora.cotizaciones)
        if (!m_documentos.cotizaciones.count(folio))
            if (auto v = revisaJuegos(QStringLiteral("la cotización %1").arg(folio), d))
                return v;
    return std::nullopt;
}

// The component rows of a document are those of its kits.
std::optional<QString> Invariantes::revisaJuegos(const QString& documento, const DocumentoGuardado& d) const
{
    // Component rows ("C") are compared as a multiset with the components the catalog lists for
    // each kit row ("J"). Order does not matter but counts do, so a kit listed twice needs its
    // components twice; a kit missing from the catalog expects none.
    std::vector<int> esperados, guardados;
    for (const LineaGuardada& l : d.lineas) {
        if (l.rol == QLatin1String("C")) {
            guardados.push_back(l.articulo);
        } else if (l.rol == QLatin1String("J")) {
            const auto c = m_catalogo.componentes.find(l.articulo);
            if (c != m_catalogo.componentes.end())
                esperados.insert(esperados.end(), c->second.begin(), c->second.end());
        }
    }
    std::sort(esperados.begin(), esperados.end());
    std::sort(guardados.begin(), guardados.end());
    if (esperados == guardados)
        return std::nullopt;
    return QStringLiteral("Los juegos de %1 no tienen sus componentes: %2").arg(documento, textoLineas(d.lineas));
}
