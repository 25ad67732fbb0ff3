// The lookup list without its window: column list, quick-search choice,
// widths, the shared word search (without regard to case or accents, in
// Spanish order) and the accepted row.
#include "comun/busqueda_palabras.h"
#include "comun/condicion_like.h"
#include "comun/lista_busqueda.h"
#include "comun/tabla_memoria.h"
#include "comun/texto.h"

#include <QtTest>

// QTest::addColumn needs the column's type registered with the meta-type system, so the
// QList<Resaltado> column in resaltado_data depends on this.
Q_DECLARE_METATYPE(QList<Resaltado>)

class TestListaBusqueda : public QObject {
    Q_OBJECT

    static void clientes(TablaMemoria& t, bool filtrada)
    {
        t.agregaCampo(QStringLiteral("clave"), QMetaType::QString);
        t.agregaCampo(QStringLiteral("nombre"), QMetaType::QString);
        t.agregaCampo(QStringLiteral("rfc"), QMetaType::QString);
        t.agregaRegistro({QStringLiteral("C1"), QStringLiteral("JUAN"), QStringLiteral("JUA800101AB1")});
        t.agregaRegistro({QStringLiteral("C2"), QStringLiteral("PEDRO JUAN"), QStringLiteral("PEJ790202CD2")});
        t.agregaRegistro({QStringLiteral("C3"), QStringLiteral("Ana Banana"), QString()});
        t.agregaRegistro({QStringLiteral("C4"), QStringLiteral("MARIANA"), QString()});
        t.setFiltrado(filtrada);
    }

    static QStringList claves(const TablaMemoria& t) { return columna(t, 0); }

    static QStringList columna(const TablaMemoria& t, int campo)
    {
        QStringList r;
        // Walks the visible rows in view order, so the result reflects the current filter and
        // sort, not insertion order.
        for (int f = 0; f < t.filas(); ++f)
            r << t.texto(f, campo);
        return r;
    }

    static QString termino(int palabra)
    {
        // This is the SQL ConstruyeCondicionLike is expected to emit for word number palabra on
        // field nombre. The field is cast to Latin-1 and compared with the case- and
        // accent-insensitive Spanish collation, and the pattern comes as parameter :wN with
        // backslash as escape.
        return QStringLiteral("CAST(nombre AS VARCHAR(32765) CHARACTER SET ISO8859_1) COLLATE ES_ES_CI_AI LIKE :w%1 "
                              "ESCAPE '\\'")
            .arg(palabra);
    }

private Q_SLOTS:
    void interpretaColumna_data()
    {
        QTest::addColumn<QString>("definicion");
        QTest::addColumn<bool>("modoSql");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("tituloGrid");
        QTest::addColumn<int>("ancho");
        // The definition reads field, search index, title, width. An empty index means searching
        // on the field itself, and tituloGrid drops the '&'.
        QTest::newRow("full") << "nombre,,&Nombre,400" << false << "nombre" << "nombre" << "&Nombre" << "Nombre" << 400;
        QTest::newRow("other search field") << "clave,clave_orden,&Clave,55" << false << "clave" << "clave_orden"
                                            << "&Clave" << "Clave" << 55;
        // "-" as index makes the column not searchable, which leaves indice empty.
        QTest::newRow("not searchable") << "Precio,-,Precio,100" << false << "Precio" << "" << "Precio" << "Precio"
                                        << 100;
        // A missing width and a width of 0 both fall back to 100.
        QTest::newRow("width left out") << "rfc,,&RFC" << false << "rfc" << "rfc" << "&RFC" << "RFC" << 100;
        QTest::newRow("width 0") << "rfc,,&RFC,0" << false << "rfc" << "rfc" << "&RFC" << "RFC" << 100;
        QTest::newRow("only the field") << "nombre" << false << "nombre" << "nombre" << "nombre" << "nombre" << 100;
        // In SQL mode, "--" marks an expression column. campo becomes "Descr" rather than the
        // expression, and it is not searchable.
        QTest::newRow("-- in SQL: column of the alias") << "a||b as descr,--,D&escr,200" << true << "Descr" << ""
                                                        << "D&escr" << "Descr" << 200;
        // Outside SQL mode, "--" only makes the column not searchable; the field name stays as
        // written.
        QTest::newRow("-- in memory: just not searchable") << "x,--,X,50" << false << "x" << "" << "X" << "X" << 50;
    }

