/*
 * Applies the offer catalogue to a document's lines in memory and returns the resulting lines plus
 * the units split off, which are to be added as new lines. aplica first runs restaura, then walks
 * the rows and dispatches each offer of a row's article by type. Type 3 sorts the qualifying lines
 * by price and discounts those past a unit count. Types 2 and 1 check the required details through
 * requisitos, then assign a special price or a discount. marca saves a line's price and discount
 * before any change, and restaura later puts those values back.
 */
#include "capture/motor_ofertas.h"

#include <algorithm>
#include <cmath>

namespace {

// Offers count their thresholds in whole units.
double unidadesEnteras(double unidades)
{
    // For example, 2.7 becomes 2, so a minimum of 2.7 units is met by 2.
    return std::floor(unidades);
}

// Quantities are kept to 4 decimals; sums are too, so that 1.1 + 1.9
// reaches 3 exactly.
double cuatroDecimales(double cantidad)
{
    return std::round(cantidad * 10000.0) / 10000.0;
}

} // namespace

// Only a reference to the catalogue is kept, so the catalogue has to outlive the engine; the lines
// are taken by value.
MotorOfertas::MotorOfertas(const CatalogoOfertas& catalogo, std::vector<LineaDetalle> lineas)
    : m_catalogo(catalogo)
    , m_lineas(std::move(lineas))
{
}

ResultadoOfertas MotorOfertas::aplica()
{
    restaura();
    // Splits never insert into m_lineas (they go to m_nuevas), so row indices stay valid for the
    // whole loop.
    for (int fila = 0; fila < int(m_lineas.size()); ++fila) {
        const int articulo = m_lineas[size_t(fila)].ID;
        const auto ofertas = m_catalogo.porArticulo.find(articulo);
        if (articulo <= 0 || ofertas == m_catalogo.porArticulo.end())
            continue;
        for (const OfertaDeArticulo& od : ofertas->second) {
            // A row that an earlier offer marked, possibly while another row was being handled,
            // stops trying its remaining offers.
            if (m_lineas[size_t(fila)].enOferta())
                break;
            const auto it = m_catalogo.ofertas.find(od.ofertaId);
            if (it == m_catalogo.ofertas.end() || !it->second.enVigor)
                continue;
            const OfertaErp& oferta = it->second;
            switch (oferta.tipo) {
            case 3:
                aplicaTipo3(oferta);
                break;
            case 2:
                // The units are counted over every line of the article, marked or not, and
                // compared with the floored minimum of this offer-article link.
                if (cantidadArticulo(articulo) >= unidadesEnteras(od.unidadesMinimas))
                    aplicaTipo2(oferta);
                break;
            case 1:
                aplicaTipo1(oferta);
                break;
            default:
                break;
            }
        }
    }
    ResultadoOfertas r;
    // The lines are moved out, so the engine holds none afterwards; call aplica once.
    r.lineas = std::move(m_lineas);
    r.nuevas = std::move(m_nuevas);
    return r;
}

void MotorOfertas::restaura()
{
    // Walks backwards so that erasing row i shifts only rows already visited.
    for (size_t i = m_lineas.size(); i-- > 0;) {
        const LineaDetalle& partida = m_lineas[i];
        if (partida.Origen <= 0)
            continue;
        const auto origen = std::find_if(m_lineas.begin(), m_lineas.end(), [&](const LineaDetalle& l) {
            return &l != &partida && l.Partida == partida.Origen && l.ID == partida.ID;
        });
        if (origen == m_lineas.end()) {
            m_lineas[i].Origen = 0; // its line is gone: it stays on its own
            continue;
        }
        // Example: a line with Partida 5 and 2 units, plus a split line of the same article with
        // Origen 5 and 1 unit, merge into one line of 3 units.
        origen->Cantidad = cuatroDecimales(origen->Cantidad + partida.Cantidad);
        m_lineas.erase(m_lineas.begin() + std::ptrdiff_t(i));
    }
    for (LineaDetalle& l : m_lineas) {
        if (!l.enOferta())
            continue;
        l.COMBO1 = l.COMBO2 = l.COMBO3 = 0;
        l.PrecioEdit = l.Precio_Original;
        l.Descuento = l.Descuento_Original;
        l.TIPO_DSCTO.clear();
    }
}

