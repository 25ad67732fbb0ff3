// The in-memory table behind grids and lists, and its model.
#include "comun/modelo_tabla_memoria.h"
#include "money/money.h"
#include "comun/tabla_memoria.h"

#include <QSignalSpy>
#include <QtTest>

// Each test builds a fresh TablaMemoria, and most start from the same four records, which llena
// inserts out of id order. Rows are the current view of the records, after sorting and filtering;
// record indices keep insertion order.
class TestTablaMemoria : public QObject {
    Q_OBJECT

    // id, nombre, saldo
    static void llena(TablaMemoria& t)
    {
        // Field 0 is id, field 1 is nombre and field 2 is saldo. saldo is typed with Money's
        // registered meta type id.
        t.agregaCampo(QStringLiteral("id"), QMetaType::Int);
        t.agregaCampo(QStringLiteral("nombre"), QMetaType::QString);
        t.agregaCampo(QStringLiteral("saldo"), QMetaType::Type(QMetaType::fromType<Money>().id()));
        t.agregaRegistro({3, QStringLiteral("pedro juan"), QVariant::fromValue(Money::fromRaw(50000))});
        t.agregaRegistro({1, QStringLiteral("ANA"), QVariant::fromValue(Money::fromRaw(-100))});
        t.agregaRegistro({2, QStringLiteral("Juan"), QVariant()});
        // beto gets only two values, so it has no saldo and later sorts with the null saldo of
        // Juan.
        t.agregaRegistro({10, QStringLiteral("beto")});
    }

    // texto reads by view row, so the list reflects the current sort and filter.
    static QStringList nombres(const TablaMemoria& t)
    {
        QStringList r;
        for (int f = 0; f < t.filas(); ++f)
            r << t.texto(f, 1);
        return r;
    }

private Q_SLOTS:
    void ordenPorCampo()
    {
        TablaMemoria t;
        llena(t);
        // Until ordenaPor is called, rows follow insertion order.
        QCOMPARE(nombres(t), QStringList({"pedro juan", "ANA", "Juan", "beto"}));
        t.ordenaPor(1); // text without case
        QCOMPARE(nombres(t), QStringList({"ANA", "beto", "Juan", "pedro juan"}));
        // Ids compare as numbers, so 10 sorts after 3.
        t.ordenaPor(0); // numbers, not text: 10 after 3
        QCOMPARE(nombres(t), QStringList({"ANA", "Juan", "pedro juan", "beto"}));
        t.ordenaPor(2); // Money, nulls first
        // Juan and beto have no saldo and come first, then ANA at -0.01 and pedro juan at 5.00.
        QCOMPARE(nombres(t), QStringList({"Juan", "beto", "ANA", "pedro juan"}));
        // indiceCampo ignores case and returns -1 for an unknown name.
        QCOMPARE(t.indiceCampo(QStringLiteral("NOMBRE")), 1);
        QCOMPARE(t.indiceCampo(QStringLiteral("otro")), -1);
    }

    void ordenEspanol_data()
    {
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QStringList>("esperado");
        // Cárdenas sorts as if unaccented, so it comes before Contreras.
        QTest::newRow("accents do not move a letter") << QStringList{"Contreras", "Cuevas", "Cárdenas"}
                                                      << QStringList{"Cárdenas", "Contreras", "Cuevas"};
        // Ñ is its own letter between N and O: Nuñez comes before Ñandú and Oscar, and Penagos
        // comes before Peña.
        QTest::newRow("ñ is the letter after n") << QStringList{"Peso", "Peña", "Penagos", "Ñandú", "Nuñez", "Oscar"}
                                                  << QStringList{"Nuñez", "Ñandú", "Oscar", "Penagos", "Peña", "Peso"};
        QTest::newRow("case does not split the alphabet") << QStringList{"beto", "ANA", "Álvaro", "alberto", "Beatriz"}
                                                          << QStringList{"alberto", "Álvaro", "ANA", "Beatriz", "beto"};
        // A null text sorts before any letter.
        QTest::newRow("nulls first") << QStringList{"b", QString(), "a"} << QStringList{QString(), "a", "b"};
    }
    void ordenEspanol()
    {
        QFETCH(QStringList, valores);
        TablaMemoria t;
        t.agregaCampo(QStringLiteral("nombre"), QMetaType::QString);
        for (const QString& v : valores)
            t.agregaRegistro({v.isNull() ? QVariant() : QVariant(v)});
        t.ordenaPor(0);
        QStringList orden;
        for (int f = 0; f < t.filas(); ++f)
            orden << t.texto(f, 0);
        QTEST(orden, "esperado");
    }

