// The quotes list on the stand-in ERP: the quotes of the period, the status
// chosen in the query, every date with "Todos los meses", and the moves the
// capture window asks for (by folio: quotes have no document id).
#include "capture/captura_prueba.h"

#include "lists/lista_cotizaciones.h"

#include <QtTest>

namespace {

// Inserts a quote straight into zrt_ov_cotiza for p.cliente(); observaciones is what the list
// shows as the reference.
void cotizacion(CapturaPrueba& p, int folio, const QDate& fecha, const char* estatus, double total,
                const QString& observaciones)
{
    p.ejecuta(QStringLiteral("insert into zrt_ov_cotiza (folio, fecha, cliente_id, estatus, total, observaciones)"
                             " values (:folio, :fecha, :cliente, :estatus, :total, :obs)"),
              {{QStringLiteral("folio"), folio},
               {QStringLiteral("fecha"), fecha},
               {QStringLiteral("cliente"), p.cliente()},
               {QStringLiteral("estatus"), QString::fromLatin1(estatus)},
               {QStringLiteral("total"), total},
               {QStringLiteral("obs"), observaciones}});
}

// folio|date|status|type|total|reference of each listed row, as the grid shows them.
QStringList filas(ListaCotizaciones& l)
{
    // Each row is joined with '|' so a whole expected row compares as one string, with the date in
    // ISO form.
    QStringList out;
    const TablaMemoria& t = l.mOyC();
    for (int f = 0; f < t.filas(); ++f)
        out << QStringList{t.texto(f, ListaDocumentos::docto_id), t.texto(f, ListaDocumentos::Folio),
                           t.valor(f, ListaDocumentos::Fecha).toDate().toString(Qt::ISODate),
                           l.textoEstatus(t.texto(f, ListaDocumentos::Estatus)),
                           l.textoTipo(t.texto(f, ListaDocumentos::TipoDoc)), t.texto(f, ListaDocumentos::Importe_neto),
                           t.texto(f, ListaDocumentos::Referencia)}
                   .join(QLatin1Char('|'));
    return out;
}

} // namespace

class TestListaCotizaciones : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cotizacionesDelPeriodo_data()
    {
        QTest::addColumn<bool>("todosLosMeses");
        QTest::addColumn<char>("estatus");
        QTest::addColumn<QStringList>("esperado");
        // Status A shows as Normal and S as Surtido, the id column is 0 for every quote, and the
        // total keeps two decimals, as 80.5 becoming 80.50.
        const QString uno = QStringLiteral("0|11|2001-03-05|Normal|Cotización|150.00|OBRA NORTE");
        const QString dos = QStringLiteral("0|12|2001-03-20|Surtido|Cotización|80.50|");
        const QString otroMes = QStringLiteral("0|10|2001-02-27|Normal|Cotización|10.00|ANTES");
        // 'T' keeps every status, 'S' only the supplied quotes and 'A' only the normal ones.
        QTest::newRow("marzo, todas") << false << 'T' << QStringList{uno, dos};
        QTest::newRow("marzo, surtidas") << false << 'S' << QStringList{dos};
        QTest::newRow("marzo, normales") << false << 'A' << QStringList{uno};
        QTest::newRow("todos los meses") << true << 'T' << QStringList{otroMes, uno, dos};
        QTest::newRow("todos los meses, normales") << true << 'A' << QStringList{otroMes, uno};
    }
    void cotizacionesDelPeriodo()
    {
        QFETCH(bool, todosLosMeses);
        QFETCH(char, estatus);
        QFETCH(QStringList, esperado);
        CapturaPrueba p;
        // Emptying the table first leaves only the three quotes below.
        p.ejecuta(QStringLiteral("delete from zrt_ov_cotiza"));
        // Inserted as folio 12, 11, 10, yet every expected list runs by date, so the order comes
        // from the list and not from insertion.
        cotizacion(p, 12, QDate(2001, 3, 20), "S", 80.5, QString());
        cotizacion(p, 11, QDate(2001, 3, 5), "A", 150, QStringLiteral("OBRA NORTE"));
        cotizacion(p, 10, QDate(2001, 2, 27), "A", 10, QStringLiteral("ANTES"));
        p.confirma();

        ListaCotizaciones l(p.sesion());
        l.muestra();
        PeriodoVista& periodo = l.periodo().periodo();
        periodo.cPeriodo = todosLosMeses ? PeriodoVista::Todos : PeriodoVista::Rango;
        periodo.cfecha1 = QDate(2001, 3, 1);
        periodo.cfecha2 = QDate(2001, 3, 31);
        // Status and period are both set before SetDate, after which the rows are compared.
        l.AplicaEstatus(estatus);
        l.SetDate();
        QCOMPARE(filas(l), esperado);

        // The capture window moves through the rows by folio.
        int id = -1;
        QString folio;
        // From the first row, navega(1, ...) moves one row on and returns false when there is only
        // one row, as with 'S' or 'A' in March.
        l.mOyC().primero();
        QCOMPARE(l.navega(1, id, folio), esperado.size() > 1);
        if (esperado.size() > 1) {
            // id stays 0 since quotes carry no document id, and the folio is the one of the second
            // expected row.
            QCOMPARE(id, 0);
            QCOMPARE(folio, esperado.at(1).section(QLatin1Char('|'), 1, 1));
        }
    }
};

QTEST_MAIN(TestListaCotizaciones)
#include "test_lista_cotizaciones.moc"
