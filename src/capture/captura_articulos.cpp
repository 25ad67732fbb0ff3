// Adding articles to the document: typed keys, package keys, kits, the row
// an article goes into, its prices and stock; notes and the stock window.
#include "capture/captura.h"

#include "capture/componentes_juego.h"
#include "capture/lectura_articulo.h"
#include "catalogs/precios_cascada.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "comun/texto.h"
#include "db/query.h"
#include "shell/esquema.h"
#include "shell/sesion.h"

#include <cmath>

namespace {

// A row is blank when it has no positive article ID, no name and no key. Such a row is reused
// rather than appending another.
bool filaEnBlanco(const LineaDetalle& l)
{
    return l.ID <= 0 && l.Articulo.isEmpty() && l.Clave.isEmpty();
}

} // namespace

void Captura::AgregaArt(int articuloId)
{
    // Passing 0 leaves the quantity to the one-shot flags and settings in agrega. With none of
    // them set, the line gets quantity 0.
    agrega(articuloId, 0);
}

void Captura::AgregaArtDoc(int articuloId, double cantidad)
{
    // The given quantity is used only when no accumulation, pending quantity, rapid capture or
    // package content overrides it in agrega.
    agrega(articuloId, cantidad);
}

void Captura::setCantidadSiguiente(double cantidad)
{
    // The next agrega call reads and clears this, whether that call adds the article or returns
    // early.
    m_CantidadArt = true;
    m_NuevaCantidad = cantidad;
}

int Captura::AlmacenConsulta()
{
    // The user's own warehouse wins when it is positive; zero or negative falls back to the
    // document's warehouse.
    const int almacen = m_lectura->almacenUsuario(m_sesion.Usuario_Id, m_sesion.Usuario);
    return almacen > 0 ? almacen : m_contexto.AlmID;
}

ResultadoCelda Captura::ValidaClave(const QString& texto)
{
    if (texto.isEmpty())
        return ResultadoCelda::Restaurada;
    if (m_enc.CveCte == -1) {
        Mensaje(QStringLiteral("Primero debe seleccionar un cliente"), kAvisoSistema);
        return ResultadoCelda::Rechazada;
    }
    // A key arriving while another is still being processed just restores the cell.
    if (Editando)
        return ResultadoCelda::Restaurada;
    Editando = true;
    // The guard clears Editando on every return below, rejections included.
    struct Fin {
        bool& editando;
        ~Fin() { editando = false; }
    } fin{Editando};

    const std::optional<ClaveArticulo> clave = m_lectura->buscaClave(texto);
    if (!clave) {
        Mensaje(QStringLiteral("La clave indicada no se encuentra registrada en el catálogo"), kAvisoSistema);
        return ResultadoCelda::Rechazada;
    }
    // A package key carries its content. agrega uses it as the quantity unless accumulation, a
    // pending quantity or rapid capture takes precedence.
    m_EMPQ = clave->contenidoEmpaque.has_value();
    m_EMPQUNID = clave->contenidoEmpaque.value_or(0);
    const LineaDetalle* actual = m_detalle.actual();
    // A key typed over a row that already holds a named article replaces that article in the same
    // row. filaParaArticulo reads Reemplaza and clears it.
    if (actual && actual->tieneArticulo() && !actual->Articulo.isEmpty())
        Reemplaza = true;
    // Lets filaParaArticulo treat the current row as keyed while its Clave is still empty, so
    // grouping can add to an existing line.
    m_claveTecleada = true;
    agrega(clave->articuloId, 0);
    m_claveTecleada = false;
    return ResultadoCelda::Aceptada;
}

