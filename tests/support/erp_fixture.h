#pragma once

#include "money/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QTime>

namespace db {
class Attachment;
class Transaction;
} // namespace db

namespace testsupport {

// Ids of the fixed catalogs of the demo ERP (demo/sql/empresa_datos.sql).
namespace demo {
constexpr int listaPrecioLista = 1;   // "Precio de lista", posicion 1, es_predet
constexpr int listaMayoreo = 2;       // posicion 2
constexpr int listaDistribuidor = 3;  // posicion 3
constexpr int listaCredito = 4;       // posicion 4
constexpr int listaMinimo = 5;        // "Precio mínimo", id_interno 'M', posicion 5
constexpr int almacenGeneral = 1;
constexpr int almacenBodega = 2;
constexpr int almacenZapopan = 3;
constexpr int sucursalMatriz = 1;
constexpr int sucursalZapopan = 2;    // its own price list (uso 'L') is listaMayoreo
constexpr int sucursalTlaquepaque = 3;
constexpr int caja1 = 1;              // "Caja 1 Mostrador", almacenGeneral, series "A"
constexpr int cajero1 = 1;
constexpr int condicionContado = 1;   // 0 days
constexpr int condicionCredito30 = 3; // 30 days
constexpr int lineaHerramientaManual = 1;
constexpr int lineaHerramientaElectrica = 2;
constexpr int lineaCemento = 13;
constexpr int grupoHerramientas = 1;  // group of lines 1, 2 and 3
constexpr int impuestoIva16 = 1;
constexpr int impuestoIva0 = 2;
constexpr int clasificadorTemporada = 1;
constexpr int valorLluvias = 1;
} // namespace demo

// Creates ERP rows for tests in a copy of the demo company database, on the
// transaction given (the test decides when to commit). Ids come from the
// ERP's generators (ID_CATALOGOS for catalogs, ID_DOCTOS for documents);
// every helper returns the new id. Throws db::Error on failure.
//
// Where the ERP keeps what the system reads:
//   discount policies   politicas_dscto_art (read by GET_POLS_DSCTO_ART)
//   maximum discounts   politicas_dscto_max (GET_DSCTO_MAX_ART; 100 when none)
//   stock               doctos_in_det movements (CALC_EXIS_ARTALM)
//   branch price list   SUCURSALES_CATALOGOS (sucursal_id, nom_tabla 'PRECIOS_EMPRESA')
//                       + SUCURSALES_CATALOGOS_DET (elemento_id = list, uso_elemento 'L')
//   order -> sale       doctos_pv_ligas (docto_pv_fte_id = order, docto_pv_dest_id = sale)
//   offer days          Ofertas_mm.lista_dias_semana: digits, Sunday 1 ... Saturday 7 ("17")
class ErpFixture {
public:
    ErpFixture(db::Attachment& company, db::Transaction& transaction);

    struct Articulo {
        QString nombre = QStringLiteral("Artículo de prueba");
        QString clave{};           // main key; empty: "PRB" + id
        int linea = demo::lineaHerramientaManual;
        int impuesto = demo::impuestoIva16; // 0: no tax
        bool almacenable = true;
        QString estatus = QStringLiteral("A");
        QString unidad = QStringLiteral("PIEZA");
    };
    int articulo(const Articulo& a);
    int articulo() { return articulo(Articulo{}); }
    // Another key of the article (bar code role by default).
    int claveArticulo(int articuloId, const QString& clave, int rol = 2);
    // A package key: typing it adds the article with `contenido` units.
    int claveEmpaque(int articuloId, const QString& clave, double contenido);
    // A kit (es_juego 'S', not storable) of the components with their units.
    int juego(const QString& nombre, const QString& clave, const QList<QPair<int, double>>& componentes);

    int listaPrecios(const QString& nombre, int posicion, const QString& idInterno = {});
    // Sets the price of an article in a list (replaces an existing one).
    void precio(int articuloId, int listaId, Money precio, int monedaId = 1);
    // The branch's own price list (uso 'L'), or one it may use ('U').
    void listaDeSucursal(int sucursalId, int listaId, const QString& uso = QStringLiteral("L"));

