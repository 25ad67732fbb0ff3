// The document search on the stand-in ERP without its window: the documents
// of each kind in a range with their name and extra columns, their lines
// with or without tax, which document can be picked, the word search with
// awkward text, and the lines handed to a capture.
#include "cotizaciones_prueba.h"

#include "lists/busqueda_documento.h"
#include "money/money.h"

#include <QtTest>

using testsupport::ErpFixture;

namespace {

using Doc = BusquedaDocumento::Documento;
using Lin = BusquedaDocumento::Linea;

// Away from the demo's documents.
const std::pair<QDate, QDate> kSemana{QDate(2001, 3, 4), QDate(2001, 3, 10)};

// The rows of a folio, sorted: NOMBRE|EXTRA|ESTATUS.
QStringList documentosDelFolio(const BusquedaDocumento& b, const QString& folio)
{
    // Sorted so the comparison does not depend on row order, for example when two invoices share
    // FA0000100.
    QStringList out;
    const TablaMemoria& t = b.documentos();
    for (int f = 0; f < t.filas(); ++f) {
        if (t.texto(f, Doc::FOLIO) == folio)
            out << t.texto(f, Doc::NOMBRE) + QLatin1Char('|') + t.texto(f, Doc::EXTRA) + QLatin1Char('|')
                       + t.texto(f, Doc::ESTATUS);
    }
    out.sort();
    return out;
}

// Returns the first row with that folio, or -1 when none has it.
int filaDelFolio(const BusquedaDocumento& b, const QString& folio)
{
    const TablaMemoria& t = b.documentos();
    for (int f = 0; f < t.filas(); ++f) {
        if (t.texto(f, Doc::FOLIO) == folio)
            return f;
    }
    return -1;
}

void enfocaFolio(BusquedaDocumento& b, const QString& folio)
{
    const int fila = filaDelFolio(b, folio);
    // A failure message names the folio that was not listed.
    QVERIFY2(fila >= 0, qPrintable(folio));
    b.enfoca(fila);
}

// clave|cantidad|descuento|precio|iva of each line shown.
QStringList lineas(const BusquedaDocumento& b)
{
    QStringList out;
    const TablaMemoria& t = b.lineas();
    for (int f = 0; f < t.filas(); ++f) {
        // The price taken is PRECIO_UNITARIO_IMPTO, the column that carries tax when prices are
        // captured with tax.
        out << QStringList{t.texto(f, Lin::CLAVE_ARTICULO), t.texto(f, Lin::UNIDADES), t.texto(f, Lin::PCTJE_DSCTO),
                           t.texto(f, Lin::PRECIO_UNITARIO_IMPTO), t.texto(f, Lin::IVA)}
                   .join(QLatin1Char('|'));
    }
    return out;
}

// A purchase of the given kind with lines at the given costs, on the fixture's transaction.
void compra(CapturaPrueba& p, const QString& tipo, const QString& folio, const QDate& fecha,
            const QList<std::pair<int, double>>& articulosCosto)
{
    // The header and each line get ids from nuevoId; proveedor and almacen are fixed at 1 and
    // importe_neto at 0.
    const int id = p.nuevoId();
    p.ejecuta(QStringLiteral("insert into doctos_cm (docto_cm_id, tipo_docto, folio, fecha, proveedor_id, almacen_id,"
                             " importe_neto, descripcion) values (:id, :tipo, :folio, :fecha, 1, 1, 0, 'PRUEBA')"),
              {{QStringLiteral("id"), id}, {QStringLiteral("tipo"), tipo}, {QStringLiteral("folio"), folio},
               {QStringLiteral("fecha"), fecha}});
    for (const auto& [articulo, costo] : articulosCosto) {
        // The insert selects from claves_articulos, so a line gets the article's role-1 key; an
        // article without such a key adds no line. Every line is 4 units of 'CAJA', which is where
        // the expected "4.00" quantities come from.
        p.ejecuta(QStringLiteral("insert into doctos_cm_det (docto_cm_det_id, docto_cm_id, clave_articulo, articulo_id,"
                                 " umed, unidades, precio_unitario)"
                                 " select :det, :id, c.clave_articulo, :art, 'CAJA', 4, :costo from claves_articulos c"
                                 " where c.articulo_id = :art and c.rol_clave_art_id = 1"),
                  {{QStringLiteral("det"), p.nuevoId()}, {QStringLiteral("id"), id}, {QStringLiteral("art"), articulo},
                   {QStringLiteral("costo"), costo}});
    }
}

} // namespace