void Captura::agrega(int articuloId, double cantidadInicial)
{
    // The one-shot quantities belong to this addition, whatever becomes of it.
    struct Consume {
        Captura& c;
        ~Consume()
        {
            c.m_EMPQ = false;
            c.m_CantidadArt = false;
            c.m_acumula = false;
        }
    };
    // Each early return builds a Consume so the flags are cleared on the way out. The successful
    // path clears them by hand further down.
    if (!m_edicion) {
        Consume consume{*this};
        Mensaje(QStringLiteral("No se está modificando el documento, no se permite agregar artículos"), kAvisoSistema);
        return;
    }
    if (m_enc.CveCte == -1) {
        Consume consume{*this};
        Mensaje(QStringLiteral("Primero debe seleccionar un cliente"), kAvisoSistema);
        pideFoco(FocoCaptura::Control::Cliente);
        return;
    }
    const int almacen = AlmacenConsulta();
    const DatosArticulo a = m_lectura->articulo(articuloId, m_contexto.Precio1, m_contexto.Precio2,
                                                m_contexto.PrecioLista);
    if (m_ajustes.NoBaja && a.estatus != QLatin1String("A")) {
        Mensaje(QStringLiteral("El artículo no esta activo."), kAvisoSistema, mb::Ok);
        Consume consume{*this};
        pideFoco(m_detalle.filaActual(), ColumnaDetalle::Clave);
        return;
    }
    // For a kit, its components are loaded, with their stock from the consulted warehouse when
    // VerificaExis is set.
    if (a.esJuego == QLatin1String("S")) {
        m_componentes->carga(articuloId);
        if (m_ajustes.VerificaExis)
            m_componentes->actualizaExistencias(*m_lectura, almacen);
    }
    const Existencias existencias = m_lectura->existencias(articuloId, almacen);

    // Must run before the quantity is chosen, since it may set m_acumula.
    const int fila = filaParaArticulo(articuloId);
    double cantidad = cantidadInicial;
    // Precedence is accumulation, then the pending quantity, rapid capture, package content, and
    // last the caller's quantity. With grouping and an existing line of 3, the line becomes 4.
    if (m_acumula)
        cantidad = m_detalle.linea(fila).Cantidad + 1;
    else if (m_CantidadArt)
        cantidad = m_NuevaCantidad;
    else if (m_ajustes.CapturaRapida)
        cantidad = 1;
    else if (m_EMPQ)
        cantidad = m_EMPQUNID;
    m_acumula = false;
    m_CantidadArt = false;

    if (!a.precioContado)
        Mensaje(QStringLiteral("El artículo ") + a.nombre
                    + QStringLiteral(" no cuenta con el precio seleccionado, se insertara con el precio de lista"),
                kAvisoSistema);

    m_detalle.modifica(fila, [&](LineaDetalle& l) {
        l.ID = articuloId;
        l.Clave = a.clave;
        l.Articulo = a.nombre;
        l.Unidad = a.unidad;
        // The percent becomes a fraction: a rate of 16 gives 0.16.
        l.IVA = Redondea4(a.tasaImpuesto / 100.0);
        l.Excepcion = a.excepcion;
        l.Cantidad = Redondea4(cantidad);

        const Money base = a.precioContado.value_or(a.precioLista.value_or(Money{}));
        const double factor = l.factorImpuesto();
        // Without a minimum price, PMinimo gets a fixed negative raw value (the same one loaded
        // lines get), and ImpNeto is set only when NoPrecioMin is on. In tax-inclusive mode the
        // minimum carries the tax factor, and ImpNeto is set only for new documents.
        if (!a.precioMinimo) {
            l.PMinimo = Money::fromRaw(-10000);
            if (m_ajustes.NoPrecioMin)
                l.ImpNeto = m_contexto.PrecIVA ? base * factor : base;
        } else if (m_contexto.PrecIVA) {
            l.PMinimo = *a.precioMinimo * factor;
            if (!m_contexto.NuevoD)
                l.ImpNeto = base * factor;
        } else {
            l.PMinimo = *a.precioMinimo;
        }
        l.Existencia = existencias.actual;
        l.Disponible = existencias.disponibles;
        l.Precio1 = base;
        l.Precio2 = a.precioCredito.value_or(Money{});
        l.Descuento = 0;
        // Only a row with no number takes the next one from the header counter. A replaced article
        // keeps its row's number, and an inserted row, reset to 0 in filaParaArticulo, gets a new
        // one.
        if (l.Partida == 0)
            l.Partida = ++m_enc.Partida;
        l.ES_JGO = a.esJuego;
        l.ES_ALMAC = a.esAlmacenable;
    });

    // With PrecSp, a special price for this customer, article and quantity 1 overrides the
    // calculated price.
    if (m_ajustes.PrecSp) {
        const DescuentoArticulo d = m_lectura->descuento(m_enc.CveCte, articuloId, 1, m_contexto.suc_id,
                                                          m_contexto.PrecioLista);
        if (d.precio)
            m_detalle.modifica(fila, [&](LineaDetalle& l) { setPrecioCalc(l, *d.precio); });
    }

    m_detalle.modifica(fila, [&](LineaDetalle& l) {
        const double factor = l.factorImpuesto();
        const bool contado = m_enc.Dcontado;
        // Cash documents show the calculated price and credit documents show Precio2. In
        // tax-inclusive mode the shown price is multiplied by the tax factor, and stored documents
        // show Precio1 instead of the calculated price. Subtotal stays the untaxed price for the
        // payment kind.
        if (!m_contexto.PrecIVA) {
            l.PrecioEdit = contado ? precioCalc(l) : l.Precio2;
            l.Subtotal = contado ? l.Precio1 : l.Precio2;
        } else {
            l.PrecioEdit = contado ? (m_contexto.NuevoD ? precioCalc(l) : l.Precio1) * factor : l.Precio2 * factor;
            l.Subtotal = contado ? l.Precio1 : l.Precio2;
        }
        l.ImpNeto2 = l.PrecioEdit;
        l.PrecioEditado = false;
    });

    // A commission is set only when a salesperson is assigned.
    if (m_enc.VendID >= 1)
        m_detalle.modifica(fila, [&](LineaDetalle& l) { l.Comision = comisionArticulo(articuloId); });

    // Cascade prices apply only to nonnegative quantities; the discount and totals are always
    // recomputed.
    m_cascada->CargaPreciosCascada(articuloId);
    const double cantidadFila = m_detalle.linea(fila).Cantidad;
    if (cantidadFila >= 0)
        AplicaPrecioCascada(fila, cantidadFila);
    ObtenerDescuento(fila, cantidadFila);
    CalculaTotales();

    m_EMPQ = false;
    if (m_ajustes.CapturaRapida || m_ajustes.Agrupa) {
        // The next key goes into a blank last row, made when there is none.
        const int ultima = m_detalle.filas() - 1;
        // An empty table gives -1 here, so a blank row is appended.
        const bool ultimaEnBlanco = ultima >= 0 && filaEnBlanco(m_detalle.linea(ultima));
        const int nueva = ultimaEnBlanco ? ultima : m_detalle.agregaBlanco();
        m_detalle.irA(nueva);
        pideFoco(nueva, ColumnaDetalle::Clave);
    } else {
        // Without rapid capture or grouping, the cursor stays on the row, in its quantity cell.
        m_detalle.irA(fila);
        pideFoco(fila, ColumnaDetalle::Cantidad);
    }
}