    // Values compare as what their field holds, also when a value was
    // stored in another numeric type.
    void ordenPorValor_data()
    {
        // dinero wraps a count of ten-thousandths in a QVariant holding Money.
        const auto dinero = [](qint64 raw) { return QVariant::fromValue(Money::fromRaw(raw)); };
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QList<int>>("esperado"); // positions in valores, in view order
        // Trace: the values are 10.5, 100, 2.25, 9, -0.0001 and null. Ascending with the null
        // first, that gives positions 5, 4, 2, 3, 0, 1. 9 sorting before 10.5 shows the amounts
        // compare as numbers.
        QTest::newRow("money") << QMetaType::fromType<Money>().id()
                               << QVariantList{dinero(105000), dinero(1000000), dinero(22500), dinero(90000),
                                               dinero(-1), QVariant()}
                               << QList<int>{5, 4, 2, 3, 0, 1};
        // The doubles 100.0 and 2.25 stored in a Money field compare as amounts with the Money
        // values: -0.0005, 2.25, 10.5, 100.
        QTest::newRow("money stored as double") << QMetaType::fromType<Money>().id()
                                                << QVariantList{dinero(105000), 100.0, 2.25, dinero(-5)}
                                                << QList<int>{3, 2, 0, 1};
        QTest::newRow("double") << int(QMetaType::Double) << QVariantList{10.5, 100.0, 2.25, -9.0, QVariant()}
                                << QList<int>{4, 3, 2, 0, 1};
        // 1 << 40 exceeds any 32-bit int and must still sort last, so the values are not narrowed.
        QTest::newRow("integer") << int(QMetaType::LongLong)
                                 << QVariantList{qint64(10), qint64(9), qint64(-100), qint64(1) << 40}
                                 << QList<int>{2, 1, 0, 3};
        // 2023-12-31 precedes 2024-01-02, and the missing date comes first.
        QTest::newRow("date") << int(QMetaType::QDate)
                              << QVariantList{QDate(2024, 1, 2), QDate(2023, 12, 31), QVariant(), QDate(2024, 1, 10)}
                              << QList<int>{2, 1, 0, 3};
    }
    void ordenPorValor()
    {
        QFETCH(int, tipo);
        QFETCH(QVariantList, valores);
        TablaMemoria t;
        t.agregaCampo(QStringLiteral("v"), QMetaType::Type(tipo));
        for (const QVariant& v : valores)
            t.agregaRegistro({v});
        t.ordenaPor(0);
        QList<int> orden;
        for (int f = 0; f < t.filas(); ++f)
            orden << t.registroDeFila(f);
        QTEST(orden, "esperado");
    }

    // Edits, deletions and inserts keep the sorted order without another call to ordenaPor.
    void ordenSigueALosCambios()
    {
        TablaMemoria t;
        llena(t);
        t.ordenaPor(1);
        // asigna takes a record index, not a row: record 3 is beto, renamed Álvaro, and it moves
        // to the front.
        t.asigna(3, 1, QStringLiteral("Álvaro")); // beto
        QCOMPARE(nombres(t), QStringList({"Álvaro", "ANA", "Juan", "pedro juan"}));
        // eliminaRegistro also takes a record index.
        t.eliminaRegistro(1); // ANA: the records after it move up
        QCOMPARE(nombres(t), QStringList({"Álvaro", "Juan", "pedro juan"}));
        t.agregaRegistro({20, QStringLiteral("Ñoño")});
        t.agregaRegistro({21, QStringLiteral("Nora")});
        QCOMPARE(nombres(t), QStringList({"Álvaro", "Juan", "Nora", "Ñoño", "pedro juan"}));
        // vacia drops every record; a record added afterwards is the only row.
        t.vacia();
        t.agregaRegistro({1, QStringLiteral("solo")});
        QCOMPARE(nombres(t), QStringList({"solo"}));
    }

    void filaActualSigueAlRegistro()
    {
        TablaMemoria t;
        llena(t);
        // irAFila takes a view row; before any sort, row 2 is Juan.
        t.irAFila(2);
        QCOMPARE(t.valorActual(QStringLiteral("nombre")).toString(), QStringLiteral("Juan"));
        t.ordenaPor(1);
        // After sorting by name the current row still points at Juan, which now sits at row 2 of
        // ANA, beto, Juan, pedro juan.
        QCOMPARE(t.filaActual(), 2);
        QCOMPARE(t.valorActual(QStringLiteral("id")).toInt(), 2);

        // Filtered out: the current row goes to the first row.
        t.setFiltroRegistro([](const TablaMemoria& tabla, int r) { return tabla.valorRegistro(r, 0).toInt() != 2; });
        t.setFiltrado(true);
        QCOMPARE(t.filas(), 3);
        QCOMPARE(t.filaActual(), 0);
        QCOMPARE(t.valorActual(QStringLiteral("nombre")).toString(), QStringLiteral("ANA"));

        // The filter counts only while the table is filtered.
        t.setFiltrado(false);
        QCOMPARE(t.filas(), 4);
        // Turning the filter off keeps ANA as the current record.
        QCOMPARE(t.valorActual(QStringLiteral("nombre")).toString(), QStringLiteral("ANA"));
    }