    void interpretaColumna()
    {
        QFETCH(QString, definicion);
        QFETCH(bool, modoSql);
        const ColumnaLista c = ColumnaLista::interpreta(definicion, modoSql);
        QTEST(c.campo, "campo");
        QTEST(c.indice, "indice");
        QTEST(c.titulo, "titulo");
        QTEST(c.tituloGrid(), "tituloGrid");
        QTEST(c.ancho, "ancho");
    }

    void elementoYAncho_data()
    {
        QTest::addColumn<QStringList>("columnas");
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("elemento");
        QTest::addColumn<int>("ancho");
        // The widths fit the sum of the column widths plus 45 plus one per column. For example,
        // 400 + 45 + 1 = 446, and 55 + 400 + 45 + 2 = 502.
        QTest::newRow("one searchable") << QStringList{"nombre,,&Nombre,400"} << -1 << 0 << 446;
        // With two searchable columns the initial element is the second one, index 1. It is still
        // 1 with three columns.
        QTest::newRow("two searchable: the second")
            << QStringList{"clave,,&Clave,55", "nombre,,&Nombre,400"} << -1 << 1 << 502;
        QTest::newRow("three searchable: the second")
            << QStringList{"clave,,&Clave,55", "nombre,,&Nombre,400", "rfc,,&RFC,150"} << -1 << 1 << 653;
        // No searchable column gives element -1. The width is 220 + 100 + 45 + 2 = 367, which
        // stays below the 360 floor of the next row? No: 367 is above 360, so no floor applies.
        QTest::newRow("none searchable, narrow") << QStringList{"nombre,-,Nombre,220", "rfc,-,Precio,100"} << -1 << -1
                                                 << 367;
        // 100 + 45 + 1 = 146 is raised to the 360 minimum.
        QTest::newRow("missing width, at least 360") << QStringList{"nombre,,&Nombre"} << -1 << 0 << 360;
        QTest::newRow("chosen by the caller")
            << QStringList{"clave,,&Clave,55", "nombre,,&Nombre,400", "rfc,,&RFC,150"} << 2 << 2 << 653;
        // 2000 + 46 is capped at the screen width passed to anchoVentana, here 1280.
        QTest::newRow("wider than the screen") << QStringList{"nombre,,&Nombre,2000"} << 0 << 0 << 1280;
    }

    void elementoYAncho()
    {
        QFETCH(QStringList, columnas);
        QFETCH(int, indice);
        TablaMemoria t;
        clientes(t, true);
        ListaBusqueda lista(columnas, t);
        QTEST(lista.elementoInicial(indice), "elemento");
        QTEST(lista.anchoVentana(1280), "ancho");
    }