// Buy Unidades_compra units (the dearest first) at their price; the rest get
// the offer's discount. A line straddling the threshold is split.
void MotorOfertas::aplicaTipo3(const OfertaErp& oferta)
{
    std::vector<int> trabajo;
    for (const DetalleOfertaErp& d : oferta.detalles) {
        if (!d.requisito)
            continue;
        for (int fila : filasLibres(d))
            if (std::find(trabajo.begin(), trabajo.end(), fila) == trabajo.end())
                trabajo.push_back(fila);
    }
    // Dearest first; the sort is stable, so equal prices keep the order in which the details found
    // them.
    std::stable_sort(trabajo.begin(), trabajo.end(), [this](int a, int b) {
        return m_lineas[size_t(a)].PrecioEdit > m_lineas[size_t(b)].PrecioEdit;
    });

    const double compra = unidadesEnteras(oferta.unidadesCompra);
    double acumulado = 0;
    // A purchase count of zero or less means every line gets the discount at once.
    bool alcanzada = compra <= 0;
    for (int fila : trabajo) {
        LineaDetalle& l = m_lineas[size_t(fila)];
        if (alcanzada) {
            marca(fila, 3, oferta.id, QStringLiteral("D"));
            descuentoOferta(fila, oferta.pctjeDscto);
            continue;
        }
        const double antes = acumulado;
        acumulado = cuatroDecimales(acumulado + l.Cantidad);
        // Lines that fit within the purchase count stay at their price with type "0"; reaching the
        // count exactly switches to discounting from the next line on.
        if (acumulado <= compra) {
            marca(fila, 3, oferta.id, QStringLiteral("0"));
            alcanzada = acumulado == compra;
            continue;
        }
        // A line that straddles the count is split. With a count of 3, 2 units already counted and
        // this line at 4 units, the line keeps 3 discounted units and 1 unit goes to m_nuevas at
        // the regular price, tied to this line's Partida. A line of 1 unit or less is not split
        // and is discounted whole.
        if (l.Cantidad > 1) {
            l.Cantidad = cuatroDecimales(acumulado - compra);
            m_nuevas.push_back({l.ID, cuatroDecimales(compra - antes), l.Partida});
        }
        marca(fila, 3, oferta.id, QStringLiteral("D"));
        descuentoOferta(fila, oferta.pctjeDscto);
        alcanzada = true;
    }
}

void MotorOfertas::aplicaTipo2(const OfertaErp& oferta)
{
    std::vector<Asignacion> asignaciones;
    if (!requisitos(oferta, asignaciones))
        return;
    for (const Asignacion& a : asignaciones)
        asigna(a, 2, oferta.id);
}

// The required articles unlock the offer for the articles it does not require.
void MotorOfertas::aplicaTipo1(const OfertaErp& oferta)
{
    std::vector<Asignacion> requeridas;
    if (!requisitos(oferta, requeridas))
        return;
    for (const DetalleOfertaErp& d : oferta.detalles) {
        if (d.requisito)
            continue;
        // Here the required lines are only used to exclude rows; type 1 does not mark them.
        for (int fila : filasLibres(d)) {
            const bool requerida = std::any_of(requeridas.begin(), requeridas.end(),
                                               [fila](const Asignacion& a) { return a.fila == fila; });
            if (!requerida)
                asigna(asignacion(fila, oferta, d), 1, oferta.id);
        }
    }
}

