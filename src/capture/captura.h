#pragma once

#include "capture/ajustes_captura.h"
#include "capture/columna_detalle.h"
#include "capture/componentes_juego.h"
#include "capture/contexto_captura.h"
#include "capture/detalle_captura.h"
#include "capture/documento_captura.h"
#include "capture/encabezado_captura.h"
#include "capture/totales_captura.h"
#include "db/error.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include <memory>
#include <vector>

class LecturaArticulo;
class PreciosCascada;
struct ResultadoCliente;
class Sesion;
class TablaMemoria;
namespace db {
class Query;
}

// The document under capture, without windows: the opening context, the
// header, the flags, the lines (mDetalle) and every operation the capture
// window forwards to it. Messages go through Mensaje; where the focus should
// go afterwards is announced with focoSolicitado.
class Captura : public QObject {
    Q_OBJECT

public:
    // Module rights used by capture.
    static constexpr quint32 kNuevo = 2, kEditar = 4, kCambiarPrecios = 8, kClientesVencidos = 16,
                             kCambiarPlazo = 32, kImprimir = 64, kCorreo = 128, kDescuentos = 256,
                             kBuscarDocumento = 512;
    using PrecioCalculado = ::PrecioCalculado;

    Captura(Sesion& sesion, const ContextoCaptura& contexto, QObject* parent = nullptr);
    ~Captura() override;

    Sesion& sesion() { return m_sesion; }
    // Identifies the document under capture (a new one) in its stored header.
    const QString& token() const { return m_token; }
    ContextoCaptura& contexto() { return m_contexto; }
    const AjustesCaptura& ajustes() const { return m_ajustes; }
    AjustesCaptura& ajustes() { return m_ajustes; }
    EncabezadoCaptura& encabezado() { return m_enc; }
    DetalleCaptura& mDetalle() { return m_detalle; }
    const TotalesDocumento& totales() const { return m_totales; }
    ComponentesJuego& mCompo() { return *m_componentes; }
    TablaMemoria& mPlazos() { return *m_plazos; }
    quint32 Acceso() const { return m_acceso; }
    bool tieneAcceso(quint32 bits) const { return (m_acceso & bits) == bits; }

    // The window is shown: rights, the settings (first time), a new document
    // or the saved one. Throws db::Error.
    void muestra();
    bool modoEdicion() const { return m_edicion; }
    // In edit mode with something that no save has stored yet.
    bool sinGuardar() const;
    // An order that became a sale, served or cancelled: shown, printed and
    // mailed, never edited or saved.
    bool soloLectura() const { return m_contexto.surtida || m_contexto.cancelada; }
    void setModoEdicion(bool edicion);
    // bEdit: surtida/cancelada orders refuse with their message; otherwise
    // edit mode goes on (it cannot be left by the button). Returns the mode.
    bool pulsaEditar();
    // Starts a new document; mostrarFolio shows the next order folio.
    void NuevoDocumento(bool mostrarFolio);

    // Customer search: the cache (mClientes: id, clave, nombre, rfc,
    // vendedor_id) is loaded by the first search, with a progress call
    // every few hundred rows, and refreshed at each new document.
    bool clientesCargados() const { return m_clientesCargados; }
    void CargaClientes(const std::function<void(int leidos)>& progreso = {});
    void ActualizaClientes();
    TablaMemoria& mClientes() { return *m_clientes; }
    // Before the search: a document with lines warns that prices follow the
    // new customer's term.
    void avisoCambioCliente();
    // A customer chosen in the search: the status rules (AsignaCliente),
    // its key, name, RFC and salesperson, commissions, tax mode, the
    // credit checks. False when refused (the document is left without one).
    bool SeleccionaCliente(int clienteId);
    // Accepts CveCte as the document's customer: status, payment
    // conditions, overdue credit, tax mode. False when refused.
    bool AsignaCliente();
    void VerificaVencidos();
    // The customer menu. Without a customer series no customer is added or
    // edited here: false with its message.
    bool puedeEditarClientes();
    // The customer catalog saved a new customer: it joins the cache and
    // becomes the document's customer. False when refused.
    bool clienteAgregado(const ResultadoCliente& cliente);
    // The catalog saved the document's customer: its cache row, the header
    // and, unless asked per document, its salesperson. False when refused.
    bool clienteModificado(const ResultadoCliente& cliente);
    // PrecIVA for the customer; avisa shows the notice of a customer without tax.
    void AplicarImpuesto(int clienteId, bool avisa = true);
    // vPlazo: a new payment condition chosen (permission, prices).
    void CambiaPlazo(int condicion);

