/*
 * Writes the quote under capture into zrt_ov_cotiza and zrt_ov_cotiza_det. escribe first inserts
 * or updates the header by folio, then deletes that folio's lines and inserts them again from the
 * detail table. Line numbers are worked out once, before any line is written. A kit's component
 * rows are written right after the kit row and take the numbers numerosDePartida left for them,
 * and references to other lines are turned into those same numbers.
 */
#include "capture/escritura_cotizacion.h"

#include "capture/captura.h"
#include "capture/componentes_juego.h"
#include "capture/estado_ofertas.h"
#include "capture/escritura_orden.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <map>

namespace {

// Inserts or updates by folio. A folio already stored keeps its estatus (a new one gets 'A') and,
// when no token is passed, its stored token_captura. fecha takes the current date on every write.
const QString kEncabezado = QStringLiteral(
    "UPDATE OR INSERT INTO zrt_ov_cotiza (folio, fecha, cliente_id, clave_cliente, cajero_id, caja_id, subtotal,\n"
    "  iva, total, estatus, observaciones, tipo_precio, vendedor_id, cond_pago_id, token_captura)\n"
    "values (:folio, current_date, :cliente, :clave_cliente, :cajero, :caja, :subtotal,\n"
    "  :iva, :total, coalesce((select estatus from zrt_ov_cotiza where folio = :folio), 'A'), :observaciones,\n"
    "  :tipo_precio, :vendedor, :plazo,\n"
    "  coalesce(:token, (select token_captura from zrt_ov_cotiza where folio = :folio)))\n"
    "matching (folio)");

// One statement serves every detail row, whether kit, component or plain; lineas prepares it once
// and runs it with new parameters for each row.
const QString kLinea = QStringLiteral(
    "INSERT INTO zrt_ov_cotiza_det (folio, partida, articulo_id, cantidad, descuento, precio1, precio2, iva,\n"
    "  clave_articulo, precio, notas, rol, oferta_id, oferta_tipo, tipo_dscto, descuento_original, precio_original,\n"
    "  partida_origen)\n"
    "values (:folio, :partida, :articulo, :cantidad, :descuento, :precio1, :precio2, :iva,\n"
    "  :clave, :precio, :notas, :rol, :ofertaId, :ofertaTipo, :tipoDscto, :descuentoOriginal, :precioOriginal,\n"
    "  :partidaOrigen)");

// The line numbers of the quote: one per line of the table, saved or not,
// and a kit's components right after it.
std::map<int, int> numerosDePartida(const std::vector<LineaDetalle>& lineas, const std::vector<ComponenteJuego>& componentes,
                                    bool noAlmac)
{
    // Keys are the lines' Partida values; values are the numbers they are written with. Example: a
    // plain line, a saved kit with two components and another line get 1, 2 and 5, and the
    // components take 3 and 4.
    std::map<int, int> numeros;
    int partida = 1;
    for (const LineaDetalle& l : lineas) {
        numeros[l.Partida] = partida++;
        // Only a saved kit reserves numbers for its components: it needs an article, a positive
        // amount, and ES_JGO "S" with NoAlmac set. These are the same tests lineas uses to write
        // them, so the two must change together.
        if (l.ID <= 0 || l.Importe() <= Money{} || !(l.ES_JGO == QLatin1String("S") && noAlmac))
            continue;
        for (const ComponenteJuego& c : componentes)
            if (c.ID_ART_JGO == l.ID)
                ++partida;
    }
    return numeros;
}

} // namespace

EscrituraCotizacion::EscrituraCotizacion(Captura& captura)
    : m_captura(captura)
{
}

void EscrituraCotizacion::escribe(int folio)
{
    encabezado(folio);
    lineas(folio);
}

void EscrituraCotizacion::encabezado(int folio)
{
    const EncabezadoCaptura& e = m_captura.encabezado();
    const ContextoCaptura& c = m_captura.contexto();
    const TotalesDocumento& t = m_captura.totales();
    // The client key is cut to 20 characters and Obs to 50, and a negative seller becomes 0. A
    // PlazoCte of -1 and an empty token are sent as null; a null token lets the statement keep the
    // stored one.
    m_captura.sesion().Query().exec(
        kEncabezado,
        {{QStringLiteral("folio"), folio},
         {QStringLiteral("cliente"), e.CveCte},
         {QStringLiteral("clave_cliente"), e.CveCteStr.left(20)},
         {QStringLiteral("cajero"), c.CajeroID},
         {QStringLiteral("caja"), c.CajaID},
         {QStringLiteral("subtotal"), QVariant::fromValue(t.SubTotal)},
         {QStringLiteral("iva"), QVariant::fromValue(t.IVA)},
         {QStringLiteral("total"), QVariant::fromValue(t.Total)},
         {QStringLiteral("observaciones"), e.Obs.left(50)},
         {QStringLiteral("tipo_precio"), m_captura.PrecioCalc == Captura::PrecioCalculado::Precio1 ? 1 : 2},
         {QStringLiteral("vendedor"), qMax(0, e.VendID)},
         {QStringLiteral("plazo"), e.PlazoCte >= 0 ? QVariant(e.PlazoCte) : QVariant()},
         {QStringLiteral("token"), m_captura.token().isEmpty() ? QVariant() : QVariant(m_captura.token())}});
}