// Each slot builds its own CapturaPrueba, so no slot sees another's rows.
class TestBusquedaDocumento : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each kind on the demo's documents of today: only documents of the
    // range and of that kind, the captions of its name and extra columns,
    // the name and extra of one known document, its lines, and whether it
    // can be picked.
    void tipos_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("consultaCuenta"); // the kind's documents dated :dia, straight from its table
        QTest::addColumn<QString>("columnaNombre");
        QTest::addColumn<QString>("columnaExtra");
        QTest::addColumn<QString>("folio");
        QTest::addColumn<QStringList>("documentos");
        QTest::addColumn<int>("lineas");
        QTest::addColumn<bool>("aceptar");

        // Sales kinds are counted over both doctos_pv and doctos_ve, since a kind's list shows the
        // counter's and the sales module's documents together.
        const auto ventas = [](const char* tipo) {
            return QStringLiteral("select (select count(*) from doctos_pv where fecha = :dia and tipo_docto = '%1')"
                                  " + (select count(*) from doctos_ve where fecha = :dia and tipo_docto = '%1')"
                                  " from rdb$database")
                .arg(QLatin1String(tipo));
        };
        const auto compras = [](const char* tipo) {
            return QStringLiteral("select count(*) from doctos_cm where fecha = :dia and tipo_docto = '%1'")
                .arg(QLatin1String(tipo));
        };
        const QString publico = QStringLiteral("Público en General");
        // Each starts with '|' so it can be appended to a client name and ends with the status N.
        const QString cajera = QStringLiteral("|María Guadalupe Ramírez Orozco|N");
        const QString vendedor = QStringLiteral("|Jorge Alberto Navarro Ruiz|N");
        const QString cliente = QStringLiteral("Cliente");
        const QString cajeroVendedor = QStringLiteral("Cajero/Vendedor");
        const QString proveedor = QStringLiteral("Proveedor");
        const QString almacen = QStringLiteral("Almacén");
        const QString origen = QStringLiteral("Sucursal origen");
        const QString destino = QStringLiteral("Sucursal destino");

        // The counter's invoice and the sales module's one share their folio: both rows, the lines of both.
        QTest::newRow("0 Factura") << 0 << ventas("F") << cliente << cajeroVendedor << "FA0000100"
                                   << QStringList{publico + vendedor, publico + cajera} << 6 << true;
        QTest::newRow("1 Devolución de Venta") << 1 << ventas("D") << cliente << cajeroVendedor << "DV0000100"
                                               << QStringList{publico + cajera} << 3 << true;
        QTest::newRow("2 Remisión") << 2 << ventas("R") << cliente << cajeroVendedor << "RM0000100"
                                    << QStringList{publico + cajera} << 3 << true;
        QTest::newRow("3 Pedido") << 3 << ventas("P") << cliente << cajeroVendedor << "PE0000100"
                                  << QStringList{publico + cajera} << 3 << true;
        // Quote 9001, built in tipos, has one line and no extra column; 9002 is dated the next day
        // and stays out.
        QTest::newRow("4 Cotización") << 4 << "select count(*) from zrt_ov_cotiza where fecha = :dia" << cliente << ""
                                      << "9001" << QStringList{"ABARROTES DEL NORTE||A"} << 1 << true;
        // One folio for the four purchase kinds: each shows its own lines.
        QTest::newRow("5 Compra") << 5 << compras("C") << proveedor << almacen << "CM0000100"
                                  << QStringList{"Distribuidora Ferretera de Occidente, S.A. de C.V.|Almacén general|N"}
                                  << 3 << true;
        // The same folio as the "5 Compra" row; the kind decides which document and lines appear.
        QTest::newRow("6 Devolución de Compra")
            << 6 << compras("D") << proveedor << almacen << "CM0000100"
            << QStringList{"Cementos y Agregados del Bajío, S.A. de C.V.|Bodega de materiales|N"} << 1 << true;
        QTest::newRow("7 Recepción de Mercancia")
            << 7 << compras("R") << proveedor << almacen << "CM0000100"
            << QStringList{"Conductores Eléctricos Tapatíos, S.A. de C.V.|Almacén general|N"} << 2 << true;
        QTest::newRow("8 Órden de Compra")
            << 8 << compras("O") << proveedor << almacen << "CM0000100"
            << QStringList{"Pinturas y Recubrimientos Altamira, S.A. de C.V.|Bodega de materiales|N"} << 3 << true;
        QTest::newRow("9 Venta de Mostrador") << 9 << ventas("V") << cliente << cajeroVendedor << "VM0000100"
                                              << QStringList{publico + vendedor} << 3 << true;
        QTest::newRow("10 Órden de Venta") << 10 << ventas("O") << cliente << cajeroVendedor << "OV0000100"
                                           << QStringList{publico + vendedor} << 3 << true;
        // An applied entry reads as served.
        QTest::newRow("11 Entrada aplicada")
            << 11 << "select count(*) from doctos_in where fecha = :dia and naturaleza_concepto = 'E'" << almacen
            << "Concepto" << "EC0000100" << QStringList{"Almacén general|Entrada por compra|S"} << 3 << false;
        // Same kind 11 as the applied entry, but it is not applied, so it reads N and can be
        // picked.
        QTest::newRow("11 Entrada por aplicar")
            << 11 << "select count(*) from doctos_in where fecha = :dia and naturaleza_concepto = 'E'" << almacen
            << "Concepto" << "EA0000100" << QStringList{"Almacén general|Entrada por ajuste|N"} << 3 << true;
        QTest::newRow("12 Salida") << 12 << "select count(*) from doctos_in where fecha = :dia and naturaleza_concepto = 'S'"
                                   << almacen << "Concepto" << "SM0000100"
                                   << QStringList{"Almacén general|Salida por merma|N"} << 3 << true;
        QTest::newRow("13 Inventario Físico") << 13 << "select count(*) from doctos_invfis where fecha = :dia" << almacen
                                              << "" << "IF0000100" << QStringList{"Bodega de materiales||N"} << 3 << true;
        QTest::newRow("14 Traspaso entre Sucursales")
            << 14 << "select count(*) from traspasos_in where fecha = :dia" << origen << destino << "TR0000100"
            << QStringList{"Matriz|Sucursal Zapopan|N"} << 3 << true;
        // The only row whose expected status is P.
        QTest::newRow("15 Solicitud de Sucursal")
            << 15 << "select count(*) from solicitudes_traspaso_in where fecha = :dia" << origen << destino
            << "ST0000100" << QStringList{"Sucursal Tlaquepaque|Matriz|P"} << 3 << true;
    }
    void tipos()
    {
        // columnaNombre and columnaExtra are not fetched, because QTEST reads them straight from
        // the data row.
        QFETCH(int, tipo);
        QFETCH(QString, consultaCuenta);
        QFETCH(QString, folio);
        QFETCH(QStringList, documentos);
        QFETCH(int, lineas);
        QFETCH(bool, aceptar);
        CapturaPrueba p;
        // The demo's documents of every kind are dated the day it was made.
        const QDate dia = p.valor(QStringLiteral("select fecha from traspasos_in where folio = 'TR0000100'")).toDate();
        // Every kind's expected count is taken on this one day, so it must be found.
        QVERIFY(dia.isValid());
        ErpFixture::Cliente c;
        c.nombre = QStringLiteral("ABARROTES DEL NORTE");
        inserta(p, {9001, dia, p.erp().cliente(c), 50, QStringLiteral("OBRA")});
        // The article is created at 50 and passed with an empty key; the line holds 2 units at
        // list-1 price 50.
        inserta(p, 9001, 1, {p.articulo(Money::fromDouble(50)), {}, 2, 0, 50, 40, 0.16});
        inserta(p, {9002, dia.addDays(1), p.cliente(), 10});
        p.confirma();

        BusquedaDocumento b(p.sesion());
        // Before setTipo the search is on quotes, which is why the quote-only tests below never
        // call setTipo.
        QCOMPARE(b.tipo(), BusquedaDocumento::kCotizacion);
        b.setTipo(tipo);
        // The row's number is the index into Tipos(), so kind 4 must be the fourth-from-zero
        // entry.
        QCOMPARE(b.tipoActual().nombre, BusquedaDocumento::Tipos().at(size_t(tipo)).nombre);
        QTEST(b.tipoActual().columnaNombre, "columnaNombre");
        QTEST(b.tipoActual().columnaExtra, "columnaExtra");
        b.carga({dia, dia});
        // The expected count comes straight from the kind's own table with the same day bound.
        const int esperados = p.valor(consultaCuenta, {{QStringLiteral("dia"), dia}}).toInt();
        QCOMPARE(b.documentos().filas(), esperados);
        // Each row listed must carry that same day.
        for (int f = 0; f < b.documentos().filas(); ++f)
            QCOMPARE(b.documentos().valor(f, Doc::FECHA).toDate(), dia);
        QCOMPARE(documentosDelFolio(b, folio), documentos);

        // Focusing a row loads its lines, which the next checks read.
        enfocaFolio(b, folio);
        QCOMPARE(b.lineas().filas(), lineas);
        QCOMPARE(b.aceptarHabilitado(), aceptar);
        // Each line shown has a positive ID.
        for (int f = 0; f < b.lineas().filas(); ++f)
            QVERIFY(b.lineas().valor(f, Lin::ID).toInt() > 0);
    }

    // The price shown is the document's, with the line's tax added when
    // prices are captured with tax; lines without a tax look the same
    // either way; a missing discount reads as 0.
    void precios_data()
    {
        QTest::addColumn<bool>("conIva");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("folio");
        QTest::addColumn<QStringList>("esperado");
        // Quote 501 uses price list 1 by default, so precio1 50 is shown; with tax it reads 50 ×
        // 1.16 = 58.
        QTest::newRow("cotización sin impuesto") << false << 4 << "501" << QStringList{"TDOC-A|3.00|10|50.00|0.16"};
        QTest::newRow("cotización con impuesto") << true << 4 << "501" << QStringList{"TDOC-A|3.00|10|58.00|0.16"};
        // Purchase lines are inserted without a tax, so they read the cost and 0 tax either way,
        // and the unset discount reads 0.
        QTest::newRow("compra sin impuesto") << false << 5 << "CP-1"
                                             << QStringList{"TDOC-A|4.00|0|12.34|0", "TDOC-B|4.00|0|5.00|0"};
        QTest::newRow("compra con impuesto") << true << 5 << "CP-1"
                                             << QStringList{"TDOC-A|4.00|0|12.34|0", "TDOC-B|4.00|0|5.00|0"};
        // Kind D with folio CP-1 shows only its own 7.50 line, not the purchase's two.
        QTest::newRow("la devolución del mismo folio") << true << 6 << "CP-1" << QStringList{"TDOC-B|4.00|0|7.50|0"};
    }
    void precios()
    {
        QFETCH(bool, conIva);
        QFETCH(int, tipo);
        QFETCH(QString, folio);
        CapturaPrueba p;
        // The list prices 80 and 20 differ from every document price, so the prices shown can only
        // come from the documents.
        const int a = p.articulo(Money::fromDouble(80), {}, QStringLiteral("TDOC-A"));
        const int b2 = p.articulo(Money::fromDouble(20), {}, QStringLiteral("TDOC-B"));
        inserta(p, {501, kSemana.first, p.cliente(), 150});
        inserta(p, 501, 1, {a, QStringLiteral("TDOC-A"), 3, 10, 50, 45, 0.16});
        compra(p, QStringLiteral("C"), QStringLiteral("CP-1"), kSemana.first, {{a, 12.34}, {b2, 5}});
        compra(p, QStringLiteral("D"), QStringLiteral("CP-1"), kSemana.first, {{b2, 7.5}});
        p.confirma();
        // The setting is stored before the search is built, and the cIVA check below confirms the
        // search picked it up.
        p.ajuste(QStringLiteral("precio captura con iva"), conIva ? QStringLiteral("S") : QStringLiteral("N"));

        BusquedaDocumento b(p.sesion());
        QCOMPARE(b.cIVA(), conIva);
        b.setTipo(tipo);
        b.carga(kSemana);
        enfocaFolio(b, folio);
        QStringList mostradas = lineas(b);
        // Sorted because this test checks prices, not line order.
        mostradas.sort();
        QTEST(mostradas, "esperado");
    }

    // A sale with the same line twice hands both over.
    void lineaRepetida()
    {
        CapturaPrueba p;
        const int a = p.articulo(Money::fromDouble(80), {}, QStringLiteral("TDOC-A"));
        const int id = p.nuevoId();
        // An invoice in doctos_ve, the sales module's table, on the first day of the week.
        p.ejecuta(QStringLiteral("insert into doctos_ve (docto_ve_id, tipo_docto, folio, fecha, cliente_id)"
                                 " values (:id, 'F', 'FV-1', :fecha, :cliente)"),
                  {{QStringLiteral("id"), id}, {QStringLiteral("fecha"), kSemana.first}, {QStringLiteral("cliente"), p.cliente()}});
        // Two identical lines for the same article, each of 2 units at 80.
        for (int n = 0; n < 2; ++n) {
            p.ejecuta(QStringLiteral("insert into doctos_ve_det (docto_ve_det_id, docto_ve_id, clave_articulo, articulo_id,"
                                     " unidades, precio_unitario, pctje_dscto, precio_total_neto)"
                                     " values (:det, :id, 'TDOC-A', :art, 2, 80, 0, 160)"),
                      {{QStringLiteral("det"), p.nuevoId()}, {QStringLiteral("id"), id}, {QStringLiteral("art"), a}});
        }
        p.confirma();
        BusquedaDocumento b(p.sesion());
        b.setTipo(0);
        b.carga(kSemana);
        enfocaFolio(b, QStringLiteral("FV-1"));
        // Both lines come back as separate pairs of article and quantity, not merged into one of
        // 4.
        QCOMPARE(b.lineasImportadas(), (std::vector<std::pair<int, double>>{{a, 2}, {a, 2}}));
    }

    // Search words are compared as text in memory: quotes, percent signs,
    // underscores and very long words match only themselves.
    void busquedaConTextoRaro_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        // A percent sign matches only the text containing it, not every row as a SQL LIKE wildcard
        // would.
        QTest::newRow("por ciento") << "50%" << QStringList{"602"};
        QTest::newRow("solo por ciento") << "%" << QStringList{"602"};
        QTest::newRow("apóstrofo") << "O'HARA" << QStringList{"602"};
        QTest::newRow("comillas") << "\"URGENTE\"" << QStringList{"602"};
        // An underscore matches only SIN_PRISA, not any single character.
        QTest::newRow("guion bajo") << "_" << QStringList{"603"};
        QTest::newRow("apóstrofo suelto") << "'" << QStringList{"602"};
        // 5000 A's appear in no observation, so nothing is listed.
        QTest::newRow("palabra muy larga") << QString(5000, QLatin1Char('A')) << QStringList{};
        // 601 holds OBRA once; 2000 copies of it still list no row.
        QTest::newRow("muchas palabras") << QStringLiteral("OBRA ").repeated(2000) << QStringList{};
    }
    void busquedaConTextoRaro()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        CapturaPrueba p;
        // All three are quotes, the default kind, so no setTipo is needed.
        inserta(p, {601, kSemana.first, p.cliente(), 1, QStringLiteral("OBRA CENTRO")});
        inserta(p, {602, kSemana.first, p.cliente(), 1, QStringLiteral("50% O'HARA \"URGENTE\"")});
        inserta(p, {603, kSemana.first, p.cliente(), 1, QStringLiteral("SIN_PRISA")});
        p.confirma();
        BusquedaDocumento b(p.sesion());
        b.carga(kSemana);
        // The field is chosen before the words, so they are matched against observations.
        b.setCampoBusqueda(Doc::OBSERVACIONES);
        b.busca(texto);
        QStringList folios;
        for (int f = 0; f < b.documentos().filas(); ++f)
            folios << b.documentos().texto(f, Doc::FOLIO);
        QCOMPARE(folios, esperado);
        // Picking is enabled just when some row remains.
        QCOMPARE(b.aceptarHabilitado(), !esperado.isEmpty());
        QCOMPARE(b.lineas().filas(), 0); // none of them has lines
    }

    // The capture adds every line of the chosen document in its order with
    // the document's quantity, priced from its own price lists as if the
    // article had been picked now, and totals them.
    void lineasACaptura()
    {
        CapturaPrueba p;
        // List prices 100 and 40 are what the capture should charge.
        const int a = p.articulo(Money::fromDouble(100), {}, QStringLiteral("TDOC-A"));
        const int b2 = p.articulo(Money::fromDouble(40), {}, QStringLiteral("TDOC-B"));
        // The purchase costs are not what the capture charges.
        compra(p, QStringLiteral("C"), QStringLiteral("CP-2"), kSemana.first, {{b2, 3}, {a, 999}});
        p.confirma();

        BusquedaDocumento busqueda(p.sesion());
        busqueda.setTipo(5);
        busqueda.carga(kSemana);
        enfocaFolio(busqueda, QStringLiteral("CP-2"));
        // The capture gets the chosen document's lines through this hook; veces counts how often
        // it is asked.
        ContextoCaptura contexto = p.contexto();
        int veces = 0;
        contexto.eligeDocumento = [&] {
            ++veces;
            return busqueda.lineasImportadas();
        };
        Captura& c = p.abre(contexto);
        // The default context is in edit mode with the right granted, so the search may be opened.
        QVERIFY(c.puedeBuscarDocumento());
        c.BuscarDocumento();
        QCOMPARE(veces, 1);
        QStringList agregadas;
        for (int f = 0; f < c.mDetalle().filas(); ++f) {
            const LineaDetalle& l = c.mDetalle().linea(f);
            // Rows with ID 0 or less hold no article and are skipped.
            if (l.ID > 0)
                agregadas << QStringLiteral("%1|%2|%3").arg(l.Clave).arg(l.Cantidad).arg(d(l.PrecioEdit));
        }
        // Purchase order B then A, 4 units each from compra, at list prices 40 and 100 instead of
        // costs 3 and 999.
        QCOMPARE(agregadas, (QStringList{"TDOC-B|4|40", "TDOC-A|4|100"}));
        // 4 × 40 + 4 × 100 = 160 + 400 = 560.
        QCOMPARE(d(c.totales().SubTotal), 560.0);
        // No message is shown during the import.
        QCOMPARE(p.mensajes.textos(), QStringList{});
    }

    // A kit comes over as the kit alone: its components, stored as lines of
    // their own beside it, are not imported as extra articles.
    void unJuegoSinSusComponentes_data()
    {
        QTest::addColumn<int>("tipo");
        // Orders and quotes are saved through a capture; the invoice is written straight to
        // doctos_ve.
        QTest::newRow("orden de venta") << 10;
        QTest::newRow("cotización") << 4;
        QTest::newRow("factura") << 0;
    }
    void unJuegoSinSusComponentes()
    {
        QFETCH(int, tipo);
        CapturaPrueba p;
        const int a = p.articulo(Money::fromDouble(100), {}, QStringLiteral("TDOC-A"));
        const int b2 = p.articulo(Money::fromDouble(40), {}, QStringLiteral("TDOC-B"));
        // The kit holds 2 of a and 1 of b2.
        const int kit = p.erp().juego(QStringLiteral("Juego de prueba"), QStringLiteral("TDOC-K"), {{a, 2}, {b2, 1}});
        // The kit gets its own list price so the capture can price it.
        p.erp().precio(kit, testsupport::demo::listaPrecioLista, Money::fromDouble(25.52));
        p.ajuste(QStringLiteral("artnoalmacen"), QStringLiteral("S"));
        QString folio;
        if (tipo == 0) {
            folio = QStringLiteral("FV-K");
            const int id = p.nuevoId();
            p.ejecuta(QStringLiteral("insert into doctos_ve (docto_ve_id, tipo_docto, folio, fecha, cliente_id)"
                                     " values (:id, 'F', :folio, current_date, :cliente)"),
                      {{QStringLiteral("id"), id}, {QStringLiteral("folio"), folio}, {QStringLiteral("cliente"), p.cliente()}});
            // The kit line has rol J and each component rol C, all 1 unit, as the kit and its
            // components are stored.
            for (const auto& [articulo, rol] : {std::pair{kit, "J"}, std::pair{a, "C"}, std::pair{b2, "C"}})
                p.ejecuta(QStringLiteral("insert into doctos_ve_det (docto_ve_det_id, docto_ve_id, articulo_id, unidades, rol)"
                                         " values (:det, :id, :art, 1, :rol)"),
                          {{QStringLiteral("det"), p.nuevoId()}, {QStringLiteral("id"), id}, {QStringLiteral("art"), articulo},
                           {QStringLiteral("rol"), QString::fromLatin1(rol)}});
            p.confirma();
        } else {
            ContextoCaptura contexto = p.contexto();
            // Module 31 with Cotizacion set and EsOV cleared makes the capture save a quote
            // instead of an order.
            if (tipo == 4) {
                contexto.modulo = 31;
                contexto.EsOV = false;
                contexto.Cotizacion = true;
            }
            Captura& c = p.abre(contexto);
            // Key first, then quantity 1 on row 0, then save; a failed save reports the messages
            // shown.
            c.ValidaClave(QStringLiteral("TDOC-K"));
            c.ValidaCantidad(0, QStringLiteral("1"));
            QVERIFY2(c.Guarda(false), qPrintable(p.mensajes.textos().join(QLatin1Char('\n'))));
            // As the list shows it: the stored folio of an order, the number of a quote.
            folio = tipo == 4 ? c.encabezado().vFolio : c.encabezado().FolioFact;
        }

        BusquedaDocumento busqueda(p.sesion());
        busqueda.setTipo(tipo);
        // The invoice uses current_date and the captures save today, so a one-day range of today
        // finds each.
        busqueda.carga({QDate::currentDate(), QDate::currentDate()});
        enfocaFolio(busqueda, folio);
        // Only the kit at quantity 1, with neither component.
        QCOMPARE(busqueda.lineasImportadas(), (std::vector<std::pair<int, double>>{{kit, 1}}));
    }

    // Out of edit mode, without the right "Buscar Documento" or without a
    // search to open, nothing is asked and nothing is added.
    void sinImportar_data()
    {
        QTest::addColumn<bool>("edicion");
        QTest::addColumn<bool>("derecho");
        // One row per missing condition, each with the other condition met.
        QTest::newRow("fuera de edición") << false << true;
        QTest::newRow("sin el derecho") << true << false;
    }
    void sinImportar()
    {
        QFETCH(bool, edicion);
        QFETCH(bool, derecho);
        CapturaPrueba p;
        const int a = p.articulo(Money::fromDouble(100));
        // Clears the kBuscarDocumento bit from module 30's rights for this session.
        if (!derecho)
            p.sesion().AccesoModulos[30] &= ~Captura::kBuscarDocumento;
        ContextoCaptura contexto = p.contexto();
        int veces = 0;
        // Counts calls; returning an article would add a line if the hook were reached.
        contexto.eligeDocumento = [&] {
            ++veces;
            return std::vector<std::pair<int, double>>{{a, 1}};
        };
        Captura& c = p.abre(contexto);
        // Set after opening, so the capture is checked in the state under test.
        c.setModoEdicion(edicion);
        QVERIFY(!c.puedeBuscarDocumento());
        c.BuscarDocumento();
        QCOMPARE(veces, 0);
        // No line with a positive ID means nothing was added.
        for (int f = 0; f < c.mDetalle().filas(); ++f)
            QCOMPARE(c.mDetalle().linea(f).ID <= 0, true);
    }
};

// Runs the slots without showing any window.
QTEST_GUILESS_MAIN(TestBusquedaDocumento)
#include "test_busqueda_documento.moc"
