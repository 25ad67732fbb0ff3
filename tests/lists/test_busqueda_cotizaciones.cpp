// The quote search on the stand-in ERP without its window: the quotes of a
// range, the lines of the focused one with or without tax, which quote can
// be picked, the word search and deletion.
#include "cotizaciones_prueba.h"

#include "db/query.h"
#include "db/transaction.h"
#include "lists/busqueda_cotizaciones.h"
#include "shell/sesion.h"

#include <QtTest>

using testsupport::ErpFixture;

namespace {

using Cot = BusquedaCotizaciones::Cotizacion;
using Lin = BusquedaCotizaciones::Linea;

// The week from Sunday 4 to Saturday 10 March 2001, away from the demo's documents.
const std::pair<QDate, QDate> kSemana{QDate(2001, 3, 4), QDate(2001, 3, 10)};
const std::pair<QDate, QDate> kAbril{QDate(2001, 4, 1), QDate(2001, 4, 30)};

// 101 (two lines, price list 1), 102 (turned into an order, one line, price
// list 2) and 103 (no lines) inside the week; 100 and 104 on the days
// either side of it.
void cotizaciones(CapturaPrueba& p)
{
    ErpFixture::Cliente c;
    c.nombre = QStringLiteral("ABARROTES DEL NORTE");
    const int norte = p.erp().cliente(c);
    c.nombre = QStringLiteral("FERRETERIA NORTE");
    const int ferreteria = p.erp().cliente(c);
    c.nombre = QStringLiteral("ABARROTES SUR");
    const int sur = p.erp().cliente(c);
    ErpFixture::Articulo a;
    a.nombre = QStringLiteral("MARTILLO");
    a.clave = QStringLiteral("TCOT-MART");
    const int martillo = p.erp().articulo(a);
    a.nombre = QStringLiteral("CEMENTO");
    a.clave = QStringLiteral("TCOT-CEM");
    a.unidad = QStringLiteral("BULTO");
    const int cemento = p.erp().articulo(a);

    inserta(p, {100, QDate(2001, 3, 3), norte, 10, QStringLiteral("ANTES")});
    inserta(p, {101, QDate(2001, 3, 4), norte, 1234.5, QStringLiteral("OBRA CENTRO")});
    inserta(p, 101, 2, {cemento, QStringLiteral("TCOT-CEM"), 1, 0, 50, 45, 0});
    inserta(p, 101, 1, {martillo, QStringLiteral("TCOT-MART"), 2, 5, 100, 90, 0.16});
    inserta(p, {102, QDate(2001, 3, 10), ferreteria, 58, QStringLiteral("MOSTRADOR"), QStringLiteral("S"), 2});
    inserta(p, 102, 1, {martillo, QStringLiteral("TCOT-MART"), 1, 0, 60, 50, 0.16});
    inserta(p, {103, QDate(2001, 3, 7), sur, 0, QStringLiteral("OBRA NORTE")});
    inserta(p, {104, QDate(2001, 3, 11), sur, 10, QStringLiteral("DESPUES")});
    p.confirma();
}

QList<int> folios(const BusquedaCotizaciones& b)
{
    QList<int> out;
    const TablaMemoria& t = b.documentos();
    for (int f = 0; f < t.filas(); ++f)
        out << t.valor(f, Cot::FOLIO).toInt();
    return out;
}

void enfocaFolio(BusquedaCotizaciones& b, int folio)
{
    const int fila = int(folios(b).indexOf(folio));
    QVERIFY2(fila >= 0, qPrintable(QString::number(folio)));
    b.enfoca(fila);
    QCOMPARE(b.folioActual(), folio);
}

// clave|artículo|unidad|cantidad|precio|descuento|iva of each line shown.
QStringList lineas(const BusquedaCotizaciones& b)
{
    QStringList out;
    const TablaMemoria& t = b.lineas();
    for (int f = 0; f < t.filas(); ++f) {
        QStringList campos;
        for (int c = Lin::CLAVE_ARTICULO; c <= Lin::IVA; ++c)
            campos << t.texto(f, c);
        out << campos.join(QLatin1Char('|'));
    }
    return out;
}

int cuenta(CapturaPrueba& p, const char* tabla, int folio)
{
    return p.valor(QStringLiteral("select count(*) from %1 where folio = :folio").arg(QLatin1String(tabla)),
                   {{QStringLiteral("folio"), folio}})
        .toInt();
}

} // namespace

