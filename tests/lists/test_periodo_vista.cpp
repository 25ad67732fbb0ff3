// The viewing period without a database: captions, stored text, bounds;
// and the small text rules of the lists (folios, keys that start a search).
#include "lists/lista_documentos.h"
#include "lists/periodo_vista.h"

#include <QtTest>

// Every PeriodoVista call here gets its "today" as an argument, 15 May 2025 in most rows, so
// captions and bounds do not depend on the clock.
class TestPeriodoVista : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The type numbers match the row names: 0 is all months, 1 months, 2 a range, 3 days, 4 the
    // capture period and 5 today. A range covering whole months is named by month, a whole year by
    // the year, and anything else by days. For example, 1 to 29 February 2024 counts as a whole
    // month.
    void titulo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("cuenta");
        QTest::addColumn<QDate>("a");
        QTest::addColumn<QDate>("b");
        QTest::addColumn<QString>("esperado");
        const QDate nada;
        QTest::newRow("todos") << 0 << 0 << nada << nada << "Todos los meses";
        QTest::newRow("un mes") << 1 << 1 << nada << nada << "Último mes";
        QTest::newRow("tres meses") << 1 << 3 << nada << nada << "Últimos 3 meses";
        QTest::newRow("un día") << 3 << 1 << nada << nada << "Último día";
        QTest::newRow("diez días") << 3 << 10 << nada << nada << "Últimos 10 días";
        QTest::newRow("hoy") << 5 << 0 << nada << nada << "Hoy: 15/May/2025";
        QTest::newRow("mes entero") << 2 << 0 << QDate(2025, 3, 1) << QDate(2025, 3, 31) << "Marzo del 2025";
        QTest::newRow("año entero") << 2 << 0 << QDate(2025, 1, 1) << QDate(2025, 12, 31) << "2025";
        QTest::newRow("varios meses") << 2 << 0 << QDate(2025, 2, 1) << QDate(2025, 4, 30) << "Feb/2025 a Abr/2025";
        QTest::newRow("varios años enteros") << 2 << 0 << QDate(2024, 1, 1) << QDate(2025, 12, 31) << "Ene/2024 a Dic/2025";
        QTest::newRow("días sueltos") << 2 << 0 << QDate(2025, 3, 5) << QDate(2025, 3, 20) << "05/Mar/2025 al 20/Mar/2025";
        QTest::newRow("un solo día") << 2 << 0 << QDate(2025, 3, 5) << QDate(2025, 3, 5) << "05/Mar/2025";
        QTest::newRow("febrero bisiesto") << 2 << 0 << QDate(2024, 2, 1) << QDate(2024, 2, 29) << "Febrero del 2024";
        QTest::newRow("período de captura") << 4 << 0 << QDate(2025, 1, 1) << QDate(2025, 6, 30) << "Ene/2025 a Jun/2025";
    }
    void titulo()
    {
        QFETCH(int, tipo);
        QFETCH(int, cuenta);
        QFETCH(QDate, a);
        QFETCH(QDate, b);
        PeriodoVista p;
        p.cPeriodo = tipo;
        p.cMeses = cuenta;
        // cuenta fills both counts, so one column serves the months rows and the days rows. Both
        // date pairs are set so that the range and capture rows each find theirs.
        p.cDias = cuenta;
        p.cfecha1 = a;
        p.cfecha2 = b;
        p.pfecha1 = a;
        p.pfecha2 = b;
        QTEST(p.MuestraPeriodo(QDate(2025, 5, 15)), "esperado");
        // MuestraPeriodo leaves the type unchanged in these rows; only a missing capture period
        // resets it.
        QCOMPARE(p.cPeriodo, tipo);
    }

    // Without a capture period of the company the list shows every month.
    void periodoDeCapturaAusente()
    {
        // Only pfecha1 is set. With pfecha2 invalid this counts as no capture period, and
        // MuestraPeriodo itself rewrites cPeriodo, which limites and textoGuardado then follow.
        PeriodoVista p;
        p.cPeriodo = PeriodoVista::Captura;
        p.pfecha1 = QDate(2025, 1, 1);
        QCOMPARE(p.MuestraPeriodo(QDate(2025, 5, 15)), QStringLiteral(" "));
        QCOMPARE(p.cPeriodo, int(PeriodoVista::Todos));
        QVERIFY(!p.limites(QDate(2025, 5, 15)));
        QVERIFY(p.textoGuardado().startsWith(QLatin1String("0;")));
    }

    // Months count as 30 days back from today. Two months from 15 May 2025 is 60 days, which gives
    // 16 March, and one month gives 15 April. A range ignores today and uses cfecha1 and cfecha2.
    void limites_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("cuenta");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        const QDate hoy(2025, 5, 15);
        QTest::newRow("dos meses son 60 días") << 1 << 2 << QDate(2025, 3, 16) << hoy;
        QTest::newRow("un mes son 30 días") << 1 << 1 << QDate(2025, 4, 15) << hoy;
        QTest::newRow("siete días") << 3 << 7 << QDate(2025, 5, 8) << hoy;
        QTest::newRow("hoy") << 5 << 0 << hoy << hoy;
        QTest::newRow("rango") << 2 << 0 << QDate(2025, 3, 5) << QDate(2025, 3, 20);
    }
    void limites()
    {
        QFETCH(int, tipo);
        QFETCH(int, cuenta);
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        PeriodoVista p;
        p.cPeriodo = tipo;
        p.cMeses = cuenta;
        p.cDias = cuenta;
        p.cfecha1 = QDate(2025, 3, 5);
        p.cfecha2 = QDate(2025, 3, 20);
        // limites returns an optional pair, which is checked before its members are read.
        const auto l = p.limites(QDate(2025, 5, 15));
        QVERIFY(l);
        QCOMPARE(l->first, desde);
        QCOMPARE(l->second, hasta);
    }

    // The stored text is type;months;days;date1;date2. Fewer than three parts is rejected and
    // leaves every field at its default. From three parts on the text is read: missing or zero
    // dates become today, and a part that is not a number reads as 0, so "x;;5" gives type 0,
    // months 0 and days 5.
    void valorGuardado_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("leido");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("meses");
        QTest::addColumn<int>("dias");
        QTest::addColumn<QDate>("fecha1");
        QTest::addColumn<QDate>("fecha2");
        const QDate hoy(2025, 5, 15);
        QTest::newRow("nada guardado") << "" << false << 0 << 0 << 0 << QDate() << QDate();
        QTest::newRow("dos partes") << "1;3" << false << 0 << 0 << 0 << QDate() << QDate();
        QTest::newRow("tres partes") << "1;3;7" << true << 1 << 3 << 7 << hoy << hoy;
        QTest::newRow("rango") << "2;1;1;45721;45736" << true << 2 << 1 << 1 << QDate(2025, 3, 5) << QDate(2025, 3, 20);
        QTest::newRow("primera fecha en cero") << "3;1;9;0;0" << true << 3 << 1 << 9 << hoy << hoy;
        QTest::newRow("partes ilegibles") << "x;;5" << true << 0 << 0 << 5 << hoy << hoy;
    }
    void valorGuardado()
    {
        QFETCH(QString, valor);
        QFETCH(bool, leido);
        PeriodoVista p;
        // interpreta takes today to fill the dates it cannot read.
        QCOMPARE(p.interpreta(valor, QDate(2025, 5, 15)), leido);
        QTEST(p.cPeriodo, "tipo");
        QTEST(p.cMeses, "meses");
        QTEST(p.cDias, "dias");
        QTEST(p.cfecha1, "fecha1");
        QTEST(p.cfecha2, "fecha2");
    }

    // What is stored reads back the same; dates only for a range.
    void textoGuardado()
    {
        // valorGuardado reads 45721 and 45736 as 5 and 20 March 2025, so the two tests form a
        // round trip. Switching to Meses writes both dates as 0 even though they are still set.
        PeriodoVista p;
        p.cPeriodo = PeriodoVista::Rango;
        p.cMeses = 2;
        p.cDias = 4;
        p.cfecha1 = QDate(2025, 3, 5);
        p.cfecha2 = QDate(2025, 3, 20);
        QCOMPARE(p.textoGuardado(), QStringLiteral("2;2;4;45721;45736"));
        p.cPeriodo = PeriodoVista::Meses;
        QCOMPARE(p.textoGuardado(), QStringLiteral("1;2;4;0;0"));
    }

    // A date is day/month/year with two slashes. Text without that shape falls back to today. The
    // right shape with a part that is not a number, or with a day the month lacks, gives an
    // invalid QDate.
    void fechaDeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("fecha");
        const QDate hoy(2025, 5, 15);
        QTest::newRow("día/mes/año") << "5/3/2025" << QDate(2025, 3, 5);
        QTest::newRow("con ceros") << "01/12/2024" << QDate(2024, 12, 1);
        QTest::newRow("sin diagonales") << "5-3-2025" << hoy;
        QTest::newRow("una diagonal") << "5/3" << hoy;
        QTest::newRow("no es número") << "a/3/2025" << QDate();
        QTest::newRow("no existe") << "31/2/2025" << QDate();
    }
    void fechaDeTexto()
    {
        QFETCH(QString, texto);
        QTEST(FechaDeTexto(texto, QDate(2025, 5, 15)), "fecha");
    }

    // The letters A to Z, the at sign, the underscore and the dot start a search; digits, space, ñ
    // and the asterisk do not.
    void teclaQueBusca_data()
    {
        QTest::addColumn<QChar>("tecla");
        QTest::addColumn<bool>("busca");
        QTest::newRow("m") << QChar(u'm') << true;
        QTest::newRow("Z") << QChar(u'Z') << true;
        QTest::newRow("arroba") << QChar(u'@') << true;
        QTest::newRow("guion bajo") << QChar(u'_') << true;
        QTest::newRow("punto") << QChar(u'.') << true;
        QTest::newRow("5") << QChar(u'5') << false;
        QTest::newRow("0") << QChar(u'0') << false;
        QTest::newRow("espacio") << QChar(u' ') << false;
        QTest::newRow("ñ") << QChar(u'ñ') << false;
        QTest::newRow("asterisco") << QChar(u'*') << false;
    }
    void teclaQueBusca()
    {
        QFETCH(QChar, tecla);
        // IniciaBusqueda is static and needs no list.
        QTEST(ListaDocumentos::IniciaBusqueda(tecla), "busca");
    }
};

// No GUI application is needed, since nothing here touches a widget or a database.
QTEST_GUILESS_MAIN(TestPeriodoVista)
#include "test_periodo_vista.moc"
