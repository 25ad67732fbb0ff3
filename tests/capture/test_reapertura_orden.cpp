// A saved order stays what the cashier saw: reopened it shows the stored
// lines, discounts and the total the lists show, and saved again unchanged
// it stores the same rows; offers applied at save are applied once; a sale
// opened from the list is never saved back as an order, nor marked
// modified; moving through the list never leaves one document's id under
// another's lines; a new document in a window opened on a saved one gets
// the credit checks; every line counts in the total.
#include "captura_prueba.h"

#include "db/query.h"
#include "shell/sesion.h"

#include <QtTest>

namespace demo = testsupport::demo;
using Oferta = testsupport::ErpFixture::Oferta;
using DetalleOferta = testsupport::ErpFixture::DetalleOferta;
using Politica = testsupport::ErpFixture::PoliticaDescuento;

namespace {

// What a line stores, without its ids and position numbers.
const QString kLineas = QStringLiteral(
    "select d.articulo_id, d.unidades, d.precio_unitario, d.precio_unitario_impto, d.pctje_dscto,"
    "  d.precio_total_neto, d.notas, d.rol, z.descuento, z.desc_editado, z.oferta_id, z.tipo_dscto,"
    "  z.descuento_original, z.precio_original\n"
    "from doctos_pv_det d left join zrt_doctos_pv_det z on z.zrt_docto_pv_det_id = d.docto_pv_det_id\n"
    "where d.docto_pv_id = :id order by d.posicion, d.docto_pv_det_id");
const QString kEncabezado = QStringLiteral(
    "select tipo_docto, estatus, folio, fecha, hora, cliente_id, importe_neto, total_impuestos, persona\n"
    "from doctos_pv where docto_pv_id = :id");

QList<double> descuentos(Captura& c)
{
    QList<double> r;
    for (const LineaDetalle& l : c.mDetalle().lineas())
        if (l.tieneArticulo())
            r << l.Descuento;
    return r;
}

QStringList cantidades(Captura& c)
{
    QStringList r;
    for (const LineaDetalle& l : c.mDetalle().lineas())
        if (l.tieneArticulo())
            r << QStringLiteral("%1 al %2%").arg(l.Cantidad).arg(l.Descuento);
    return r;
}

bool contiene(const ScriptedMensaje& m, const QString& texto)
{
    for (const QString& t : m.textos())
        if (t.contains(texto))
            return true;
    return false;
}

// The total the orders list shows for the order.
Money totalListado(CapturaPrueba& p, int id)
{
    const QVariantMap e = p.filas(kEncabezado, {{QStringLiteral("id"), id}}).value(0);
    return Money::fromDouble(e.value(QStringLiteral("IMPORTE_NETO")).toDouble()
                             + e.value(QStringLiteral("TOTAL_IMPUESTOS")).toDouble());
}

// Prices with tax, no offers or discount policies but the test's own.
ContextoCaptura preciosConImpuesto(CapturaPrueba& p)
{
    p.ejecuta(QStringLiteral("update ofertas_mm set habilitada = 'N'"));
    p.erp().sinPoliticasDescuento();
    p.erp().sinDescuentosMaximos();
    p.ajuste(QStringLiteral("precio captura con iva"), QStringLiteral("S"));
    p.ajuste(QStringLiteral("PoliticasDesc"), QStringLiteral("S"));
    p.ajuste(QStringLiteral("Descuento combos"), QStringLiteral("S"));
    ContextoCaptura c = p.contexto();
    c.PrecIVA = true;
    return c;
}

// A list of the rows given, for Arriba/Abajo.
struct ListaPrueba {
    QList<FilaLista> filas;
    int actual = 0;
    std::optional<FilaLista> navega(int desplazamiento)
    {
        const int destino = actual + desplazamiento;
        if (destino < 0 || destino >= filas.size())
            return std::nullopt;
        actual = destino;
        return filas.at(destino);
    }
};

} // namespace