class TestBusquedaCotizaciones : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The quotes dated within the range, the bounds included, every field
    // filled; the last row is focused and can be picked.
    void cotizacionesDelRango()
    {
        CapturaPrueba p;
        cotizaciones(p);
        BusquedaCotizaciones b(p.sesion());
        b.carga(kSemana);
        QStringList filas;
        const TablaMemoria& t = b.documentos();
        for (int f = 0; f < t.filas(); ++f) {
            QStringList campos;
            for (int c = Cot::FOLIO; c <= Cot::FOLIOOV; ++c)
                campos << t.texto(f, c);
            filas << campos.join(QLatin1Char('|'));
        }
        QCOMPARE(filas, (QStringList{"101|04/03/2001|ABARROTES DEL NORTE|1234.50|CAJERO1|OBRA CENTRO|A|1|",
                                     "102|10/03/2001|FERRETERIA NORTE|58.00|CAJERO1|MOSTRADOR|S|2|",
                                     "103|07/03/2001|ABARROTES SUR|0.00|CAJERO1|OBRA NORTE|A|1|"}));
        QCOMPARE(b.folioActual(), 103);
        QVERIFY(b.aceptarHabilitado());
    }

    // A period without quotes: nothing to pick and no lines left from the
    // quote focused before.
    void periodoVacio()
    {
        CapturaPrueba p;
        cotizaciones(p);
        BusquedaCotizaciones b(p.sesion());
        b.carga(kSemana);
        enfocaFolio(b, 101);
        QCOMPARE(b.lineas().filas(), 2);
        b.carga(kAbril);
        QCOMPARE(b.documentos().filas(), 0);
        QVERIFY(!b.aceptarHabilitado());
        QCOMPARE(b.folioActual(), std::nullopt);
        QCOMPARE(b.lineas().filas(), 0);
    }

    // A quote turned into an order cannot be picked, also when a load
    // focuses it, until another row is focused; a search that leaves no row
    // leaves nothing to pick.
    void surtidaNoSeElige()
    {
        CapturaPrueba p;
        cotizaciones(p);
        BusquedaCotizaciones b(p.sesion());
        b.carga({kSemana.second, kSemana.second});
        QCOMPARE(b.folioActual(), 102);
        QVERIFY(!b.aceptarHabilitado());
        b.carga(kSemana);
        enfocaFolio(b, 102);
        QVERIFY(!b.aceptarHabilitado());
        enfocaFolio(b, 101);
        QVERIFY(b.aceptarHabilitado());
        b.busca(QStringLiteral("999"));
        QCOMPARE(b.documentos().filas(), 0);
        QVERIFY(!b.aceptarHabilitado());
        QCOMPARE(b.lineas().filas(), 0);
    }

    // The lines of the focused quote in their order, at the price of the
    // quote's list, with tax when the prices are captured with tax.
    void lineas_data()
    {
        QTest::addColumn<bool>("conIva");
        QTest::addColumn<int>("folio");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("lista 1 sin impuesto") << false << 101
                                              << QStringList{"TCOT-MART|MARTILLO|PIEZA|2.00|100.00|5|0.16",
                                                             "TCOT-CEM|CEMENTO|BULTO|1.00|50.00|0|0"};
        QTest::newRow("lista 1 con impuesto") << true << 101
                                              << QStringList{"TCOT-MART|MARTILLO|PIEZA|2.00|116.00|5|0.16",
                                                             "TCOT-CEM|CEMENTO|BULTO|1.00|50.00|0|0"};
        QTest::newRow("lista 2 sin impuesto") << false << 102 << QStringList{"TCOT-MART|MARTILLO|PIEZA|1.00|50.00|0|0.16"};
        QTest::newRow("lista 2 con impuesto") << true << 102 << QStringList{"TCOT-MART|MARTILLO|PIEZA|1.00|58.00|0|0.16"};
        QTest::newRow("sin líneas") << true << 103 << QStringList{};
    }
    void lineas()
    {
        QFETCH(bool, conIva);
        QFETCH(int, folio);
        QFETCH(QStringList, esperado);
        CapturaPrueba p;
        cotizaciones(p);
        p.ajuste(QStringLiteral("precio captura con iva"), conIva ? QStringLiteral("S") : QStringLiteral("N"));
        BusquedaCotizaciones b(p.sesion());
        QCOMPARE(b.cIVA(), conIva);
        b.carga(kSemana);
        enfocaFolio(b, folio == 103 ? 101 : 103); // another quote first: the lines follow the focus
        enfocaFolio(b, folio);
        QCOMPARE(::lineas(b), esperado);
    }

    // Words of the chosen field, every one of them, in any order; the table
    // is sorted by that field, and the words still apply after a reload.
    void busqueda_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<int>>("esperado");
        QTest::newRow("cliente, dos palabras") << int(Cot::NOMBRE) << "NORTE ABA" << QList<int>{101};
        QTest::newRow("cliente, una palabra") << int(Cot::NOMBRE) << "NORTE" << QList<int>{101, 102};
        QTest::newRow("cliente, sin palabras: orden por nombre") << int(Cot::NOMBRE) << "" << QList<int>{101, 103, 102};
        QTest::newRow("cliente, espacios de más") << int(Cot::NOMBRE) << "NORTE  FERRE " << QList<int>{102};
        QTest::newRow("folio") << int(Cot::FOLIO) << "3" << QList<int>{103};
        QTest::newRow("observaciones, no el cliente") << int(Cot::OBSERVACIONES) << "NORTE" << QList<int>{103};
        QTest::newRow("observaciones, orden por ellas") << int(Cot::OBSERVACIONES) << "OBRA" << QList<int>{101, 103};
        QTest::newRow("una palabra dos veces") << int(Cot::OBSERVACIONES) << "R R" << QList<int>{102, 101, 103};
        QTest::newRow("una letra tres veces") << int(Cot::OBSERVACIONES) << "R R R" << QList<int>{};
    }
    void busqueda()
    {
        QFETCH(int, campo);
        QFETCH(QString, texto);
        QFETCH(QList<int>, esperado);
        CapturaPrueba p;
        cotizaciones(p);
        BusquedaCotizaciones b(p.sesion());
        b.carga(kSemana);
        b.busca(QStringLiteral("ZZZ"));
        b.setCampoBusqueda(campo); // the words of the field before are gone
        QCOMPARE(b.documentos().filas(), 3);
        QCOMPARE(b.FieldIndex(), campo);
        b.busca(texto);
        QCOMPARE(folios(b), esperado);
        b.carga(kSemana);
        QCOMPARE(folios(b), esperado);
        // The lines shown are those of the focused quote.
        const int focoConLineas = b.folioActual().value_or(0);
        QCOMPARE(b.lineas().filas(), focoConLineas == 101 ? 2 : focoConLineas == 102 ? 1 : 0);
    }

    // Deleting removes the header and the lines of the focused quote alone,
    // after the user says yes, and the list comes back without it.
    void eliminar_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("eliminada");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("sí") << int(mb::IdYes) << true
                            << QStringList{"Eliminar|¿Desea eliminar los documentos seleccionados?",
                                           "Aviso del sistema|La eliminación se ha efectuado satisfactoriamente."};
        QTest::newRow("no") << int(mb::IdNo) << false << QStringList{"Eliminar|¿Desea eliminar los documentos seleccionados?"};
    }
    void eliminar()
    {
        QFETCH(int, respuesta);
        QFETCH(bool, eliminada);
        CapturaPrueba p;
        cotizaciones(p);
        BusquedaCotizaciones b(p.sesion());
        b.carga(kSemana);
        enfocaFolio(b, 101);
        p.mensajes.responde({respuesta});
        QCOMPARE(b.Elimina(), eliminada);
        QStringList mostrados;
        for (const auto& m : std::as_const(p.mensajes.mostrados))
            mostrados << m.titulo + QLatin1Char('|') + m.texto;
        QTEST(mostrados, "mensajes");
        QCOMPARE(p.mensajes.mostrados.at(0).opciones, unsigned(mb::YesNo | mb::IconQuestion | mb::DefButton2));
        QCOMPARE(cuenta(p, "zrt_ov_cotiza", 101), eliminada ? 0 : 1);
        QCOMPARE(cuenta(p, "zrt_ov_cotiza_det", 101), eliminada ? 0 : 2);
        QCOMPARE(cuenta(p, "zrt_ov_cotiza_det", 102), 1);
        QCOMPARE(folios(b), eliminada ? (QList<int>{102, 103}) : (QList<int>{101, 102, 103}));
    }

    void eliminarSinCotizacion()
    {
        CapturaPrueba p;
        cotizaciones(p);
        BusquedaCotizaciones b(p.sesion());
        b.carga(kAbril);
        QVERIFY(!b.Elimina());
        QCOMPARE(p.mensajes.textos(), QStringList{"Seleccione un cotización a eliminar."});
        QCOMPARE(p.mensajes.mostrados.at(0).titulo, kAvisoSistema);
    }

    // Lines that another workstation holds: the header already deleted in
    // the same save comes back, and the error is shown.
    void eliminarFallaSinDejarNada()
    {
        CapturaPrueba p;
        cotizaciones(p);
        BusquedaCotizaciones b(p.sesion());
        b.carga(kSemana);
        enfocaFolio(b, 101);
        std::unique_ptr<Sesion> otra = p.otraSesion();
        db::Transaction retiene(otra->fbDatabase, db::TransactionKind::ReadCommitted);
        retiene.start();
        db::Query bloqueo(otra->fbDatabase, retiene);
        bloqueo.exec(QStringLiteral("select partida from zrt_ov_cotiza_det where folio = 101 for update with lock"));
        int bloqueadas = 0;
        while (bloqueo.next())
            ++bloqueadas;
        QCOMPARE(bloqueadas, 2);

        p.mensajes.responde({mb::IdYes});
        QVERIFY(!b.Elimina());
        QCOMPARE(p.mensajes.mostrados.size(), 2);
        QCOMPARE(p.mensajes.mostrados.at(1).titulo, kError);
        QCOMPARE(p.mensajes.mostrados.at(1).opciones & 0xF0u, unsigned(mb::IconError));
        QVERIFY(!p.mensajes.mostrados.at(1).texto.isEmpty());
        bloqueo.close();
        retiene.rollback();
        QCOMPARE(cuenta(p, "zrt_ov_cotiza", 101), 1);
        QCOMPARE(cuenta(p, "zrt_ov_cotiza_det", 101), 2);
        QCOMPARE(folios(b), (QList<int>{101, 102, 103}));
    }
};

QTEST_GUILESS_MAIN(TestBusquedaCotizaciones)
#include "test_busqueda_cotizaciones.moc"
