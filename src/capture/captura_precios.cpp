// Prices, discounts and quantities of the lines: the grid cells with their
// rights and the minimum price, the discount policy, the cascading tiers,
// the price choice list, commissions and the payment term.
#include "capture/captura.h"

#include "capture/lectura_articulo.h"
#include "catalogs/aplica_precio_cascada.h"
#include "catalogs/precios_cascada.h"
#include "comun/formato_numerico.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "db/query.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <cmath>

namespace {

// Strips thousands commas and dollar signs before parsing, so "$1,250.50" gives 1250.5; text that
// does not parse, or parses to a non-finite value, gives no value, and the cell validators reject
// it.
std::optional<double> numero(const QString& texto)
{
    bool ok = false;
    const double v = QString(texto).remove(QLatin1Char(',')).remove(QLatin1Char('$')).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString dinero(Money importe)
{
    return TextoMoneda(2, true, importe);
}

} // namespace

bool Captura::precioBajoMinimo(const LineaDetalle& l, Money precio) const
{
    return !m_ajustes.NoPrecioMin && l.PMinimo > Money{} && precio < l.PMinimo;
}

// Checks run in order: permission, empty text, parse, then minimum. Empty text and a price under
// the minimum restore the cell, while unparsable or negative text rejects it. The minimum is
// compared against the typed price itself, without the line's discount.
ResultadoCelda Captura::ValidaPrecio(int fila, const QString& texto)
{
    if (!permiso(kCambiarPrecios, QStringLiteral("modificar precios")))
        return ResultadoCelda::Restaurada;
    if (texto.trimmed().isEmpty())
        return ResultadoCelda::Restaurada;
    const std::optional<double> v = numero(texto);
    if (!v || *v < 0) {
        Mensaje(QStringLiteral("El precio especificado no es válido"), kAvisoSistema);
        return ResultadoCelda::Rechazada;
    }
    const Money precio = Money::fromDouble(*v);
    const LineaDetalle& l = m_detalle.linea(fila);
    if (precioBajoMinimo(l, precio)) {
        Mensaje(QStringLiteral("El precio indicado es menor al mínimo ") + dinero(l.PMinimo), kAvisoSistema);
        return ResultadoCelda::Restaurada;
    }
    // Only in a document that is not a quote and whose prices include tax does the typed price
    // also become the net amount.
    const bool guardaConImpuesto = !m_contexto.Cotizacion && m_contexto.PrecIVA;
    m_detalle.modifica(fila, [&](LineaDetalle& linea) {
        linea.PrecioEdit = precio;
        if (guardaConImpuesto)
            linea.ImpNeto = precio;
        linea.Origen = 0; // priced by hand, it stays a line of its own
    });
    Modificado = true;
    CalculaTotales();
    return ResultadoCelda::Aceptada;
}

// The discount must be between 0 and 100 inclusive. The minimum is checked on PrecioEdit after the
// discount: PrecioEdit 200 with 10 gives 180, which is rejected when PMinimo is 190.
ResultadoCelda Captura::ValidaDescuento(int fila, const QString& texto)
{
    if (!permiso(kDescuentos, QStringLiteral("asignar descuentos"))) {
        Mensaje(QStringLiteral("No tiene acceso para asignar descuentos"), kAvisoSistema);
        return ResultadoCelda::Restaurada;
    }
    if (texto.trimmed().isEmpty())
        return ResultadoCelda::Restaurada;
    const std::optional<double> v = numero(texto);
    if (!v || *v < 0 || *v > 100) {
        Mensaje(QStringLiteral("El descuento especificado no es válido"), kAvisoSistema);
        return ResultadoCelda::Rechazada;
    }
    const LineaDetalle& l = m_detalle.linea(fila);
    if (precioBajoMinimo(l, l.PrecioEdit * (1.0 - *v / 100.0))) {
        Mensaje(QStringLiteral("El precio con descuento es menor al precio mínimo."), kAvisoSistema);
        return ResultadoCelda::Rechazada;
    }
    m_detalle.modifica(fila, [&](LineaDetalle& linea) {
        linea.Descuento = *v;
        // This flag makes ObtenerDescuento leave the line's discount alone on later quantity
        // changes.
        linea.Desc_Modificado = true;
        linea.Origen = 0;
    });
    Modificado = true;
    CalculaTotales();
    return ResultadoCelda::Aceptada;
}

// The quantity is stored only after Redondea4. A value that gives zero or less there is rejected
// with the article's name. Only lines that carry an article then get the tier price and the
// looked-up discount, in that order, so the discount sees the quantity just written.
ResultadoCelda Captura::ValidaCantidad(int fila, const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return ResultadoCelda::Restaurada;
    const std::optional<double> v = numero(texto);
    if (!v || Redondea4(*v) <= 0) {
        Mensaje(QStringLiteral("Debe escribir una cantidad válida para el artículo: ") + QLatin1Char('\r')
                    + m_detalle.linea(fila).Articulo,
                kAvisoSistema);
        return ResultadoCelda::Rechazada;
    }
    const double cantidad = Redondea4(*v);
    m_detalle.modifica(fila, [&](LineaDetalle& l) { l.Cantidad = cantidad; });
    if (m_detalle.linea(fila).tieneArticulo()) {
        AplicaPrecioCascada(fila, cantidad);
        ObtenerDescuento(fila, cantidad);
    }
    CalculaTotales();
    return ResultadoCelda::Aceptada;
}

// The tier price is computed from the article's tiers, its ImpNeto2 and IVA, and whether prices
// include tax. When the function yields no price, only the quantity is rewritten and the focus
// stays where it is.
void Captura::AplicaPrecioCascada(int fila, double cantidad)
{
    const LineaDetalle& l = m_detalle.linea(fila);
    const std::optional<Money> precio = ::AplicaPrecioCascada(cantidad, m_cascada->niveles(l.ID), l.ImpNeto2, l.IVA,
                                                              m_contexto.PrecIVA);
    m_detalle.modifica(fila, [&](LineaDetalle& linea) {
        linea.Cantidad = Redondea4(cantidad);
        if (precio) {
            setPrecioCalc(linea, *precio);
            linea.PrecioEdit = *precio;
        }
    });
    if (precio)
        pideFoco(fila, ColumnaDetalle::Precio);
}

// Does nothing unless the PrecSp setting is on. A discount is looked up only when the document
// shows a discount column and the line is neither an exception nor hand-discounted. The minimum
// check only warns and never reverts the line.
void Captura::ObtenerDescuento(int fila, double cantidad)
{
    if (!m_ajustes.PrecSp)
        return;
    Modificado = true;
    const LineaDetalle& l = m_detalle.linea(fila);
    if (m_contexto.columnaDescuento && !l.Excepcion && !l.Desc_Modificado) {
        const double descuento =
            m_lectura->descuento(m_enc.CveCte, l.ID, cantidad, m_contexto.suc_id, m_contexto.Precio1).descuento;
        m_detalle.modifica(fila, [&](LineaDetalle& linea) {
            linea.Cantidad = cantidad;
            linea.Descuento = descuento;
        });
    }
    // Read again after the update so that the check below uses the discount just written.
    const LineaDetalle& linea = m_detalle.linea(fila);
    if (linea.PMinimo > Money{}) {
        // The computed price less the discount, with tax applied: 100 with a 10% discount is 90,
        // and with a factor of 1.16 that is 104.4, so a PMinimo of 110 triggers the warning.
        const Money conDescuento = precioCalc(linea) * (1.0 - linea.Descuento / 100.0);
        const Money comparado = conDescuento * linea.factorImpuesto();
        if (comparado < linea.PMinimo) {
            pideFoco(fila, ColumnaDetalle::Descuento);
            Mensaje(QStringLiteral("El precio con descuento es menor al precio mínimo: ") + dinero(comparado)
                        + QStringLiteral(" vs ") + dinero(linea.PMinimo),
                    QStringLiteral("Pedidos"), mb::Ok | mb::IconError);
        }
    }
    pideFoco(fila, ColumnaDetalle::Precio);
    CalculaTotales();
}

// Rereads, for every line with an article, its exception flag and commission. Lines without an
// article keep their values.
void Captura::refrescaComisiones()
{
    for (int fila = 0; fila < m_detalle.filas(); ++fila) {
        const LineaDetalle& l = m_detalle.linea(fila);
        if (!l.tieneArticulo())
            continue;
        const bool esExcepcion = m_lectura->esExcepcion(l.ID);
        const double comision = comisionArticulo(l.ID);
        m_detalle.modifica(fila, [&](LineaDetalle& linea) {
            linea.Comision = comision;
            linea.Excepcion = esExcepcion;
        });
    }
}

// Commissions and exception flags are refreshed first, because the loop below skips exception
// lines. The customer-price procedure is prepared once, then run with new parameters and closed
// for each row. Lines without a discount are skipped, and the row that was current before the loop
// is selected again at the end.
void Captura::RecalculaComisiones()
{
    refrescaComisiones();
    auto precioCliente = m_sesion.creaQuery(true);
    precioCliente->prepare(
        QStringLiteral("  execute procedure  GET_PRECIO_ARTCLI_MON(:Cliente,:Articulo,current_date,1)"));
    const int actual = m_detalle.filaActual();
    for (int fila = 0; fila < m_detalle.filas(); ++fila) {
        const LineaDetalle& l = m_detalle.linea(fila);
        if (!l.tieneArticulo() || !m_ajustes.PrecSp || l.Excepcion || l.Descuento == 0)
            continue;
        if (!m_ajustes.RespetarDescuento && l.Descuento > 0)
            ObtenerDescuento(fila, l.Cantidad);
        if (!NoModificarPrecio) {
            precioCliente->setParams({{QStringLiteral("Cliente"), m_enc.CveCte}, {QStringLiteral("Articulo"), l.ID}});
            precioCliente->execute();
            if (precioCliente->next() && !precioCliente->isNull(0)) {
                const Money precio = precioCliente->toMoney(0);
                m_detalle.modifica(fila, [&](LineaDetalle& linea) { setPrecioCalc(linea, precio); });
            }
            precioCliente->close();
        }
    }
    m_detalle.irA(actual);
    CalculaTotales();
}

// The commission type and percentage are cleared first, so a seller id of zero or less leaves them
// empty. The percentage comes from the seller together with the document's current customer, so
// the customer must be set before this call. A null answer counts as 0.
void Captura::asignaVendedor(int vendedorId, const QString& nombre)
{
    m_enc.VendID = vendedorId;
    m_enc.NombreVend = nombre;
    m_enc.TipoComisionVend.clear();
    m_enc.ComisVend = 0;
    if (vendedorId > 0) {
        auto q = m_sesion.creaQuery(true);
        m_enc.TipoComisionVend =
            q->scalar(QStringLiteral("select p.tipo_calculo\n"
                                     "from vendedores v\n"
                                     "  join politicas_comisiones_vendedores p\n"
                                     "    on p.politica_comis_ven_id = v.politica_comis_ven_id\n"
                                     "where v.vendedor_id = :ven"),
                      {{QStringLiteral("ven"), vendedorId}})
                .toString()
                .trimmed();
        const QVariant comision = q->scalar(QStringLiteral("execute procedure get_comis_ven_cli(:ven , :cli)"),
                                            {{QStringLiteral("ven"), vendedorId}, {QStringLiteral("cli"), m_enc.CveCte}});
        m_enc.ComisVend = comision.isNull() ? 0 : comision.toDouble();
    }
    Q_EMIT encabezadoCambiado();
}

// --- Price choice list (F5) ----------------------------------------------------------

std::unique_ptr<TablaMemoria> Captura::preciosArticulo(int fila)
{
    // An out-of-range row, or a line without an article, yields no list.
    if (fila < 0 || fila >= m_detalle.filas() || !m_detalle.linea(fila).tieneArticulo())
        return nullptr;
    AplicarImpuesto(m_contexto.CteID, false);
    const LineaDetalle& l = m_detalle.linea(fila);
    auto mPrecios = std::make_unique<TablaMemoria>();
    mPrecios->agregaCampo(QStringLiteral("Nombre"), QMetaType::QString);
    mPrecios->agregaCampo(QStringLiteral("Precio"), QMetaType::Type(qMetaTypeId<Money>()));
    mPrecios->agregaCampo(QStringLiteral("Posicion"), QMetaType::Int);
    mPrecios->agregaCampo(QStringLiteral("Neto"), QMetaType::Bool);

    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("select e.nombre, p.precio, e.posicion, p.precio_empresa_id\n"
                           "from precios_articulos p\n"
                           "  join precios_empresa e on e.precio_empresa_id = p.precio_empresa_id\n"
                           "where p.articulo_id = :art\n"
                           "order by e.posicion"),
            {{QStringLiteral("art"), l.ID}});
    Registro& registro = m_sesion.registro();
    while (q->next()) {
        // Each price list is configured in the registry under OrdenesPV, in a node named after its
        // price list id; for id 3 the node is "Precio_3".
        const QString nodo = QStringLiteral("Precio_") + QString::number(q->toInt(3));
        const auto valor = [&](const char* nombre) {
            QString v;
            registro.ValorRegistro(QStringLiteral("OrdenesPV"), nodo, QString(), QString::fromLatin1(nombre), v, true);
            return v;
        };
        // Only price lists whose "incluir" entry is "S" are offered.
        if (valor("incluir") != QLatin1String("S"))
            continue;
        const bool neto = valor("neto") == QLatin1String("S");
        // A "neto" list is shown with tax applied: 100 with a factor of 1.16 is shown as 116.
        const Money precio = neto ? q->toMoney(1) * l.factorImpuesto() : q->toMoney(1);
        mPrecios->agregaRegistro({valor("nombre_mostrar"), QVariant::fromValue(precio), valor("orden").toInt(), neto});
    }
    // Sorting is by the registry's "orden" value, stored in the Posicion column, not by the
    // query's e.posicion.
    mPrecios->ordenaPor(2);
    mPrecios->primero();
    return mPrecios;
}