    // Adding articles.
    void AgregaArt(int articuloId);
    void AgregaArtDoc(int articuloId, double cantidad);
    ResultadoCelda ValidaClave(const QString& texto);
    // Offers engine: the next addition takes this quantity.
    void setCantidadSiguiente(double cantidad);
    // The cursor moved to another row: a pending inserted row is dropped.
    void cursorMovido(int filaNueva);
    void insertaFila(int fila);          // Insert key: a row marked as inserted
    void EliminaLinea(int fila);         // Ctrl+B
    // Down on the last row: an empty inserted row goes away. True when removed.
    bool bajaEnUltimaFila();

    // Grid cells.
    ResultadoCelda ValidaPrecio(int fila, const QString& texto);
    ResultadoCelda ValidaDescuento(int fila, const QString& texto);
    ResultadoCelda ValidaCantidad(int fila, const QString& texto);
    // The description of the modifiable article.
    void asignaDescripcion(int fila, const QString& texto);
    void ObtenerDescuento(int fila, double cantidad);
    void AplicaPrecioCascada(int fila, double cantidad);
    void RecalculaComisiones();
    // Salesperson of the document with its commission data.
    void asignaVendedor(int vendedorId, const QString& nombre);

    // F5: the price lists of the line's article to choose from (mPrecios:
    // Nombre, Precio, Posicion); then the chosen row.
    std::unique_ptr<TablaMemoria> preciosArticulo(int fila);
    void EligePrecio(int fila, const TablaMemoria& mPrecios);

    // Notes of a line: false with the message when there is nothing to annotate.
    bool puedeAnotar(int fila) const;
    void asignaNota(int fila, const QString& nota);
    // Stock of the line's article per warehouse or branch (mExiste: Almacen,
    // Existencia, Disponible); the caption of its list in *titulo, and
    // whether the rows are branches. Null when the line has no article.
    std::unique_ptr<TablaMemoria> existencias(int fila, QString* titulo, bool* porSucursal);

    // Offers engine (F1, and the first step of a save).
    void AplicaOfertas();

    // Saving an order: bSave (false) / bSaveNew (true). The checks, the
    // credit limit and the save; true when saved.
    bool Guarda(bool nuevoDespues);
    bool VerificaLimite();
    bool ValidaDocumento();
    bool GuardaDocumento(bool nuevoDespues);
    // Reopening a saved order; false when it is gone or its customer is refused.
    bool CargaOrden(int id, const QString& folio);

    // Quotes. bSaveDoc: the order under capture saved as a quote (its own
    // folio), then a new document.
    bool GuardaComoCotizacion();
    // bCotizar: a quote chosen in the search dialog loaded into the order
    // under capture; saving the order retires the quote.
    bool puedeCargarCotizacion() const;
    bool Cotizar();
    // Loads the quote whose folio is in vFolio, its row locked until this
    // workstation saves or closes. False when refused or not found.
    bool CargaCotizacion();
    // The lock of a loaded quote that was not saved, released.
    void liberaCotizacion();
    // Folio of the quote loaded into this order; 0 when none.
    int cotizacionCargada() const { return m_cotizacionCargada; }
    // bBuscarDocumento: the lines of a document chosen in the document
    // search, each added with its quantity, then the totals.
    bool puedeBuscarDocumento() const;
    void BuscarDocumento();
    // bUp (-1) / bDown (+1): the previous or next document of the list. A
    // document that cannot be shown (refused customer, a quote another
    // workstation holds, gone) leaves the window on the one it showed.
    void navega(int desplazamiento);
    // Asks for the salesperson (its dialog); the window sets it.
    std::function<void()> EligeVendedor;