// Line numbers count every row of the table, written or not; a kit's
// components take the numbers right after it.
void EscrituraCotizacion::lineas(int folio)
{
    Sesion& s = m_captura.sesion();
    // Every line of the folio is deleted first, so the rows left are the ones written now.
    s.Query().exec(QStringLiteral("DELETE FROM zrt_ov_cotiza_det\nWHERE folio = :folio"), {{QStringLiteral("folio"), folio}});
    // This is a query of its own, without autocommit, prepared once and reused for each row.
    auto linea = s.creaQuery(false);
    linea->setAutoCommit(false);
    linea->prepare(kLinea);
    const bool conIva = m_captura.contexto().PrecIVA;
    const bool noAlmac = m_captura.ajustes().NoAlmac;
    const std::vector<LineaDetalle>& lineas = m_captura.mDetalle().lineas();
    const std::map<int, int> numeros = numerosDePartida(lineas, m_captura.mCompo().filas(), noAlmac);
    // A Partida not in the table gives 0. estado_ofertas::parametros uses this to turn a line's
    // references to other lines into written numbers.
    const auto numeroDe = [&](int partida) {
        const auto it = numeros.find(partida);
        return it == numeros.end() ? 0 : it->second;
    };
    for (const LineaDetalle& l : lineas) {
        int partida = numeroDe(l.Partida);
        // Lines with no article or no positive amount are not written, but the number
        // numerosDePartida took for them stays used.
        if (l.ID <= 0 || l.Importe() <= Money{})
            continue;
        const bool juego = l.ES_JGO == QLatin1String("S") && noAlmac;
        // The offer parameters come first, and the row's own values are added to the same hash.
        QVariantHash valores = estado_ofertas::parametros(l, numeroDe);
        // partida++ leaves the next number for the kit's first component.
        valores.insert({{QStringLiteral("folio"), folio},
                        {QStringLiteral("partida"), partida++},
                        {QStringLiteral("articulo"), l.ID},
                        {QStringLiteral("cantidad"), Redondea4(l.Cantidad)},
                        {QStringLiteral("descuento"), l.Descuento},
                        {QStringLiteral("precio1"), QVariant::fromValue(l.Precio1)},
                        {QStringLiteral("precio2"), QVariant::fromValue(l.Precio2)},
                        {QStringLiteral("iva"), l.IVA},
                        {QStringLiteral("clave"), l.Clave},
                        // A decimal more than money: the price with tax comes back exactly.
                        {QStringLiteral("precio"), conIva ? l.PrecioEdit.toDouble() / l.factorImpuesto() : l.PrecioEdit.toDouble()},
                        {QStringLiteral("notas"), l.Nota},
                        {QStringLiteral("rol"), juego ? QStringLiteral("J") : QStringLiteral("N")}});
        linea->setParams(valores);
        linea->execute();
        if (!juego)
            continue;
        // Only a failure while writing components becomes EscrituraOrden::ErrorComponentes; a
        // failure on the kit row itself leaves as db::Error.
        try {
            for (const ComponenteJuego& c : m_captura.mCompo().filas()) {
                if (c.ID_ART_JGO != l.ID)
                    continue;
                // Components carry no offer: sinOferta's values are set before the component's
                // own.
                linea->setParams(estado_ofertas::sinOferta());
                linea->setParams({{QStringLiteral("folio"), folio},
                                  {QStringLiteral("partida"), partida++},
                                  {QStringLiteral("articulo"), c.ID_ART},
                                  {QStringLiteral("cantidad"), c.UNIDADES},
                                  {QStringLiteral("descuento"), 0},
                                  {QStringLiteral("precio1"), 0},
                                  {QStringLiteral("precio2"), 0},
                                  {QStringLiteral("iva"), 0},
                                  {QStringLiteral("clave"), c.CLVA_ART},
                                  {QStringLiteral("precio"), 0},
                                  {QStringLiteral("notas"), QString()},
                                  {QStringLiteral("rol"), QStringLiteral("C")}});
                linea->execute();
            }
        } catch (const db::Error& e) {
            // The database message follows the prefix after a carriage return.
            throw EscrituraOrden::ErrorComponentes(QStringLiteral("Error al guardar: ") + QLatin1Char('\r') + e.message());
        }
    }
}