// Requires a selected list row, a valid line, the price permission and edit mode. The minimum is
// compared after the line's current discount, and a price under it leaves the line untouched.
void Captura::EligePrecio(int fila, const TablaMemoria& mPrecios)
{
    if (mPrecios.filaActual() < 0 || fila < 0 || fila >= m_detalle.filas())
        return;
    if (!permiso(kCambiarPrecios, QStringLiteral("modificar precios"))) {
        Mensaje(QStringLiteral("No tiene permiso para modificar precios"), kError, mb::Ok | mb::IconError);
        return;
    }
    if (!m_edicion) {
        Mensaje(QStringLiteral("El documento no está en edición"), kAvisoSistema);
        return;
    }
    const LineaDetalle& l = m_detalle.linea(fila);
    const bool neto = mPrecios.valorActual(QStringLiteral("Neto")).toBool();
    Money precio = mPrecios.valorActual(QStringLiteral("Precio")).value<Money>();
    // With tax-included prices, a list price shown without tax is brought to the tax-included
    // level before it is compared and stored.
    if (m_contexto.PrecIVA && !neto)
        precio = precio * l.factorImpuesto();
    if (precioBajoMinimo(l, precio * (1.0 - l.Descuento / 100.0))) {
        Mensaje(QStringLiteral("El precio no debe ser menor al mínimo"), kAvisoSistema);
        return;
    }
    m_detalle.modifica(fila, [&](LineaDetalle& linea) {
        if (m_contexto.PrecIVA || neto) {
            // Without tax-included prices, a net choice is brought back without tax: 116 / 1.16
            // stores 100. Precio1 is saved and restored around setPrecioCalc so that it keeps its
            // value.
            const Money calculado = m_contexto.PrecIVA ? precio : precio / linea.factorImpuesto();
            const Money precio1 = linea.Precio1;
            setPrecioCalc(linea, calculado);
            linea.Precio1 = precio1;
            linea.PrecioEdit = calculado;
            linea.ImpNeto = calculado;
        } else {
            linea.PrecioEdit = precio;
            linea.ImpNeto = precio;
        }
        linea.Origen = 0;
    });
    Modificado = true;
    if (m_contexto.PrecIVA || neto)
        pideFoco(fila, ColumnaDetalle::Precio);
    CalculaTotales();
}