    // bPrint, and the end of a save unless OrdenSinImp: the document's checks
    // (shown, not binding), a modified document or one in edit mode saved
    // first, then the print window over the hand-over row. False when nothing
    // was printed.
    bool Imprime();
    // Empties ZRT_DATOSRB, or fills it with this document, on the update transaction.
    void RegistraImpresion(bool llenar);
    // The print window for the document handed over: shown, or with quick
    // printing its print button pressed at once. The window sets it.
    std::function<void(int folderId, bool rapida)> abreImpresion;
    // bMail (edit mode off): the document handed over as for printing and
    // the print window in e-mail mode; says when the mail went. False when
    // nothing was sent.
    bool EnviaPorCorreo();
    // The print window in e-mail mode; true when it sent. The window sets it.
    std::function<bool(int folderId, const QString& correoCliente)> abreCorreo;

    void CalculaTotales();
    // The warehouse of the stock look-ups, recomputed.
    int AlmacenConsulta();

    // Flags of the Parts.
    bool Consulta = false;
    bool Editando = false;
    bool Modificado = false;
    bool CotizCarg = false;
    bool Reemplaza = false;
    bool NoModificarPrecio = false;
    bool VerificarCambioPlazo = false;
    bool bMostMns = true;
    bool cerrar = true;
    bool guardarP = true;
    bool Abierto = false;
    PrecioCalculado PrecioCalc = PrecioCalculado::Precio1;

    // The document in the window, all of it: what a failed move through the
    // list gives back, and what the journal keeps.
    DocumentoCaptura estado() const;
    void restaura(const DocumentoCaptura& e);
    // A document the journal kept after the program ended without saving
    // it: shown in edit mode as it was; its quote held again; its first save
    // looks for it in the ERP before writing, in case it was saved.
    void recupera(const DocumentoCaptura& documento);

    // Commission and exception mark of every line. A load refreshes only
    // these: the stored prices and discounts stay as they were saved.
    void refrescaComisiones();

    // The applicable list price of a line, as PrecioCalc designates it.
    Money precioCalc(const LineaDetalle& l) const;
    void setPrecioCalc(LineaDetalle& l, Money precio) const;

Q_SIGNALS:
    void encabezadoCambiado();
    void totalesCambiados();
    void modoEdicionCambiado(bool edicion);
    // A save ended (the pole display greets again either way).
    void guardadoTerminado(bool guardado);
    void focoSolicitado(FocoCaptura foco);

private:
    // What every load ends with: totals, the first line, and the mode
    // given (none: the mode stays as the load left it).
    struct FinCarga {
        Captura& c;
        std::optional<bool> edicion;
        ~FinCarga();
    };
    // The quote of this order was served or deleted meanwhile.
    struct CotizacionRetirada {};
    // The order to save again became a sale, or is not an order.
    struct OrdenCobrada {};
    // Another till holds the cash register's folio (its save is not committed yet).
    struct FolioOcupado {
        db::Error error;
    };
    Money escribeOrden();
    bool esperaFolio(qint64 milisegundos);
    // The document as stored: its total (the one the lists show) stands
    // while the lines stay as they are, and it is not modified.
    void documentoAlmacenado(std::optional<Money> total);