    void movimientosSeQuedanEnLaVista()
    {
        TablaMemoria t;
        llena(t);
        // Each of the three moves emits filaActualCambiada once. mueve stops at the last or first
        // row instead of running past it.
        QSignalSpy cambios(&t, &TablaMemoria::filaActualCambiada);
        t.mueve(14);
        QCOMPARE(t.filaActual(), 3);
        t.mueve(-14);
        QCOMPARE(t.filaActual(), 0);
        t.ultimo();
        QCOMPARE(t.filaActual(), 3);
        QCOMPARE(cambios.size(), 3);

        TablaMemoria vacia;
        vacia.agregaCampo(QStringLiteral("x"), QMetaType::QString);
        // On a table with fields but no records, ultimo leaves both the current row and the
        // current record at -1.
        vacia.ultimo();
        QCOMPARE(vacia.filaActual(), -1);
        QCOMPARE(vacia.registroActual(), -1);
    }

    // localizaCercano parses the text in the sorted field's type and lands on the first row not
    // below it. Example: ids sort 1, 2, 3, 10, so "4" lands on 10. Text past every row leaves the
    // last row; unparsable text gives the first row.
    void localizaCercano_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("id");
        QTest::newRow("text prefix, any case") << 1 << QStringLiteral("ju") << 2;
        QTest::newRow("text between rows") << 1 << QStringLiteral("c") << 2;
        QTest::newRow("text past the end") << 1 << QStringLiteral("zz") << 3;
        QTest::newRow("text without accents") << 1 << QStringLiteral("ANÁ") << 1;
        QTest::newRow("number, not text order") << 0 << QStringLiteral("4") << 10;
        QTest::newRow("exact number") << 0 << QStringLiteral("2") << 2;
        // Saldo sorts as null, null, -0.01, 5.00, so -1 lands after the nulls on ANA.
        QTest::newRow("money after the nulls") << 2 << QStringLiteral("-1") << 1;
        QTest::newRow("money between rows") << 2 << QStringLiteral("0") << 3;
        QTest::newRow("money exact, with sign and separators") << 2 << QStringLiteral("$5.00") << 3;
        QTest::newRow("not a number: first row") << 2 << QStringLiteral("abc") << 2;
    }

    void localizaCercano()
    {
        QFETCH(int, campo);
        QFETCH(QString, texto);
        QFETCH(int, id);
        TablaMemoria t;
        llena(t);
        t.ordenaPor(campo);
        t.localizaCercano(texto);
        QCOMPARE(t.valorActual(QStringLiteral("id")).toInt(), id);
    }

    void eliminarRegistroActual()
    {
        TablaMemoria t;
        llena(t);
        // Row 1 is ANA, record 1. Deleting the current record moves the current position to Juan,
        // which takes its row.
        t.irAFila(1);
        t.eliminaRegistro(1);
        QCOMPARE(t.numeroRegistros(), 3);
        QCOMPARE(t.valorActual(QStringLiteral("nombre")).toString(), QStringLiteral("Juan"));
        t.irAFila(2);
        // After deleting pedro juan the rows shift up, but the current record stays beto.
        t.eliminaRegistro(0);
        QCOMPARE(t.valorActual(QStringLiteral("nombre")).toString(), QStringLiteral("beto"));
        t.vacia();
        QCOMPARE(t.filas(), 0);
        // vacia keeps the field definitions.
        QCOMPARE(t.numeroCampos(), 3);
    }

    void textoDeValores()
    {
        // textoValor gives Money with two decimals (-1.2345 becomes -1.23), dates as
        // day/month/year, and a null QString for an empty value.
        QCOMPARE(TablaMemoria::textoValor(QVariant::fromValue(Money::fromRaw(-12345))), QStringLiteral("-1.23"));
        QCOMPARE(TablaMemoria::textoValor(2.5), QStringLiteral("2.5"));
        QCOMPARE(TablaMemoria::textoValor(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
        QCOMPARE(TablaMemoria::textoValor(QVariant()), QString());
    }

    void modeloSigueLaVista()
    {
        TablaMemoria t;
        llena(t);
        // The model reads the table's view. Each setColumnas entry pairs a field index with a
        // header, so model column 1 is saldo.
        ModeloTablaMemoria modelo(t);
        modelo.setColumnas({{1, QStringLiteral("Nombre")}, {2, QStringLiteral("Saldo")}});
        QCOMPARE(modelo.rowCount(), 4);
        QCOMPARE(modelo.columnCount(), 2);
        QCOMPARE(modelo.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
        // Row 0 is pedro juan with 5.00; the Money column aligns right and the text column does
        // not.
        QCOMPARE(modelo.data(modelo.index(0, 1)).toString(), QStringLiteral("5.00"));
        QCOMPARE(modelo.data(modelo.index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
        QCOMPARE(modelo.data(modelo.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);

        // A filter change must reset the model. Only pedro juan and Juan contain a lowercase u, so
        // two rows remain, in insertion order.
        QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
        t.setFiltroRegistro([](const TablaMemoria& tabla, int r) { return tabla.textoRegistro(r, 1).contains(u'u'); });
        t.setFiltrado(true);
        QVERIFY(!reinicios.isEmpty());
        QCOMPARE(modelo.rowCount(), 2);
        QCOMPARE(modelo.data(modelo.index(1, 0)).toString(), QStringLiteral("Juan"));
    }
};

QTEST_GUILESS_MAIN(TestTablaMemoria)
#include "test_tabla_memoria.moc"