// --- Payment term ------------------------------------------------------------------

void Captura::CambiaPlazo(int condicion)
{
    // The warning appears only when bMostMns is set; the change happens either way.
    if (bMostMns)
        Mensaje(QStringLiteral("Al cambiar la condicíon de pago se actualizará el precio de los artículos."),
                kAvisoSistema);
    cambiaPlazo(condicion);
}

void Captura::cambiaPlazo(int condicion)
{
    // Choosing the current condition changes nothing. An unknown condition is taken as 0 days; if
    // several rows share the id, the last one wins.
    if (condicion == m_enc.PlazoCte)
        return;
    int dias = 0;
    for (int r = 0; r < m_plazos->numeroRegistros(); ++r)
        if (m_plazos->valorRegistro(r, 0).toInt() == condicion)
            dias = m_plazos->valorRegistro(r, 2).toInt();
    // New documents check every change. Other documents let the first change pass unchecked and
    // check all later ones.
    const bool verifica = m_contexto.NuevoD || VerificarCambioPlazo;
    if (!m_contexto.NuevoD)
        VerificarCambioPlazo = true;
    // A permission is asked only when the new term has more days than the current one.
    if (verifica && dias > m_enc.DiasPlazo && !permiso(kCambiarPlazo, QStringLiteral("cambiar plazo"))) {
        Mensaje(QStringLiteral("No tiene permiso para modificar el plazo"), kError, mb::Ok | mb::IconError);
        Q_EMIT encabezadoCambiado(); // the term box goes back to the document's term
        return;
    }
    m_enc.PlazoCte = condicion;
    m_enc.DiasPlazo = dias;
    m_enc.Dcontado = esContado(condicion);
    // A term of any days prices from Precio2, a zero-day term from Precio1.
    PrecioCalc = m_enc.DiasPlazo != 0 ? PrecioCalculado::Precio2 : PrecioCalculado::Precio1;
    if (m_contexto.RecalcPrecios)
        recalculaPreciosPlazo();
    Q_EMIT encabezadoCambiado();
}

