// The lookup list over a table of the database: the loaded copy, and the
// condition mode where every search reaches the database with the typed
// words as parameters (quotes, percent signs and underscores included),
// without regard to case or accents; a failing search leaves the window open.
#include "comun/lista_busqueda.h"
#include "comun/tabla_memoria.h"
#include "comun/tflista.h"
#include "db/attachment.h"
#include "db/transaction.h"
#include "support/scripted_mensaje.h"
#include "support/test_databases.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestListaTabla : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::EmptyDatabase> m_base;
    std::unique_ptr<db::Transaction> m_lectura;

    void ejecuta(const QString& sql) { m_base->execute(sql); }

    // The keys are sorted because database rows come in no guaranteed order, so the comparison
    // acts as a set check.
    static QStringList claves(const TablaMemoria& t)
    {
        QStringList r;
        for (int f = 0; f < t.filas(); ++f)
            r << t.texto(f, 0);
        r.sort();
        return r;
    }

    static const QStringList& columnas()
    {
        // The third column is an SQL expression with an alias and "--". The rows below read its
        // value as column 2.
        static const QStringList c{QStringLiteral("clave,,&Clave,80"), QStringLiteral("nombre,,&Nombre,300"),
                                   QStringLiteral("trim(clave) || '-' || nombre as descr,--,Descr,200")};
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_base = std::make_unique<testsupport::EmptyDatabase>(QStringLiteral("lista.fdb"));
        ejecuta(QStringLiteral("create table clientes (id integer not null primary key, clave char(6),"
                               " nombre varchar(60), saldo numeric(15,2))"));
        ejecuta(QStringLiteral("insert into clientes values (1, 'C1', 'JUAN_PEREZ', 10)"));
        ejecuta(QStringLiteral("insert into clientes values (2, 'C2', 'JUANXPEREZ', 20)"));
        // The doubled quote stores O'HARA with one apostrophe, for the quote searches.
        ejecuta(QStringLiteral("insert into clientes values (3, 'C3', 'O''HARA 50% DESCUENTO', 30)"));
        ejecuta(QStringLiteral("insert into clientes values (4, 'C4', '50X DESCUENTO', 0)"));
        ejecuta(QStringLiteral("insert into clientes values (5, 'C5', 'ohara sin apostrofo', 50)"));
        ejecuta(QStringLiteral("insert into clientes values (6, 'C6', 'María Pérez Núñez, 5 µm', 60)"));
        // A text the search cannot read as a long text.
        ejecuta(QStringLiteral("create table notas (clave char(6), texto blob sub_type text)"));
        // Forty thousand characters go into the blob, which the search condition cannot read as a
        // long text.
        ejecuta(QStringLiteral("insert into notas values ('N1', '%1')").arg(QString(40000, QLatin1Char('x'))));
        // The transaction is opened once the data is in place. cleanupTestCase releases it before
        // the database.
        m_lectura = std::make_unique<db::Transaction>(m_base->attachment(), db::TransactionKind::ReadCommitted);
    }

    void cleanupTestCase()
    {
        // The transaction goes first because it is bound to the database's attachment.
        m_lectura.reset();
        m_base.reset();
    }

    void copiaEnMemoria()
    {
        // An empty condition loads the whole table into a filtered copy in memory.
        ListaBusqueda lista(columnas(), m_base->attachment(), *m_lectura, QStringLiteral("clientes"), QString());
        QCOMPARE(lista.tabla().numeroRegistros(), 6);
        QVERIFY(lista.tabla().filtrado());
        lista.seleccionaElemento(lista.elementoInicial(-1));
        QCOMPARE(lista.campoActual(), QStringLiteral("nombre"));
        // trim drops the char(6) padding, so the alias gives "C4-50X DESCUENTO". C4 is first when
        // sorted by nombre.
        QCOMPARE(lista.tabla().texto(0, 2), QStringLiteral("C4-50X DESCUENTO")); // sorted by nombre, alias column

        lista.busca(QStringLiteral("o'hara 50%"));
        QCOMPARE(claves(lista.tabla()), QStringList({"C3"}));
        lista.busca(QStringLiteral("descuento 50"));
        QCOMPARE(claves(lista.tabla()), QStringList({"C3", "C4"}));
        // The words match in either order and without accents against "María Pérez".
        lista.busca(QStringLiteral("perez maria"));
        QCOMPARE(claves(lista.tabla()), QStringList({"C6"}));
    }

    void busquedaEnLaBase_data()
    {
        QTest::addColumn<int>("elemento");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperadas");
        // The condition saldo > 0 leaves out C4, whose balance is 0. That is why C4 appears in no
        // row here.
        QTest::newRow("no text: the condition only") << 1 << "" << QStringList{"C1", "C2", "C3", "C5", "C6"};
        QTest::newRow("quote") << 1 << "o'hara" << QStringList{"C3"};
        QTest::newRow("percent cuts words") << 1 << "hara%50" << QStringList{"C3"};
        QTest::newRow("words in either order") << 1 << "descuento%o'h" << QStringList{"C3"};
        QTest::newRow("trailing percent") << 1 << "hara 50%" << QStringList{"C3"};
        // An escaped '_' matches only itself. "juan_p" finds JUAN_PEREZ but not JUANXPEREZ, which
        // an unescaped '_' would also match.
        QTest::newRow("underscore is literal") << 1 << "juan_p" << QStringList{"C1"};
        // The text travels only as a parameter value, so it matches nothing.
        QTest::newRow("text that looks like SQL") << 1 << "x' or '1'='1" << QStringList{};
        QTest::newRow("lower case typed") << 1 << "sin ap" << QStringList{"C5"};
        // Element 0 searches the char(6) clave, and it finds "C3" from lower case.
        QTest::newRow("char field") << 0 << "c3" << QStringList{"C3"};
        QTest::newRow("without accents") << 1 << "maria perez" << QStringList{"C6"};
        QTest::newRow("accents typed elsewhere") << 1 << "PÉREZ%márìa" << QStringList{"C6"};
        QTest::newRow("ñ is not n") << 1 << "nunez" << QStringList{};
        QTest::newRow("ñ typed") << 1 << "NÚÑEZ" << QStringList{"C6"};
        // A text longer than varchar(60), or longer than the 32765-character cast, finds no row
        // instead of raising an error.
        QTest::newRow("longer than the column") << 1 << QString(99, QLatin1Char('a')) << QStringList{};
        QTest::newRow("longer than any column") << 1 << QString(40000, QLatin1Char('a')) << QStringList{};
        QTest::newRow("not Latin-1") << 1 << "日本" << QStringList{};
        // µ has an upper case outside Latin-1, yet the search still finds C6.
        QTest::newRow("a letter whose capital is not Latin-1") << 1 << "µm" << QStringList{"C6"};
    }

    void busquedaEnLaBase()
    {
        QFETCH(int, elemento);
        QFETCH(QString, texto);
        // condition written by the program: customers with a balance
        ListaBusqueda lista(columnas(), m_base->attachment(), *m_lectura, QStringLiteral("clientes"), QStringLiteral("saldo > 0"));
        lista.seleccionaElemento(elemento);
        lista.busca(texto);
        QTEST(claves(lista.tabla()), "esperadas");
        // Accepting is allowed exactly when rows remain.
        QCOMPARE(lista.aceptarHabilitado(), lista.tabla().filas() > 0);
        // After every row case, clearing the search must bring back the five rows the condition
        // allows.
        lista.busca(QString());
        QCOMPARE(lista.tabla().filas(), 5); // the table is still there and whole
    }

    void errorAlBuscarSeMuestraYLaVentanaSigue()
    {
        ScriptedMensaje mensajes;
        // ColumnasLista holds the columns ListaTabla will show. Here the second column is the
        // blob.
        ColumnasLista = QStringList{QStringLiteral("clave,,&Clave,80"), QStringLiteral("texto,,&Texto,300")};
        bool abierta = false;
        // ListaTabla blocks in its modal window. This lambda runs once that window's event loop
        // starts, and it drives the window.
        QTimer::singleShot(0, [&] {
            auto* v = qobject_cast<TFLista*>(QApplication::activeModalWidget());
            QVERIFY(v);
            // Typing starts a search on the blob, which fails and shows the error message.
            QTest::keyClicks(v->Busca, QStringLiteral("x"));
            // Checked right after the failed search: the window must still be open.
            abierta = v->isVisible();
            v->reject();
        });
        // The rows show that ListaTabla returns 2 when the window is rejected and 1 when a row is
        // accepted.
        QCOMPARE(ListaTabla(m_base->attachment(), *m_lectura, QStringLiteral("notas"), QStringLiteral("Notas"), QStringLiteral("1=1")),
                 2);
        QVERIFY(abierta);
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados.first().titulo, QStringLiteral("Error de datos"));
        // The first line of the message must carry the database error code.
        QVERIFY2(mensajes.mostrados.first().texto.startsWith(QStringLiteral("Error 335544321\n")),
                 qPrintable(mensajes.mostrados.first().texto));
    }

    void listaTablaDevuelveLaClave()
    {
        ColumnasLista = columnas();
        // The key is cleared so the check below proves ListaTabla set it.
        ResultadoClave.clear();
        QTimer::singleShot(0, [] {
            auto* v = qobject_cast<TFLista*>(QApplication::activeModalWidget());
            QVERIFY(v);
            QTest::keyClicks(v->Busca, QStringLiteral("o'hara"));
            // Return accepts the single row left after the search.
            QTest::keyClick(v->Busca, Qt::Key_Return);
        });
        QCOMPARE(ListaTabla(m_base->attachment(), *m_lectura, QStringLiteral("clientes"), QStringLiteral("Clientes"),
                            QStringLiteral("saldo > 0")),
                 1);
        QCOMPARE(ResultadoClave, QStringLiteral("C3"));
        QCOMPARE(ResultadoNombre, QStringLiteral("O'HARA 50% DESCUENTO"));
    }
};

QTEST_MAIN(TestListaTabla)
#include "test_lista_tabla.moc"