    void filtroPalabras_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<bool>("pasa");
        QTest::newRow("both words, other order") << "PEDRO JUAN" << "juan pe" << true;
        QTest::newRow("second word missing") << "JUAN" << "juan pe" << false;
        // A repeated word needs a separate occurrence for each time it is typed.
        QTest::newRow("word given twice needs two") << "ANA" << "ana ana" << false;
        QTest::newRow("two occurrences") << "ANA BANANA" << "ana ana" << true;
        // "ANANA" holds ANA at 0 and at 2, but they overlap. Once the first match is cut out only
        // "NA" is left, so the second ANA fails.
        QTest::newRow("occurrence cut out, not overlapped") << "ANANA" << "ana ana" << false;
        // An empty search has no words, and every row passes.
        QTest::newRow("no words") << "CUALQUIERA" << "" << true;
        QTest::newRow("double blank is harmless") << "PEDRO JUAN" << "pedro  juan" << true;
        // The apostrophe and percent sign are matched as plain characters, not as patterns.
        QTest::newRow("punctuation is literal") << "O'HARA 50%" << "'ha 0%" << true;
    }

    void filtroPalabras()
    {
        QFETCH(QString, texto);
        QFETCH(QString, busqueda);
        QTEST(PasaFiltroPalabras(TextoBusqueda(texto), PalabrasBusqueda(busqueda)), "pasa");
    }

    // As the databases' Spanish collation without case and accents compares.
    void textoBusqueda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Accents are dropped and letters upper-cased.
        QTest::newRow("accents and case") << "María José" << "MARIA JOSE";
        // ñ is only upper-cased to Ñ, never turned into N.
        QTest::newRow("ñ is a letter of its own") << "Núñez, ñandú" << "NUÑEZ, ÑANDU";
        // Æ is not split or changed, unlike the accented letters beside it.
        QTest::newRow("other Latin-1 letters") << "Çà ü Ø ð ÿ Æ" << "CA U O D Y Æ";
        // A separate accent mark stays where it was, after the letter it follows. Only the letters
        // are upper-cased.
        QTest::newRow("a separate accent mark keeps its place") << QString::fromUtf8("Mari\x61\xcc\x81")
                                                                << QString::fromUtf8("MARIA\xcc\x81");
        QTest::newRow("digits and signs") << "50% o'hara_1" << "50% O'HARA_1";
    }

    void textoBusqueda()
    {
        QFETCH(QString, texto);
        QTEST(TextoBusqueda(texto), "esperado");
    }

    void resaltado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("palabras");
        QTest::addColumn<QList<Resaltado>>("esperado");
        // Each Resaltado is position and length, listed in the order of the words, not the order
        // in the text: JUAN at 6 for 4, then PE at 0 for 2.
        QTest::newRow("two words") << "PEDRO JUAN" << QStringList{"JUAN", "PE"} << QList<Resaltado>{{6, 4}, {0, 2}};
        QTest::newRow("repeated word takes the next occurrence")
            << "ANA BANANA" << QStringList{"ANA", "ANA", "ANA"} << QList<Resaltado>{{0, 3}, {5, 3}, {7, 3}};
        // A word with no further occurrence adds no entry.
        QTest::newRow("no further occurrence") << "ANA" << QStringList{"ANA", "ANA"} << QList<Resaltado>{{0, 3}};
        // A word that is not found is skipped; the next word is still placed.
        QTest::newRow("word not found") << "JUAN" << QStringList{"X", "UA"} << QList<Resaltado>{{1, 2}};
        // the 12th A is past the 10 further tries
        QTest::newRow("ten further tries")
            << "AAAAAAAAAAAA" << QStringList(12, QStringLiteral("A"))
            << QList<Resaltado>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}};
    }

    void resaltado()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, palabras);
        QTEST(PosicionesResaltado(texto, palabras), "esperado");
    }

    void condicionLike_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantHash>("valores");
        // A single pattern is built from the whole text, blanks included, and wrapped in '%'.
        QTest::newRow("one word, blanks kept") << "juan pe" << termino(0) << QVariantHash{{"w0", "%juan pe%"}};
        // '%' splits the text into words. Each order of the words becomes its own parameter, and
        // the terms are joined by OR.
        QTest::newRow("two words both orders") << "a%b" << termino(0) + " OR " + termino(1)
                                               << QVariantHash{{"w0", "%a%b%"}, {"w1", "%b%a%"}};
        // The quote stays inside the bound value, and the SQL text does not change.
        QTest::newRow("quote travels as a value") << "o'hara" << termino(0) << QVariantHash{{"w0", "%o'hara%"}};
        // '_' and '\' are escaped with a backslash to match ESCAPE '\', so they are matched
        // literally.
        QTest::newRow("underscore and backslash escaped") << "a_b\\" << termino(0)
                                                          << QVariantHash{{"w0", "%a\\_b\\\\%"}};
        // Text made only of '%' has no words, so there is no condition and no values.
        QTest::newRow("only percent signs") << "%%" << "" << QVariantHash{};
        // Text that the Latin-1 cast cannot hold gives the always-false "1 = 0", so the search
        // finds nothing instead of failing.
        QTest::newRow("a character the database cannot hold") << "maría 日本" << "1 = 0" << QVariantHash{};
    }

    void condicionLike()
    {
        QFETCH(QString, texto);
        const CondicionLike c = ConstruyeCondicionLike(QStringLiteral("nombre"), texto);
        QTEST(c.sql, "sql");
        QTEST(c.valores, "valores");
    }

    // Searching ignores case and accents (ñ stays a letter of its own), the
    // rows come in Spanish order, and the highlight falls on the accented
    // word that an unaccented search found.
    void acentosYOrden_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("nombres");    // in view order
        QTest::addColumn<QStringList>("resaltados"); // painted in the first row
        QTest::newRow("no search: Spanish order")
            << "" << QStringList{"Ángel", "Cárdenas", "Contreras", "JOSÉ MARÍA", "María José", "MARIANA", "Nava",
                                 "Núñez", "Ñandú"}
            << QStringList{};
        // "MARIANA" also contains MARIA, so it passes; only the first row's highlight is checked.
        QTest::newRow("without accents") << "maria" << QStringList{"JOSÉ MARÍA", "María José", "MARIANA"}
                                         << QStringList{"MARÍA"};
        QTest::newRow("with accents") << "MARÍA" << QStringList{"JOSÉ MARÍA", "María José", "MARIANA"}
                                      << QStringList{"MARÍA"};
        QTest::newRow("two words, mixed") << "jose maría" << QStringList{"JOSÉ MARÍA", "María José"}
                                          << QStringList{"JOSÉ", "MARÍA"};
        QTest::newRow("capital accent") << "angel" << QStringList{"Ángel"} << QStringList{"Ángel"};
        // Because ñ is its own letter, "nunez" does not find Núñez.
        QTest::newRow("ñ is not n") << "nunez" << QStringList{} << QStringList{};
        // The highlight is cut from the original text, so it keeps the original case, "Ña".
        QTest::newRow("ñ typed") << "ÑA" << QStringList{"Ñandú"} << QStringList{"Ña"};
        QTest::newRow("ñ typed lower") << "núñ" << QStringList{"Núñez"} << QStringList{"Núñ"};
    }

    void acentosYOrden()
    {
        QFETCH(QString, texto);
        TablaMemoria t;
        t.agregaCampo(QStringLiteral("clave"), QMetaType::QString);
        t.agregaCampo(QStringLiteral("nombre"), QMetaType::QString);
        // The names are inserted out of order, so the result shows the list sorting them.
        const QStringList nombres{"Contreras", "MARIANA", "Ñandú", "Núñez", "María José", "Cárdenas",
                                  "JOSÉ MARÍA", "Nava", "Ángel"};
        for (const QString& n : nombres)
            t.agregaRegistro({QString::number(t.numeroRegistros() + 1), n});
        t.setFiltrado(true);
        ListaBusqueda lista({"clave,,&Clave,55", "nombre,,&Nombre,400"}, t);
        // Element 1 is nombre, the column that is searched and sorted on.
        lista.seleccionaElemento(1);
        lista.busca(texto);
        QTEST(columna(t, 1), "nombres");

        QStringList resaltados;
        // When no row is left there is nothing to highlight, and the expected list stays empty.
        if (t.filas() > 0) {
            const QString primera = t.texto(0, 1);
            // Positions are found in the normalized text and then cut from the original. This
            // works because, for these names, normalizing keeps the length.
            for (const Resaltado& r : PosicionesResaltado(TextoBusqueda(primera), lista.palabras()))
                resaltados << primera.mid(r.posicion, r.longitud);
        }
        QTEST(resaltados, "resaltados");
    }

    void busquedaEnTablaFiltrada()
    {
        TablaMemoria t;
        clientes(t, true);
        ListaBusqueda lista({"clave,,&Clave,55", "nombre,,&Nombre,400"}, t);
        // With two searchable columns, elementoInicial(-1) picks index 1, nombre.
        lista.seleccionaElemento(lista.elementoInicial(-1));
        QCOMPARE(lista.campoActual(), QStringLiteral("nombre"));
        QCOMPARE(lista.indiceCampo(), 1);
        QCOMPARE(lista.columnaResaltada(), 1);
        // Sorting is case-insensitive: "Ana Banana" comes before "JUAN".
        QCOMPARE(claves(t), QStringList({"C3", "C1", "C4", "C2"})); // sorted by the search field

        lista.busca(QStringLiteral("juan pe"));
        QCOMPARE(claves(t), QStringList({"C2"}));
        // The typed words come back upper-cased and in typed order.
        QCOMPARE(lista.palabras(), QStringList({"JUAN", "PE"}));
        QVERIFY(lista.aceptarHabilitado());

        lista.busca(QStringLiteral("ana ana"));
        QCOMPARE(claves(t), QStringList({"C3"}));

        lista.busca(QStringLiteral("nadie"));
        QCOMPARE(t.filas(), 0);
        // With no row left, accepting is disabled.
        QVERIFY(!lista.aceptarHabilitado());

        // An empty search brings back all four rows.
        lista.busca(QString());
        QCOMPARE(t.filas(), 4);
    }

    void tablaSinFiltroVaAlMasCercano()
    {
        TablaMemoria t;
        clientes(t, false);
        ListaBusqueda lista({"clave,,&Clave,55", "nombre,,&Nombre,400"}, t);
        lista.seleccionaElemento(1);
        // Because the table is not filtered, the search keeps all rows and moves the current one.
        // In the sorted order, MARIANA (C4) is the first name matching "m". No words are kept for
        // highlighting.
        lista.busca(QStringLiteral("m"));
        QCOMPARE(t.filas(), 4);
        QCOMPARE(t.valorActual(QStringLiteral("clave")).toString(), QStringLiteral("C4"));
        QVERIFY(lista.palabras().isEmpty());
    }

    void aceptarCopiaLosDosPrimerosCampos()
    {
        // Both are set first, so the checks prove that acepta overwrote them.
        ResultadoClave = QStringLiteral("antes");
        ResultadoNombre = QStringLiteral("antes");
        TablaMemoria t;
        clientes(t, true);
        {
            // The list shows only nombre, yet accepting copies clave and nombre, the table's first
            // two fields.
            ListaBusqueda lista({"nombre,,&Nombre,400"}, t);
            lista.seleccionaElemento(0);
            lista.busca(QStringLiteral("pedro"));
            lista.acepta();
            QCOMPARE(ResultadoClave, QStringLiteral("C2"));
            QCOMPARE(ResultadoNombre, QStringLiteral("PEDRO JUAN"));
        }
        // The list is gone: the caller's table keeps its row and no filter.
        QCOMPARE(t.filas(), 4);
        QCOMPARE(t.valorActual(QStringLiteral("clave")).toString(), QStringLiteral("C2"));
    }

    void campoDesconocidoEsUnError()
    {
        TablaMemoria t;
        clientes(t, true);
        ListaBusqueda lista({"apellido,,&Apellido,400"}, t);
        // An unknown field does not fail in the constructor. It fails only when the model columns
        // are built, with std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, lista.columnasModelo());
    }
};

QTEST_GUILESS_MAIN(TestListaBusqueda)
#include "test_lista_busqueda.moc"