    bool guardaCotizacion(bool nuevoDespues);
    // What every successful save ends with: the document as stored, the
    // notice and printing (unless OrdenSinImp), a new document when asked.
    bool guardado(Money total, const QString& aviso, bool nuevoDespues);
    bool guardadoSinRespuesta(bool nuevoDespues);
    // Locks the quote's row on the update transaction until it commits or
    // rolls back; false with the message when another workstation holds it.
    bool bloqueaCotizacion(int folio);
    // The quote this window held (the one it shows, or the one its order
    // was made from) held again after a commit or a rollback let go of it.
    void rebloqueaCotizacion();
    // Inside a save: the order's row locked, still a pending order of type
    // 'O' (or not stored yet). Throws OrdenCobrada.
    void verificaOrdenPendiente(db::Query& q);
    // Reads the stored order's total as the lists show it.
    Money totalOrdenAlmacenada(db::Query& q);
    void imprimeDocumento();
    int FolderID();
    void retiraCotizacion();
    // Minimum price, stock and kit components of lines read from a saved document.
    void completaLineasCargadas(std::vector<LineaDetalle>& lineas, bool sumaComprometidas);
    void agrega(int articuloId, double cantidad);
    int filaParaArticulo(int articuloId);
    void llenaLinea(int fila, const struct DatosArticulo& a, double cantidad);
    void cargaPlazos();
    bool permiso(quint32 bits, const QString& descripcion);
    bool precioBajoMinimo(const LineaDetalle& l, Money precio) const;
    void pideFoco(FocoCaptura::Control control, int fila = -1, ColumnaDetalle columna = ColumnaDetalle::Clave);
    void pideFoco(int fila, ColumnaDetalle columna) { pideFoco(FocoCaptura::Control::Rejilla, fila, columna); }
    bool esContado(int condicion);
    void cambiaPlazo(int condicion);
    bool ordenLibre();
    bool guardadoFallido(const EncabezadoCaptura& antes, bool consultaAntes, const QString& texto,
                         const QString& titulo);
    void clientePredeterminado(int clienteId);
    void leeDatosCliente(int clienteId);
    void muestraCliente(const ResultadoCliente& cliente);
    int registroCliente(int clienteId) const;
    QString nombreVendedor(int vendedorId);
    void agregaCliente(const db::Query& q, int registro);
    void recalculaPreciosPlazo();
    double comisionArticulo(int articuloId);

    Sesion& m_sesion;
    ContextoCaptura m_contexto;
    AjustesCaptura m_ajustes;
    EncabezadoCaptura m_enc;
    DetalleCaptura m_detalle;
    TotalesDocumento m_totales;
    quint32 m_acceso = 0;
    bool m_edicion = false;
    bool m_primeraVez = true;
    bool m_flagInsert = false;
    bool m_EMPQ = false;
    double m_EMPQUNID = 0;
    bool m_acumula = false;
    bool m_claveTecleada = false; // the article being added came from a key typed in the current row
    bool m_CantidadArt = false;
    double m_NuevaCantidad = 0;
    std::unique_ptr<LecturaArticulo> m_lectura;
    std::unique_ptr<ComponentesJuego> m_componentes;
    std::unique_ptr<PreciosCascada> m_cascada;
    std::unique_ptr<TablaMemoria> m_plazos;
    std::unique_ptr<TablaMemoria> m_clientes;
    bool m_clientesCargados = false;
    int m_cotizacionCargada = 0;
    bool m_bloqueoCotizacion = false;
    bool m_folioCotizacionNuevo = false;
    QDateTime m_MaxFecha;
    std::optional<Money> m_totalAlmacenado;
    // Identifies the document under capture in its stored header, so that a
    // save whose answer was lost is found instead of made twice.
    QString m_token;
    bool m_guardadoIncierto = false; // a save ended with the connection lost
    quint64 m_revisionAlmacenada = 0;
    // The revision of the lines the offers were last evaluated on (or the
    // document was loaded or saved with); none: never.
    std::optional<quint64> m_revisionOfertas;
    std::optional<int> m_FolderID; // report folder of capture, read on first use
};