// An article detail is satisfied by the article's units over its free
// lines; a classification detail by each free line that alone reaches the
// minimum units.
bool MotorOfertas::requisitos(const OfertaErp& oferta, std::vector<Asignacion>& asignaciones) const
{
    for (const DetalleOfertaErp& d : oferta.detalles) {
        if (!d.requisito)
            continue;
        const double minimo = unidadesEnteras(d.unidadesMinimas);
        std::vector<int> filas = filasLibres(d);
        // An article detail needs the sum over its free lines; for example, 1 + 1.5 = 2.5 meets a
        // minimum of 2.7, which is floored to 2.
        if (d.articuloId > 0) {
            double total = 0;
            for (int fila : filas)
                total = cuatroDecimales(total + m_lineas[size_t(fila)].Cantidad);
            if (total < minimo)
                filas.clear();
        } else {
            std::erase_if(filas, [&](int fila) { return m_lineas[size_t(fila)].Cantidad < minimo; });
        }
        // On false, entries added for earlier details stay in asignaciones; both callers drop
        // them.
        if (filas.empty())
            return false;
        for (int fila : filas) {
            const bool repetida = std::any_of(asignaciones.begin(), asignaciones.end(),
                                              [fila](const Asignacion& a) { return a.fila == fila; });
            if (!repetida)
                asignaciones.push_back(asignacion(fila, oferta, d));
        }
    }
    return true;
}

MotorOfertas::Asignacion MotorOfertas::asignacion(int fila, const OfertaErp& oferta,
                                                  const DetalleOfertaErp& d) const
{
    Asignacion a;
    a.fila = fila;
    // Anything but "P", including an empty type, is treated as a discount.
    a.tipoDscto = d.tipoDscto.trimmed() == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("D");
    a.precio = d.precioEspecial;
    a.descuento = d.pctjeDscto > 0 ? d.pctjeDscto : oferta.pctjeDscto;
    return a;
}

void MotorOfertas::asigna(const Asignacion& a, int tipoOferta, int ofertaId)
{
    marca(a.fila, tipoOferta, ofertaId, a.tipoDscto);
    if (a.tipoDscto == QLatin1String("P"))
        m_lineas[size_t(a.fila)].PrecioEdit = a.precio;
    else
        descuentoOferta(a.fila, a.descuento);
}

std::vector<int> MotorOfertas::filasLibres(const DetalleOfertaErp& d) const
{
    std::vector<int> filas;
    for (size_t i = 0; i < m_lineas.size(); ++i) {
        const LineaDetalle& l = m_lineas[i];
        if (l.tieneArticulo() && !l.enOferta() && m_catalogo.nombra(d, l.ID))
            filas.push_back(int(i));
    }
    return filas;
}

double MotorOfertas::cantidadArticulo(int articuloId) const
{
    double total = 0;
    for (const LineaDetalle& l : m_lineas)
        if (l.ID == articuloId)
            total = cuatroDecimales(total + l.Cantidad);
    return total;
}

// The line joins the offer; its price and discount are kept for the next run.
void MotorOfertas::marca(int fila, int tipoOferta, int ofertaId, const QString& tipoDscto)
{
    LineaDetalle& l = m_lineas[size_t(fila)];
    // This runs before asigna or aplicaTipo3 changes the price or discount, so the saved values
    // are those from before this offer.
    l.Descuento_Original = l.Descuento;
    l.Precio_Original = l.PrecioEdit;
    l.TIPO_DSCTO = tipoDscto;
    (tipoOferta == 1 ? l.COMBO1 : tipoOferta == 2 ? l.COMBO2 : l.COMBO3) = ofertaId;
}

// A discount the cashier typed is kept; any other gives way to the offer's.
void MotorOfertas::descuentoOferta(int fila, double descuento)
{
    LineaDetalle& l = m_lineas[size_t(fila)];
    // A typed discount of zero does not count as kept.
    if (!(l.Desc_Modificado && l.Descuento > 0))
        l.Descuento = descuento;
}
