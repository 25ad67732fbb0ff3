/*
 * Turns the offer state of a line into the named parameters of the save statements, and reads it
 * back from a result row. Lectura::lee must run for every line before enlaza, because a split line
 * may name an origin that is read after it. The map that lee fills turns stored positions into the
 * Partida each line received on reading.
 */
#include "capture/estado_ofertas.h"

#include "db/query.h"

namespace estado_ofertas {

namespace {

QVariant entero(int valor)
{
    // Ids and types of 0 or less are stored as null, so a line outside every offer leaves those
    // columns empty.
    return valor > 0 ? QVariant(valor) : QVariant();
}

} // namespace

QVariantHash parametros(const LineaDetalle& l, const std::function<int(int partida)>& posicionDe)
{
    const bool enOferta = l.enOferta();
    return {{QStringLiteral("ofertaId"), entero(l.ofertaId())},
            {QStringLiteral("ofertaTipo"), entero(l.tipoOferta())},
            {QStringLiteral("tipoDscto"), enOferta ? QVariant(l.TIPO_DSCTO) : QVariant()},
            {QStringLiteral("descuentoOriginal"), enOferta ? QVariant(l.Descuento_Original) : QVariant()},
            {QStringLiteral("precioOriginal"), enOferta ? QVariant::fromValue(l.Precio_Original) : QVariant()},
            {QStringLiteral("partidaOrigen"), entero(l.Origen > 0 ? posicionDe(l.Origen) : 0)}};
}

QVariantHash sinOferta()
{
    return parametros(LineaDetalle{}, [](int) { return 0; });
}

void Lectura::lee(const db::Query& q, int primera, LineaDetalle& l)
{
    const auto entero = [&](int columna) { return q.isNull(columna) ? 0 : q.toInt(columna); };
    // l.Partida must already be set. For example, positions 1, 2, 3 read back as Partidas 10, 20,
    // 30, so a line with Origen 2 holds 2 here and 20 after enlaza.
    m_partidaDePosicion[entero(primera)] = l.Partida;
    const int oferta = entero(primera + 1);
    switch (entero(primera + 2)) {
    case 1:
        l.COMBO1 = oferta;
        break;
    case 2:
        l.COMBO2 = oferta;
        break;
    case 3:
        l.COMBO3 = oferta;
        break;
    default:
        break;
    }
    if (l.enOferta()) {
        l.TIPO_DSCTO = q.string(primera + 3).trimmed();
        l.Descuento_Original = q.isNull(primera + 4) ? 0 : q.toDouble(primera + 4);
        l.Precio_Original = q.isNull(primera + 5) ? Money{} : q.toMoney(primera + 5);
    }
    l.Origen = entero(primera + 6); // a position until enlaza
}

void Lectura::enlaza(std::vector<LineaDetalle>& lineas) const
{
    for (LineaDetalle& l : lineas) {
        if (l.Origen <= 0)
            continue;
        const auto it = m_partidaDePosicion.find(l.Origen);
        // An origin position that no line was read with becomes 0.
        l.Origen = it == m_partidaDePosicion.end() ? 0 : it->second;
    }
}

} // namespace estado_ofertas