// The cases run in order: add to an existing line when grouping, fill the inserted or replaced
// row, reuse a blank current row, else append a blank row.
int Captura::filaParaArticulo(int articuloId)
{
    const int existente = m_detalle.primeraFilaDe(articuloId);
    const LineaDetalle* actual = m_detalle.actual();
    // A key typed in the row counts as the row's key: typing an article again adds to its line.
    const bool conClave = actual && (!actual->Clave.isEmpty() || m_claveTecleada);
    // m_acumula tells agrega to take the existing line's quantity plus one. A pending replacement
    // skips grouping.
    if (m_ajustes.Agrupa && conClave && existente >= 0 && !Reemplaza) {
        m_acumula = true;
        return existente;
    }
    if (m_flagInsert || (actual && actual->Partida == LineaDetalle::kPartidaInsertada) || Reemplaza) {
        m_flagInsert = false;
        int fila = m_detalle.filaActual();
        // An insertion uses the row filaInsertada reports, when there is one, and resets its
        // Partida to 0 so agrega numbers it. A replacement keeps the current row and its number.
        if (!Reemplaza) {
            const int insertada = m_detalle.filaInsertada();
            if (insertada >= 0)
                fila = insertada;
            m_detalle.modifica(fila, [](LineaDetalle& l) { l.Partida = 0; });
        }
        Reemplaza = false;
        m_detalle.irA(fila);
        return fila;
    }
    if (actual && filaEnBlanco(*actual))
        return m_detalle.filaActual();
    return m_detalle.agregaBlanco();
}