// The current line first rereads its list price from the database: the cash list into Precio1 for
// a cash term, otherwise the credit list into Precio2. A null answer keeps the old price.
void Captura::recalculaPreciosPlazo()
{
    const int actual = m_detalle.filaActual();
    if (actual >= 0 && m_detalle.linea(actual).tieneArticulo()) {
        const int lista = m_enc.Dcontado ? m_contexto.Precio1 : m_contexto.Precio2;
        const QVariant precio = m_sesion.creaQuery(true)->scalar(
            QStringLiteral("select precio from precios_articulos where articulo_id = :art and precio_empresa_id = :lista"),
            {{QStringLiteral("art"), m_detalle.linea(actual).ID}, {QStringLiteral("lista"), lista}});
        if (!precio.isNull())
            m_detalle.modifica(actual, [&](LineaDetalle& l) {
                (m_enc.Dcontado ? l.Precio1 : l.Precio2) = precio.value<Money>();
            });
    }
    for (int fila = 0; fila < m_detalle.filas(); ++fila) {
        if (!m_detalle.linea(fila).tieneArticulo())
            continue;
        const bool esExcepcion = m_lectura->esExcepcion(m_detalle.linea(fila).ID);
        // Exception lines only get their flag updated. Other lines are repriced from their list:
        // Precio2 200 on a 30-day term with a factor of 1.16 gives ImpNeto 232 and Subtotal 200,
        // and PrecioEdit becomes 232 with tax-included prices, otherwise 200.
        m_detalle.modifica(fila, [&](LineaDetalle& l) {
            l.Excepcion = esExcepcion;
            if (esExcepcion)
                return;
            const double factor = l.factorImpuesto();
            const Money lista = m_enc.DiasPlazo != 0 ? l.Precio2 : l.Precio1;
            l.ImpNeto = lista * factor;
            l.Subtotal = lista;
            l.PrecioEdit = m_contexto.PrecIVA ? lista * factor : lista;
        });
    }
    CalculaTotales();
}
