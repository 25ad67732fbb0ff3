// The list of policies: what RefreshGrid reads, the word search on the name
// (a word typed twice must occur twice), and the current row kept across
// reloads.
#include "catalogs/lista_politicas.h"
#include "politica_prueba.h"
#include "shell/sesion.h"
#include "support/erp_fixture.h"
#include "support/sesion_demo.h"

#include <QtTest>

#include <memory>

namespace demo = testsupport::demo;

// Each test builds its own ListaPoliticas over one shared session, so every test reads the same
// four policies that initTestCase creates once.
class TestListaPoliticas : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;
    // Ids returned by crea, in creation order: [0] "Ana", [1] "ANA ANA", [2] "BANANA", [3]
    // "Ferretería Norte". The tests match grid rows against these by index.
    QList<int> m_ids;

    Sesion& sesion() { return m_demo->sesion(); }

    // Reads the Nombre column of every row of mPrecios in grid order, so after busca it returns
    // only the rows that are left.
    static QStringList nombres(ListaPoliticas& lista)
    {
        QStringList r;
        for (int f = 0; f < lista.mPrecios().filas(); ++f)
            r << lista.mPrecios().texto(f, ListaPoliticas::Nombre);
        return r;
    }

    // Every policy gets the same March 2031 dates and one Lineas tier. Only the vigencia flag
    // decides whether the list shows those dates.
    int crea(const QString& nombre, bool activa, bool vigencia)
    {
        PoliticaPrueba p;
        p.nombre = nombre;
        p.activa = activa;
        p.vigencia = vigencia;
        p.inicio = QDate(2031, 3, 1);
        p.fin = QDate(2031, 3, 31);
        p.niveles = {{Pestana::Lineas, demo::lineaHerramientaManual, demo::listaMayoreo, 10}};
        return creaPolitica(sesion(), p);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = std::make_unique<SesionDemo>();
        m_ids << crea(QStringLiteral("Ana"), true, false) << crea(QStringLiteral("ANA ANA"), false, true)
              << crea(QStringLiteral("BANANA"), true, false) << crea(QStringLiteral("Ferretería Norte"), true, true);
        // A 0 id from crea is taken as a failed creation, so no later test runs against a partial
        // set.
        QVERIFY(!m_ids.contains(0));
    }

    void leeLasPoliticas()
    {
        ListaPoliticas lista(sesion());
        lista.RefreshGrid();
        TablaMemoria& t = lista.mPrecios();
        // The names were stored as typed ("Ana"), but the grid is expected to give them in upper
        // case and in alphabetical order.
        QCOMPARE(nombres(lista), (QStringList{QStringLiteral("ANA"), QStringLiteral("ANA ANA"), QStringLiteral("BANANA"),
                                              QStringLiteral("FERRETERÍA NORTE")}));
        QCOMPARE(t.valor(1, ListaPoliticas::Preccasc_id).toInt(), m_ids[1]);
        // Row 0 is "ANA", created without vigencia, so its Vigencia text is empty and vigencia_ini
        // is null even though dates were given. Row 1 has vigencia and shows "inicio al fin" with
        // ISO dates.
        QCOMPARE(t.texto(0, ListaPoliticas::Vigencia), QString());
        QCOMPARE(t.texto(1, ListaPoliticas::Vigencia), QStringLiteral("2031-03-01 al 2031-03-31"));
        QCOMPARE(t.valor(1, ListaPoliticas::vigencia_fin).toDate(), QDate(2031, 3, 31));
        QVERIFY(t.valor(0, ListaPoliticas::vigencia_ini).isNull());
        // Aplica_desc follows the activa flag and vig follows the vigencia flag: "Ana" is active
        // without vigencia, and "ANA ANA" is the reverse.
        QCOMPARE(t.valor(0, ListaPoliticas::Aplica_desc).toBool(), true);
        QCOMPARE(t.valor(1, ListaPoliticas::Aplica_desc).toBool(), false);
        QCOMPARE(t.valor(0, ListaPoliticas::vig).toBool(), false);
        QCOMPARE(t.valor(1, ListaPoliticas::vig).toBool(), true);
    }

    // "ana" also keeps "BANANA", so a word may match inside a name. "BANANA" holds "ANA" only at
    // overlapping places and is dropped for "ANA ANA", so a word typed twice needs two separate
    // occurrences.
    void busqueda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("quedan");
        QTest::newRow("sin palabras") << QString()
                                      << QStringList{"ANA", "ANA ANA", "BANANA", "FERRETERÍA NORTE"};
        QTest::newRow("minúsculas") << "ana" << QStringList{"ANA", "ANA ANA", "BANANA"};
        QTest::newRow("palabra escrita dos veces") << "ANA ANA" << QStringList{"ANA ANA"};
        QTest::newRow("dos palabras en cualquier orden") << "norte ferre" << QStringList{"FERRETERÍA NORTE"};
        // An unaccented word is expected to match the accented "FERRETERÍA".
        QTest::newRow("sin acento encuentra el acento") << "ferreteria" << QStringList{"FERRETERÍA NORTE"};
        QTest::newRow("nada coincide") << "zzz" << QStringList{};
    }

    void busqueda()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, quedan);
        ListaPoliticas lista(sesion());
        lista.RefreshGrid();
        lista.busca(texto);
        QCOMPARE(nombres(lista), quedan);
        // A current row is expected exactly when some row survives the search. With "zzz" there is
        // none.
        QCOMPARE(lista.hayActual(), !quedan.isEmpty());
    }

    // irAPolitica selects "BANANA" (m_ids[2]), and a reload keeps that row current. mueve(1) then
    // reaches "FERRETERÍA NORTE", the last row, so a second mueve(1) returns false.
    void recargarConservaLaFila()
    {
        ListaPoliticas lista(sesion());
        lista.RefreshGrid();
        QVERIFY(lista.irAPolitica(m_ids[2]));
        lista.RefreshGrid();
        QCOMPARE(lista.actual().id, m_ids[2]);
        QCOMPARE(lista.actual().nombre, QStringLiteral("BANANA"));
        QVERIFY(lista.mueve(1));
        QCOMPARE(lista.actual().id, m_ids[3]);
        // actual() carries the start date of the current policy, here the 2031-03-01 given by
        // crea.
        QCOMPARE(lista.actual().inicio, QDate(2031, 3, 1));
        QVERIFY(!lista.mueve(1));
    }

    // Drops the demo session once, after every test of the class has run.
    void cleanupTestCase() { m_demo.reset(); }
};

QTEST_GUILESS_MAIN(TestListaPoliticas)
#include "test_lista_politicas.moc"