double Captura::comisionArticulo(int articuloId)
{
    // With commission type "A", the rate is looked up per article for the salesperson. Otherwise
    // the header's rate applies to every article.
    if (m_enc.TipoComisionVend != QLatin1String("A"))
        return m_enc.ComisVend;
    return m_lectura->comisionArticulo(m_enc.VendID, articuloId);
}

// --- Notes ----------------------------------------------------------------------

bool Captura::puedeAnotar(int fila) const
{
    // Warns and refuses when the document has no lines. Otherwise only an in-range row with an
    // article can take a note.
    if (m_detalle.vacio() || m_detalle.partidas() == 0) {
        Mensaje(QStringLiteral("No hay artículos en el documento."), kAvisoSistema);
        return false;
    }
    return fila >= 0 && fila < m_detalle.filas() && m_detalle.linea(fila).tieneArticulo();
}

void Captura::asignaNota(int fila, const QString& nota)
{
    QString limpia = nota;
    // Carriage returns become spaces and line feeds are dropped, so "a\r\nb" becomes "a b". The
    // result is cut to 80 characters.
    limpia.replace(QLatin1Char('\r'), QLatin1Char(' ')).remove(QLatin1Char('\n'));
    m_detalle.modifica(fila, [&](LineaDetalle& l) { l.Nota = limpia.left(80); });
}

void Captura::asignaDescripcion(int fila, const QString& texto)
{
    // Only the row holding the article in m_contexto.ArtID, which must be positive, can be
    // renamed. The text is cut to 100 characters.
    if (fila < 0 || fila >= m_detalle.filas() || m_detalle.linea(fila).ID != m_contexto.ArtID || m_contexto.ArtID <= 0)
        return;
    m_detalle.modifica(fila, [&](LineaDetalle& l) { l.Articulo = texto.left(100); });
}

// --- Stock per warehouse or branch ------------------------------------------------

std::unique_ptr<TablaMemoria> Captura::existencias(int fila, QString* titulo, bool* porSucursal)
{
    // Returns no table for a row out of range or without an article. The caller owns the table
    // returned.
    if (fila < 0 || fila >= m_detalle.filas() || m_detalle.linea(fila).ID <= 0)
        return nullptr;
    const LineaDetalle& l = m_detalle.linea(fila);
    auto mExiste = std::make_unique<TablaMemoria>();
    mExiste->agregaCampo(QStringLiteral("Almacen"), QMetaType::QString);
    mExiste->agregaCampo(QStringLiteral("Existencia"), QMetaType::Double);
    mExiste->agregaCampo(QStringLiteral("Disponible"), QMetaType::Double);

    // Warehouses are listed when Sucursales is set or the branch table does not exist; otherwise
    // branches are listed.
    const bool porAlmacen = m_ajustes.Sucursales || !ExisteTabla(m_sesion, QStringLiteral("ZRT_SYNC_SUCURSALES"));
    auto lugares = m_sesion.creaQuery(true);
    lugares->exec(porAlmacen ? QStringLiteral("select almacen_id, nombre from almacenes order by almacen_id")
                             : QStringLiteral("select Sucursal_id, Nombre from ZRT_SYNC_SUCURSALES order by Sucursal_id"));
    auto q = m_sesion.creaQuery(true);
    // The branch procedure gets the place id bound to both of its place parameters.
    q->prepare(porAlmacen ? QStringLiteral("execute procedure ZRT_CALC_DISP_ARTALM :articulo, :lugar")
                          : QStringLiteral("execute procedure ZRT_CALC_DISP_ARTALM2 :articulo, :lugar, :lugar"));
    while (lugares->next()) {
        const int lugar = lugares->toInt(0);
        q->setParams({{QStringLiteral("articulo"), l.ID}, {QStringLiteral("lugar"), lugar}});
        q->execute();
        // For each place, column 0 of the procedure's first row is the stock and column 2 the
        // available units. A missing row or a null gives 0.
        const bool hay = q->next();
        mExiste->agregaRegistro({lugares->string(1), hay && !q->isNull(0) ? q->toDouble(0) : 0.0,
                                 hay && !q->isNull(2) ? q->toDouble(2) : 0.0});
        q->close();
    }
    // Both outputs are optional. porSucursal reports whether branches were listed.
    if (titulo)
        *titulo = QStringLiteral("Existencias: ") + l.Articulo;
    if (porSucursal)
        *porSucursal = !porAlmacen;
    return mExiste;
}
