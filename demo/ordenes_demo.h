#pragma once

#include "demo_random.h"
#include "demo_samples.h"

#include "capture/contexto_captura.h"

#include <QDateTime>

#include <memory>
#include <vector>

class Captura;
class Sesion;
namespace db {
class Transaction;
}

// The sales orders and quotes of a ready demo, saved by the system's own
// capture so that they carry its shadow rows: counter orders of the last
// months and of today on every cash register that numbers orders, by its
// cashiers, for the demo's customers, with kits, discounts, notes and
// references. Some of the older orders are then turned into sales as the ERP
// does it, and one of those sales is cancelled; some quotes are turned into
// orders through the capture. Throws std::runtime_error (or db::Error) on
// failure.
class OrdenesDemo {
public:
    explicit OrdenesDemo(Sesion& sesion);
    ~OrdenesDemo();

    void genera(int ordenes);
    void generaCotizaciones(int cotizaciones);

private:
    struct Caja {
        ContextoCaptura contexto;
        std::vector<int> cajeros;
    };
    struct Guardada {
        int id;
        int caja;
        QDateTime fecha;
    };

    void prepara();
    std::vector<std::unique_ptr<Captura>> capturas(bool cotizacion);
    void cargaCatalogo();
    void cargaCajas();
    std::vector<QDateTime> fechas(int ordenes);
    void llena(Captura& captura);
    bool agregaLinea(Captura& captura, int articulo, double cantidad);
    void fechaAtras(db::Transaction& transaccion, const Guardada& orden);
    void fechaAtrasCotizacion(db::Transaction& transaccion, const Guardada& cotizacion);
    int convierteEnVenta(db::Transaction& transaccion, const Guardada& orden);
    void cancela(db::Transaction& transaccion, int venta);

    Sesion& m_sesion;
    DemoRandom m_azar{20250612u};
    std::vector<SampleArticle> m_articulos;
    std::vector<int> m_juegos;
    std::vector<SampleCustomer> m_clientes;
    int m_clientePredeterminado = 0;
    std::vector<Caja> m_cajas;
};