    struct PoliticaDescuento {
        QString nombre = QStringLiteral("Política de prueba");
        int cliente = 0;         // 0: every customer
        int articulo = 0;        // 0: every article (or those of `linea`)
        int linea = 0;           // 0: every line
        int sucursal = 0;        // 0: every branch
        int lista = 0;           // 0: no price list
        double descuento = 0;
        bool exclusiva = false;
        QString tipo = QStringLiteral("C"); // 'C' customer, 'V' volume, 'P' promotion
        double unidadesMinimas = 0;
        bool volumen = false;    // DSCTO_VOL_APL
        QDate desde{};             // null: open
        QDate hasta{};
        bool habilitada = true;
    };
    int politicaDescuento(const PoliticaDescuento& p);

    struct DescuentoMaximo {
        QString nombre = QStringLiteral("Tope de prueba");
        int articulo = 0;
        int linea = 0;
        int sucursal = 0;
        double maximo = 100;
        QDate desde{};
        QDate hasta{};
        bool habilitada = true;
    };
    int descuentoMaximo(const DescuentoMaximo& d);
    // Removes the demo's maximum-discount policies, so that only the test's apply.
    void sinDescuentosMaximos();
    // Removes the demo's discount policies, so that only the test's apply.
    void sinPoliticasDescuento();

    // A stock movement: positive units enter, negative units leave.
    void movimiento(int articuloId, int almacenId, double unidades, Money costoUnitario = {},
                    QDate fecha = QDate::currentDate());
    // Units committed to pending orders (replaces the figure).
    void comprometidas(int articuloId, int almacenId, double unidades);

    struct Oferta {
        QString nombre = QStringLiteral("Oferta de prueba");
        int tipo = 3;
        bool habilitada = true;
        bool permanente = true;
        QDate desde{};
        QDate hasta{};
        bool horario = false;
        QTime horaIni{};
        QTime horaFin{};
        bool diasSemana = false;
        QString dias{};            // "17": Sunday and Saturday
        double unidadesCompra = 0;
        double unidadesMax = 0;
        double descuento = 0;
        QDateTime creada = QDateTime::currentDateTime();
    };
    int oferta(const Oferta& o);
    struct DetalleOferta {
        int articulo = 0;        // or a classification:
        int clasificador = 0;
        int valorClasificacion = 0; // 0 with a classifier: any of its values
        bool requisito = true;
        double unidadesMinimas = 1;
        double unidadesMaximas = 0;
        QString tipoDescuento = QStringLiteral("D"); // 'P' special price
        Money precioEspecial{};
        double descuento = 0;
    };
    int detalleOferta(int ofertaId, const DetalleOferta& d);
    // Puts an article under a classification value.
    void clasifica(int articuloId, int valorClasificacion);

    struct DocumentoPv {
        QString tipo = QStringLiteral("O");   // 'O' order, 'V' sale
        QString estatus = QStringLiteral("P"); // 'P' pending, 'N' normal, 'C' cancelled
        int cliente = 0;                       // 0: the walk-in customer
        int caja = demo::caja1;
        int cajero = demo::cajero1;
        int almacen = demo::almacenGeneral;
        int sucursal = demo::sucursalMatriz;
        QString folio{};                         // empty: "T" + zeros + id
        QDate fecha = QDate::currentDate();
        bool comprometeUnidades = false;
        QString referencia{};
        int vendedor = 0;
    };
    int documentoPv(const DocumentoPv& d);
    // A line of a POS document; precioConImpuesto zero: precio × (1 + the article's tax).
    int lineaPv(int doctoId, int articuloId, double unidades, Money precio, double descuento = 0,
                Money precioConImpuesto = {}, const QString& rol = QStringLiteral("N"));
    // The sale made from an order.
    void liga(int ordenId, int ventaId);

    struct Cliente {
        QString nombre = QStringLiteral("Cliente de prueba");
        QString clave{};           // empty: "T" + id
        QString estatus = QStringLiteral("A");
        int condicion = demo::condicionContado;
        Money limiteCredito{};
        QString rfc = QStringLiteral("XAXX010101000");
        bool cobrarImpuestos = true;
        int moneda = 1;
        int vendedor = 0;
        int tipo = 1;
        int zona = 1;
    };
    int cliente(const Cliente& c);
    int cliente() { return cliente(Cliente{}); }
    // "Público en General", the first customer of the demo.
    int clientePublico();

    // A charge to a customer and a payment applied to it.
    int cargo(int clienteId, Money importe, Money impuesto, QDate fecha, QDate vencimiento);
    int abono(int cargoId, Money importe, QDate fecha);

private:
    int nextId(const char* sequence);

    db::Attachment& m_company;
    db::Transaction& m_transaction;
};

} // namespace testsupport
