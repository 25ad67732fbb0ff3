// The date selectors of the search dialogs without windows: the weeks of
// the year and the one that holds today, and the range of each selector.
#include "lists/selector_fechas.h"

#include <QtTest>

// SelectorFechas is built from a given today. Weeks run Sunday to Saturday from FechaBase, the
// first Sunday on or after 1 January, and continue while a week still starts inside that year: 52
// weeks for 2025, 53 for 2023.
class TestSelectorFechas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // elegida is the 0-based index of the week that holds today, and a day before FechaBase picks
    // week 0. For example, 15 January 2025 falls in the week of 12 to 18 January, index 1, and 29
    // February 2024 is in the week of 25 February, 7 weeks after 7 January, index 7. The last week
    // may end in the next year, as 31 December 2023 to 6 January 2024 does.
    void semanas_data()
    {
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QDate>("fechaBase");
        QTest::addColumn<QString>("primera");
        QTest::addColumn<QString>("ultima");
        QTest::addColumn<int>("cuantas");
        QTest::addColumn<int>("elegida");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<QString>("texto");
        QTest::newRow("hoy en la segunda semana")
            << QDate(2025, 1, 15) << QDate(2025, 1, 5) << "01: 05-Ene - 11-Ene" << "52: 28-Dic - 03-Ene" << 52 << 1
            << QDate(2025, 1, 12) << QDate(2025, 1, 18) << "02: 12-Ene - 18-Ene";
        QTest::newRow("domingo de la segunda semana")
            << QDate(2025, 1, 12) << QDate(2025, 1, 5) << "01: 05-Ene - 11-Ene" << "52: 28-Dic - 03-Ene" << 52 << 1
            << QDate(2025, 1, 12) << QDate(2025, 1, 18) << "02: 12-Ene - 18-Ene";
        QTest::newRow("antes del primer domingo: la primera")
            << QDate(2025, 1, 3) << QDate(2025, 1, 5) << "01: 05-Ene - 11-Ene" << "52: 28-Dic - 03-Ene" << 52 << 0
            << QDate(2025, 1, 5) << QDate(2025, 1, 11) << "01: 05-Ene - 11-Ene";
        QTest::newRow("1 de enero en domingo")
            << QDate(2023, 1, 1) << QDate(2023, 1, 1) << "01: 01-Ene - 07-Ene" << "53: 31-Dic - 06-Ene" << 53 << 0
            << QDate(2023, 1, 1) << QDate(2023, 1, 7) << "01: 01-Ene - 07-Ene";
        QTest::newRow("última semana, que acaba en el año siguiente")
            << QDate(2023, 12, 31) << QDate(2023, 1, 1) << "01: 01-Ene - 07-Ene" << "53: 31-Dic - 06-Ene" << 53 << 52
            << QDate(2023, 12, 31) << QDate(2024, 1, 6) << "53: 31-Dic - 06-Ene";
        QTest::newRow("bisiesto, semana del 29 de febrero")
            << QDate(2024, 2, 29) << QDate(2024, 1, 7) << "01: 07-Ene - 13-Ene" << "52: 29-Dic - 04-Ene" << 52 << 7
            << QDate(2024, 2, 25) << QDate(2024, 3, 2) << "08: 25-Feb - 02-Mar";
        QTest::newRow("sábado, último día de su semana")
            << QDate(2024, 3, 2) << QDate(2024, 1, 7) << "01: 07-Ene - 13-Ene" << "52: 29-Dic - 04-Ene" << 52 << 7
            << QDate(2024, 2, 25) << QDate(2024, 3, 2) << "08: 25-Feb - 02-Mar";
    }
    // The selector starts on Semana, so rango gives the chosen week's Sunday and Saturday, and
    // that week's text is checked too.
    void semanas()
    {
        QFETCH(QDate, hoy);
        QFETCH(int, elegida);
        const SelectorFechas s(hoy);
        QTEST(s.FechaBase, "fechaBase");
        QTEST(int(s.semanas.size()), "cuantas");
        QTEST(s.semanas.constFirst(), "primera");
        QTEST(s.semanas.constLast(), "ultima");
        QCOMPARE(s.semana, elegida);
        QCOMPARE(s.selector, SelectorFechas::Semana);
        const auto [desde, hasta] = s.rango();
        QTEST(desde, "desde");
        QTEST(hasta, "hasta");
        QTEST(s.semanas.at(elegida), "texto");
    }

    // valor and anioMes set the fields the chosen selector reads. Week index 3 of 2024 starts 21
    // days after 7 January, on 28 January. Mes takes its last day from the month length, so
    // February has 29 days in 2024 and 28 in 2023. Anio needs no relation to today.
    void otrosSelectores_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("valor"); // the week index, the month or the year
        QTest::addColumn<int>("anioMes");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        const int nada = 0;
        QTest::newRow("semana 4") << int(SelectorFechas::Semana) << 3 << nada << QDate(2024, 1, 28) << QDate(2024, 2, 3);
        QTest::newRow("fecha") << int(SelectorFechas::Fecha) << nada << nada << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("febrero bisiesto") << int(SelectorFechas::Mes) << 2 << 2024 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("febrero común") << int(SelectorFechas::Mes) << 2 << 2023 << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("diciembre") << int(SelectorFechas::Mes) << 12 << 1990 << QDate(1990, 12, 1) << QDate(1990, 12, 31);
        QTest::newRow("año") << int(SelectorFechas::Anio) << 2031 << nada << QDate(2031, 1, 1) << QDate(2031, 12, 31);
    }
    void otrosSelectores()
    {
        QFETCH(int, selector);
        QFETCH(int, valor);
        QFETCH(int, anioMes);
        const QDate hoy(2024, 2, 29);
        SelectorFechas s(hoy);
        // The constructor fills every selector from today, so Fecha needs nothing more. mes pairs
        // with anioMes, which is kept apart from anio.
        QCOMPARE(s.fecha, hoy);
        QCOMPARE(s.mes, 2);
        QCOMPARE(s.anioMes, 2024);
        QCOMPARE(s.anio, 2024);
        // The int from the data row is cast back to the enum, so the switch sets only the fields
        // of that selector.
        s.selector = SelectorFechas::Selector(selector);
        switch (s.selector) {
        case SelectorFechas::Semana:
            s.semana = valor;
            break;
        case SelectorFechas::Fecha:
            break;
        case SelectorFechas::Mes:
            s.mes = valor;
            s.anioMes = anioMes;
            break;
        case SelectorFechas::Anio:
            s.anio = valor;
            break;
        }
        const auto [desde, hasta] = s.rango();
        QTEST(desde, "desde");
        QTEST(hasta, "hasta");
    }
};

// No GUI application is needed; no window is opened.
QTEST_GUILESS_MAIN(TestSelectorFechas)
#include "test_selector_fechas.moc"
