#pragma once

#include "catalogo_modelo.h"
#include "documentos_guardados.h"
#include "paso.h"

#include "capture/contexto_captura.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class Captura;
class ListaCotizaciones;
class ListaOrdenes;
class Sesion;

// What a workstation's window shows, as the checks read it.
struct VistaEstacion {
    bool abierta = false;
    bool consulta = false;    // a stored document
    bool cotizacion = false;  // a quote; else an order
    bool edicion = false;
    int folioInt = 0;         // the order's id or the quote's folio
    QString folioFact;        // the order's folio as stored
    int cotizacionCargada = 0; // the quote this order was made from
    bool limpia = false;      // the lines as loaded, untouched since
    quint64 ventana = 0;      // which window: another number once another opens
    quint64 revision = 0;     // of its lines
    std::optional<quint64> revisionOfertas; // of its lines right after its last F1
    std::vector<LineaGuardada> partidas;    // the lines it would store
    Money total;
};

// One workstation: its own connection, the orders and quotes lists the
// cashier opens capture windows from, and the capture window open (at most
// one: the lists show it modally). Every action goes through the capture
// model as the window's buttons and cells do.
class Estacion {
public:
    Estacion(std::unique_ptr<Sesion> sesion, const CatalogoModelo& catalogo);
    ~Estacion();
    Estacion(const Estacion&) = delete;
    Estacion& operator=(const Estacion&) = delete;

    Sesion& sesion() { return *m_sesion; }
    bool conImpuesto() const { return m_base.PrecIVA; }
    // The cash price list of its captures.
    int listaContado() const { return m_base.Precio1 > 0 ? m_base.Precio1 : m_base.PrecioLista; }
    VistaEstacion vista() const;

    // Whether the cashier can do it now (an open window, an enabled button,
    // edit mode, a line to change).
    bool puede(Accion accion) const;
    // Does it; a few words on what came of it. The messages shown are the
    // caller's to collect. `eleccion` names the document or customer picked
    // from a list: given, that one is picked again when it is there;
    // otherwise it is set to the one picked.
    QString ejecuta(Accion accion, quint32 semilla, QString& eleccion);

private:
    void abre(ContextoCaptura contexto);
    void cierra();
    ContextoCaptura contextoNuevo(bool cotizacion);
    QString eligeCliente(quint32 semilla);
    QString teclea(const CatalogoModelo::Clave& clave);
    int lineaAlAzar(quint32 semilla) const;
    QString abreDeLista(bool cotizacion, quint32 semilla, QString& eleccion);
    QString bajaCliente(quint32 semilla, QString& eleccion);
    void recargaListas();
    void marcaCargada();

    std::unique_ptr<Sesion> m_sesion;
    const CatalogoModelo& m_catalogo;
    ContextoCaptura m_base;
    std::unique_ptr<ListaOrdenes> m_ordenes;
    std::unique_ptr<ListaCotizaciones> m_cotizaciones;
    std::unique_ptr<Captura> m_captura;
    bool m_listaCotizaciones = false; // the window was opened from the quotes list
    quint64 m_ventana = 0;
    quint64 m_ventanaCargada = 0;
    quint64 m_revisionCargada = 0;
    std::optional<quint64> m_revisionOfertas;
    quint32 m_azarDialogo = 0;  // what the search dialogs draw from in this step
    QString* m_eleccion = nullptr; // and what they picked
};