class TestReaperturaOrden : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two lines of 10.05 with tax at half price: the ERP stores each at 5.03,
    // so the order is 10.06 where the captured lines add up to 10.05.
    void reabreLoQueSeGuardo_data()
    {
        QTest::addColumn<QString>("fuente");
        QTest::newRow("descuento de una oferta") << "oferta";
        QTest::newRow("descuento tecleado") << "tecleado";
        QTest::newRow("descuento de una política") << "politica";
    }
    void reabreLoQueSeGuardo()
    {
        QFETCH(QString, fuente);
        CapturaPrueba p;
        const ContextoCaptura c = preciosConImpuesto(p);
        const int a = p.articulo(Money::fromDouble(8.6638));
        if (fuente == QLatin1String("oferta")) {
            Oferta o;
            o.tipo = 2;
            DetalleOferta d;
            d.articulo = a;
            d.descuento = 50;
            p.erp().detalleOferta(p.erp().oferta(o), d);
        } else if (fuente == QLatin1String("politica")) {
            Politica pol;
            pol.cliente = p.cliente();
            pol.articulo = a;
            pol.descuento = 50;
            p.erp().politicaDescuento(pol);
        }
        Captura& cap = p.abre(c);
        cap.AgregaArtDoc(a, 1);
        cap.AgregaArtDoc(a, 1);
        if (fuente == QLatin1String("tecleado")) {
            cap.ValidaDescuento(0, QStringLiteral("50"));
            cap.ValidaDescuento(1, QStringLiteral("50"));
        }
        QVERIFY(cap.Guarda(false));
        const int id = cap.encabezado().FolioInt;
        const QList<QVariantMap> lineas = p.filas(kLineas, {{QStringLiteral("id"), id}});
        const QVariantMap encabezado = p.filas(kEncabezado, {{QStringLiteral("id"), id}}).value(0);
        QCOMPARE(lineas.size(), 2);
        QCOMPARE(lineas.at(0).value(QStringLiteral("PCTJE_DSCTO")).toDouble(), 50.0);
        QCOMPARE(totalListado(p, id), Money::fromDouble(10.06));
        QCOMPARE(cap.totales().Total, Money::fromDouble(10.06));

        Captura& otra = p.reabre(c, id, cap.encabezado().vFolio);
        QVERIFY(!otra.Modificado);
        QCOMPARE(descuentos(otra), (QList<double>{50, 50}));
        QCOMPARE(otra.totales().Total, Money::fromDouble(10.06));
        QVERIFY(otra.pulsaEditar());
        QVERIFY(otra.Guarda(false));
        QCOMPARE(p.filas(kLineas, {{QStringLiteral("id"), id}}), lineas);
        QCOMPARE(p.filas(kEncabezado, {{QStringLiteral("id"), id}}).value(0), encabezado);
    }

    // 6 units of an offer "buy 4, the rest at half price": F1 splits them
    // into 2 at 50 % and 4 regular; saving, and saving again after reopening
    // and changing the other line, stores just that.
    void ofertaAplicadaUnaVez()
    {
        CapturaPrueba p;
        const ContextoCaptura c = preciosConImpuesto(p);
        const int a = p.articulo(Money::fromDouble(100));
        const int b = p.articulo(Money::fromDouble(10));
        Oferta o;
        o.tipo = 3;
        o.unidadesCompra = 4;
        o.descuento = 50;
        DetalleOferta d;
        d.articulo = a;
        p.erp().detalleOferta(p.erp().oferta(o), d);
        Captura& cap = p.abre(c);
        cap.AgregaArtDoc(a, 6);
        cap.AgregaArtDoc(b, 1);
        cap.AplicaOfertas();
        const QStringList vistas{"2 al 50%", "1 al 0%", "4 al 0%"};
        QCOMPARE(cantidades(cap), vistas);
        QVERIFY(cap.Guarda(false));
        const int id = cap.encabezado().FolioInt;
        const QString consulta =
            QStringLiteral("select unidades || ' al ' || cast(pctje_dscto as integer) || '%' from doctos_pv_det"
                           " where docto_pv_id = :id order by posicion");
        const auto guardadas = [&] {
            QStringList r;
            for (const QVariantMap& f : p.filas(consulta, {{QStringLiteral("id"), id}}))
                r << f.first().toString().remove(QStringLiteral(".00000"));
            return r;
        };
        QCOMPARE(guardadas(), vistas);

        Captura& otra = p.reabre(c, id, cap.encabezado().vFolio);
        QCOMPARE(cantidades(otra), vistas);
        QVERIFY(otra.pulsaEditar());
        QCOMPARE(otra.ValidaCantidad(1, QStringLiteral("3")), ResultadoCelda::Aceptada);
        QVERIFY(otra.Guarda(false));
        QCOMPARE(guardadas(), (QStringList{"2 al 50%", "3 al 0%", "4 al 0%"}));
    }

    // An order that became a sale, opened from the list with the sales
    // shown: loaded unmodified, printed and mailed without a save; and when
    // a list hands the sale's id over as an order, the save refuses it.
    void unaVentaNoVuelveASerOrden()
    {
        CapturaPrueba p;
        const ContextoCaptura c = preciosConImpuesto(p);
        p.ajuste(QStringLiteral("CorreoRem"), QStringLiteral("ventas@ferreteria.example"));
        const int a = p.articulo(Money::fromDouble(100));
        testsupport::ErpFixture::DocumentoPv venta;
        venta.tipo = QStringLiteral("V");
        venta.estatus = QStringLiteral("N");
        venta.cliente = p.cliente();
        venta.folio = QStringLiteral("V00000044");
        const int id = p.erp().documentoPv(venta);
        p.erp().lineaPv(id, a, 2, Money::fromDouble(100), 5);
        p.confirma();
        const QString contarOrdenes = QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O'");
        const int ordenes = p.valor(contarOrdenes).toInt();
        const QVariantMap antes = p.filas(kEncabezado, {{QStringLiteral("id"), id}}).value(0);
        const QList<QVariantMap> lineasAntes = p.filas(kLineas, {{QStringLiteral("id"), id}});
        const auto intacta = [&] {
            QCOMPARE(p.filas(kEncabezado, {{QStringLiteral("id"), id}}).value(0), antes);
            QCOMPARE(p.filas(kLineas, {{QStringLiteral("id"), id}}), lineasAntes);
            QCOMPARE(p.valor(contarOrdenes).toInt(), ordenes);
        };

        ContextoCaptura surtida = c;
        surtida.surtida = true;
        Captura& cap = p.reabre(surtida, id, QStringLiteral("V44"));
        QVERIFY(!cap.Modificado);
        QVERIFY(cap.soloLectura());
        int impresiones = 0;
        cap.abreImpresion = [&](int, bool) { ++impresiones; };
        cap.abreCorreo = [&](int, const QString&) { return true; };
        QVERIFY(cap.Imprime());
        QVERIFY(cap.EnviaPorCorreo());
        QCOMPARE(impresiones, 1);
        QVERIFY(!cap.pulsaEditar());
        intacta();

        Captura& comoOrden = p.reabre(c, id, QStringLiteral("V44"));
        QVERIFY(comoOrden.pulsaEditar());
        p.mensajes.mostrados.clear();
        QVERIFY(!comoOrden.Guarda(false));
        QVERIFY(contiene(p.mensajes, QStringLiteral("La orden de venta ya fue cobrada, no se puede guardar")));
        intacta();
    }

    // Arriba/Abajo: a sale reached is read-only; an order whose customer is
    // refused leaves the window on the order it showed, and saving then
    // rewrites only that one.
    void moverseEnLaLista()
    {
        CapturaPrueba p;
        ContextoCaptura c = preciosConImpuesto(p);
        p.ajuste(QStringLiteral("verificar cliente"), QStringLiteral("S"));
        const int a = p.articulo(Money::fromDouble(100));
        const int b = p.articulo(Money::fromDouble(50));
        testsupport::ErpFixture::Cliente baja;
        baja.nombre = QStringLiteral("Cliente dado de baja");
        baja.estatus = QStringLiteral("B");
        const int clienteBaja = p.erp().cliente(baja);

        Captura& primera = p.abre(c);
        primera.AgregaArtDoc(a, 1);
        QVERIFY(primera.Guarda(false));
        const int id1 = primera.encabezado().FolioInt;
        const QString folio1 = primera.encabezado().vFolio;
        Captura& segunda = p.abre(c);
        segunda.AgregaArtDoc(b, 3);
        QVERIFY(segunda.Guarda(false));
        const int id2 = segunda.encabezado().FolioInt;
        const QString folio2 = segunda.encabezado().vFolio;
        p.ejecuta(QStringLiteral("update doctos_pv set cliente_id = :c where docto_pv_id = :id"),
                  {{QStringLiteral("c"), clienteBaja}, {QStringLiteral("id"), id2}});
        testsupport::ErpFixture::DocumentoPv venta;
        venta.tipo = QStringLiteral("V");
        venta.estatus = QStringLiteral("C");
        venta.cliente = p.cliente();
        const int idVenta = p.erp().documentoPv(venta);
        p.erp().lineaPv(idVenta, a, 1, Money::fromDouble(100));
        p.confirma();
        const QList<QVariantMap> lineas2 = p.filas(kLineas, {{QStringLiteral("id"), id2}});
        const QString folioGuardado = p.valor(QStringLiteral("select folio from doctos_pv where docto_pv_id = :id"),
                                              {{QStringLiteral("id"), id1}})
                                          .toString();
        const QString contarOrdenes = QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O'");
        const int ordenes = p.valor(contarOrdenes).toInt();

        ListaPrueba lista;
        lista.filas = {FilaLista{id1, folio1}, FilaLista{id2, folio2}, FilaLista{idVenta, QStringLiteral("T1"), false, true}};
        c.navegaLista = [&](int desplazamiento) { return lista.navega(desplazamiento); };
        Captura& cap = p.reabre(c, id1, folio1);
        cap.navega(1);
        QVERIFY(contiene(p.mensajes, QStringLiteral("El cliente está dado de baja")));
        QCOMPARE(cap.encabezado().FolioInt, id1);
        QCOMPARE(cap.encabezado().vFolio, folio1);
        QCOMPARE(cap.mDetalle().linea(0).ID, a);
        QVERIFY(!cap.modoEdicion());

        QVERIFY(cap.pulsaEditar());
        QVERIFY(cap.Guarda(false));
        QCOMPARE(p.filas(kLineas, {{QStringLiteral("id"), id2}}), lineas2);
        QCOMPARE(p.valor(QStringLiteral("select count(*) from doctos_pv where folio = :f"), {{QStringLiteral("f"), folioGuardado}})
                     .toInt(),
                 1);
        QCOMPARE(p.valor(contarOrdenes).toInt(), ordenes);

        Captura& otra = p.reabre(c, id1, folio1);
        lista.actual = 1;
        otra.navega(1);
        QCOMPARE(otra.encabezado().FolioInt, idVenta);
        QVERIFY(otra.soloLectura());
        p.mensajes.mostrados.clear();
        QVERIFY(!otra.pulsaEditar());
        QVERIFY(contiene(p.mensajes, QStringLiteral("La venta fue cancelada no se puede modificar.")));
        otra.navega(-2);
        QCOMPARE(otra.encabezado().FolioInt, id1);
        QVERIFY(!otra.soloLectura());
    }

    // "Nuevo" in a window opened on a saved order starts a new document:
    // the credit limit is checked again when it is saved.
    void nuevoDocumentoConVerificacionDeCredito()
    {
        CapturaPrueba p;
        const ContextoCaptura c = preciosConImpuesto(p);
        p.ajuste(QStringLiteral("vercredito cliente"), QStringLiteral("S"));
        const int a = p.articulo(Money::fromDouble(100));
        testsupport::ErpFixture::Cliente corto;
        corto.nombre = QStringLiteral("Cliente con poco crédito");
        corto.condicion = demo::condicionCredito30;
        corto.limiteCredito = Money::fromDouble(10);
        const int cliente = p.erp().cliente(corto);
        Captura& cap = p.abre(c);
        cap.AgregaArtDoc(a, 1);
        QVERIFY(cap.Guarda(false));

        p.sesion().Usuario = QStringLiteral("CAJERO1"); // the administrator is never asked
        Captura& otra = p.reabre(c, cap.encabezado().FolioInt, cap.encabezado().vFolio);
        otra.NuevoDocumento(true);
        QVERIFY(otra.SeleccionaCliente(cliente));
        otra.AgregaArtDoc(a, 1);
        p.mensajes.responde({mb::IdNo});
        p.mensajes.mostrados.clear();
        QVERIFY(!otra.Guarda(false));
        QVERIFY(contiene(p.mensajes, QStringLiteral("ha superado su límite de crédito")));
    }

    // A line added to a reopened order captured with prices with tax
    // counts in the total, which is then what is stored.
    void lineaAgregadaAUnaOrdenReabierta()
    {
        CapturaPrueba p;
        const ContextoCaptura c = preciosConImpuesto(p);
        const int a = p.articulo(Money::fromDouble(100));
        const int b = p.articulo(Money::fromDouble(50));
        Captura& cap = p.abre(c);
        cap.AgregaArtDoc(a, 1);
        QVERIFY(cap.Guarda(false));
        const int id = cap.encabezado().FolioInt;

        Captura& otra = p.reabre(c, id, cap.encabezado().vFolio);
        QCOMPARE(otra.totales().Total, Money::fromDouble(116));
        QVERIFY(otra.pulsaEditar());
        otra.mDetalle().agregaBlanco();
        otra.AgregaArtDoc(b, 1);
        QCOMPARE(otra.totales().Total, Money::fromDouble(174));
        QVERIFY(otra.Guarda(false));
        QCOMPARE(totalListado(p, id), Money::fromDouble(174));
        QCOMPARE(otra.totales().Total, Money::fromDouble(174));
    }
};

QTEST_GUILESS_MAIN(TestReaperturaOrden)
#include "test_reapertura_orden.moc"
