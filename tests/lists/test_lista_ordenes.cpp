// The orders list and the viewing period on the stand-in ERP: the rows with
// and without "mostrar OV", the status filter, the word search, and the
// period stored per user in the ERP's configuration database.
#include "documentos_prueba.h"

#include "comun/busqueda_palabras.h"
#include "db/query.h"
#include "lists/lista_ordenes.h"
#include "shell/sesion.h"

#include <QtTest>

namespace {

// folio|status|type|amount of each listed row, as the grid shows the letters.
QStringList filas(ListaOrdenes& l)
{
    // Reads the list's in-memory table row by row. The status and type codes go through
    // textoEstatus and textoTipo, so each entry holds the captions the grid shows. An order gives
    // "A101|Pendiente|Orden de Venta|232.00", and a sale leaves the type part empty, as in
    // "V777|Surtido||116.00".
    QStringList out;
    const TablaMemoria& t = l.mOyC();
    for (int f = 0; f < t.filas(); ++f)
        out << QStringList{t.texto(f, ListaDocumentos::Folio), l.textoEstatus(t.texto(f, ListaDocumentos::Estatus)),
                           l.textoTipo(t.texto(f, ListaDocumentos::TipoDoc)), t.texto(f, ListaDocumentos::Importe_neto)}
                   .join(QLatin1Char('|'));
    return out;
}


} // namespace

// Each slot builds its own CapturaPrueba and documents, so no test sees rows that another one
// changed. The slots that read rows call muestra, then where needed choose the period and status,
// then SetDate, and only after that read mOyC.
class TestListaOrdenes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows are expected sorted. With "mostrar OV" off and status 'T', the three orders appear,
    // including the cancelled A103. With it on, A103 is not listed, while the sales V777 and V778
    // are. Under 'P' both settings give the same two pending orders, since neither sale is
    // pending.
    void ordenesYVentas_data()
    {
        QTest::addColumn<bool>("mostrarOV");
        QTest::addColumn<char>("estatus");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("órdenes, todas") << false << 'T'
                                        << QStringList{"A101|Pendiente|Orden de Venta|232.00", "A102|Pendiente|Orden de Venta|116.00",
                                                       "A103|Cancelada|Orden de Venta|116.00"};
        QTest::newRow("órdenes pendientes") << false << 'P'
                                            << QStringList{"A101|Pendiente|Orden de Venta|232.00", "A102|Pendiente|Orden de Venta|116.00"};
        QTest::newRow("con ventas, todas") << true << 'T'
                                           << QStringList{"A101|Pendiente|Orden de Venta|232.00", "A102|Pendiente|Orden de Venta|116.00",
                                                          "V777|Surtido||116.00", "V778|Cancelada||116.00"};
        QTest::newRow("con ventas, pendientes") << true << 'P'
                                                << QStringList{"A101|Pendiente|Orden de Venta|232.00", "A102|Pendiente|Orden de Venta|116.00"};
    }
    void ordenesYVentas()
    {
        QFETCH(bool, mostrarOV);
        QFETCH(char, estatus);
        QFETCH(QStringList, esperado);
        CapturaPrueba p;
        const Documentos d = documentos(p);
        // The setting is stored before the list is built, so muestra reads it; the compare just
        // after checks that it did.
        p.ajuste(QStringLiteral("mostrar OV"), mostrarOV ? QStringLiteral("S") : QStringLiteral("N"));
        ListaOrdenes l(p.sesion());
        l.muestra();
        QCOMPARE(l.mostrarOV(), mostrarOV);
        enMarzo(l);
        l.AplicaEstatus(estatus);
        l.SetDate();
        QStringList listadas = filas(l);
        // Sorted so that the check ignores the order the list uses; the expected lists are written
        // in sorted order.
        listadas.sort();
        QCOMPARE(listadas, esperado);
        // A sale is listed under its own id, for the capture window to open
        // read-only: served or cancelled by its status; an order is neither.
        if (mostrarOV && estatus == 'T') {
            TablaMemoria& t = l.mOyC();
            // Searches the rows in order for the folio, then irAFila makes that row current for
            // idActual and the status checks. A QVERIFY failure inside the lambda returns from the
            // lambda only, not from the test.
            const auto irA = [&](const char* folio) {
                int fila = 0;
                while (fila < t.filas() && t.texto(fila, ListaDocumentos::Folio) != QLatin1String(folio))
                    ++fila;
                QVERIFY(fila < t.filas());
                t.irAFila(fila);
            };
            irA("V778");
            QCOMPARE(l.idActual(), d.ventaCancelada);
            QVERIFY(l.canceladaActual() && !l.surtidaActual());
            irA("V777");
            QCOMPARE(l.idActual(), d.surtida);
            QVERIFY(l.surtidaActual() && !l.canceladaActual());
            // A101 is an order, so neither flag is set even when sales are shown.
            irA("A101");
            QVERIFY(!l.surtidaActual() && !l.canceladaActual());
        }
    }

    // "Todos los meses" with the sales shown lists every month, not nothing.
    void todosLosMesesConVentas()
    {
        CapturaPrueba p;
        documentos(p);
        p.ajuste(QStringLiteral("mostrar OV"), QStringLiteral("S"));
        ListaOrdenes l(p.sesion());
        l.muestra();
        QCOMPARE(l.periodo().periodo().cPeriodo, int(PeriodoVista::Todos));
        l.AplicaEstatus('T');
        l.SetDate();
        const QStringList listadas = filas(l);
        QVERIFY(listadas.contains(QStringLiteral("A101|Pendiente|Orden de Venta|232.00")));
        QVERIFY(listadas.contains(QStringLiteral("V777|Surtido||116.00")));
    }

    // campo picks the column searched. The text splits into words at spaces, and a row stays when
    // its column contains every word, in any order. For example, "10" keeps all three folios,
    // since A101, A102 and A103 each contain it. Empty text keeps every row. Expected folios are
    // in list order, not sorted.
    void busqueda_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("folios");
        const int cliente = ListaDocumentos::Nombre, referencia = ListaDocumentos::Referencia, folio = ListaDocumentos::Folio;
        QTest::newRow("dos palabras") << cliente << "ABARROTES NORTE" << QStringList{"A101"};
        QTest::newRow("palabras en otro orden") << cliente << "NORTE ABARROTES" << QStringList{"A101"};
        QTest::newRow("palabra repetida") << referencia << "A A" << QStringList{"A101"};
        QTest::newRow("espacios seguidos") << referencia << "A  A" << QStringList{"A101"};
        QTest::newRow("espacio al final") << cliente << "SUR " << QStringList{"A102", "A103"};
        QTest::newRow("una letra") << referencia << "A" << QStringList{"A101", "A102", "A103"};
        QTest::newRow("folio") << folio << "10" << QStringList{"A101", "A102", "A103"};
        QTest::newRow("folio exacto") << folio << "A103" << QStringList{"A103"};
        QTest::newRow("sin coincidencia") << cliente << "PONIENTE" << QStringList{};
        QTest::newRow("vacío") << cliente << "" << QStringList{"A101", "A102", "A103"};
    }
    void busqueda()
    {
        QFETCH(int, campo);
        QFETCH(QString, texto);
        QFETCH(QStringList, folios);
        CapturaPrueba p;
        documentos(p);
        ListaOrdenes l(p.sesion());
        l.muestra();
        enMarzo(l);
        l.AplicaEstatus('T');
        l.SetDate();
        l.setCampoBusqueda(campo);
        // busca filters mOyC in place, so the loop below reads only the matching rows.
        l.busca(texto);
        QStringList listados;
        for (int f = 0; f < l.mOyC().filas(); ++f)
            listados << l.mOyC().texto(f, ListaDocumentos::Folio);
        QCOMPARE(listados, folios);
        // ListaP holds the words the search used, and none may be empty; the doubled-space and
        // trailing-space rows put this to the test.
        for (const QString& palabra : l.ListaP())
            QVERIFY(!palabra.isEmpty());
    }

    // A folio typed whole puts the cursor on its row, so that Enter opens it,
    // even when another folio that contains it is listed first.
    void folioTecleadoVaASuFila()
    {
        CapturaPrueba p;
        // A day earlier: listed first.
        const int otra = documento(p, "O", "P", QStringLiteral("ZA0000102"), p.cliente(), QStringLiteral("OTRA"));
        // The update dates the extra document a day before kDia so that it is listed first. Its
        // folio ZA0000102 shows as ZA102, which contains A102.
        p.ejecuta(QStringLiteral("update doctos_pv set fecha = :f where docto_pv_id = :id"),
                  {{QStringLiteral("f"), kDia.addDays(-1)}, {QStringLiteral("id"), otra}});
        documentos(p);
        ListaOrdenes l(p.sesion());
        l.muestra();
        enMarzo(l);
        l.AplicaEstatus('T');
        l.SetDate();
        l.setCampoBusqueda(ListaDocumentos::Folio);
        l.busca(QStringLiteral("A102"));
        const TablaMemoria& t = l.mOyC();
        // Both rows pass the folio filter because it matches by containment; only the cursor goes
        // to the exact match, while the order stays.
        QCOMPARE(t.filas(), 2);
        QCOMPARE(t.texto(0, ListaDocumentos::Folio), QStringLiteral("ZA102")); // the rows keep their order
        QCOMPARE(l.folioActual(), QStringLiteral("A102"));
    }

    // After a reload the current row is the same row number, not the same document.
    void recargaConservaLaFila()
    {
        CapturaPrueba p;
        documentos(p);
        ListaOrdenes l(p.sesion());
        l.muestra();
        enMarzo(l);
        l.AplicaEstatus('T');
        l.SetDate();
        l.mOyC().irAFila(1);
        // The stored folio A00000101 is the row listed as A101, at row 0. Removing it moves A103
        // up to row 1 on reload, and confirma commits the delete before the list reloads.
        p.ejecuta(QStringLiteral("delete from doctos_pv where folio = 'A00000101'"));
        p.confirma();
        l.SetDate();
        QCOMPARE(l.mOyC().filaActual(), 1);
        QCOMPARE(l.folioActual(), QStringLiteral("A103"));
    }

    // The capture window's Arriba/Abajo move this list's row.
    void navega()
    {
        CapturaPrueba p;
        const Documentos d = documentos(p);
        ListaOrdenes l(p.sesion());
        l.muestra();
        enMarzo(l);
        l.AplicaEstatus('T');
        l.SetDate();
        int id = 0;
        QString folio;
        // The cursor starts on row 0 (A101), so there is no previous row and navega returns false.
        QVERIFY(!l.navega(-1, id, folio));
        QVERIFY(l.navega(1, id, folio));
        QCOMPARE(id, d.otraPendiente);
        QCOMPARE(folio, QStringLiteral("A102"));
        // Each successful step moves the current row and reports that row's id and folio.
        QVERIFY(l.navega(1, id, folio));
        QCOMPARE(id, d.cancelada);
        // At the last row a further step returns false, and the cursor stays on row 2.
        QVERIFY(!l.navega(1, id, folio));
        QCOMPARE(l.mOyC().filaActual(), 2);
    }
};

// Runs the list tests without a GUI application; no widget is shown.
QTEST_GUILESS_MAIN(TestListaOrdenes)
#include "test_lista_ordenes.moc"
