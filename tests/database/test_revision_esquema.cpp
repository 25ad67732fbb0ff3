// What the installation scripts define, and what a database that holds part
// of it lacks: the list the schema check and the column upgrade work from.
#include "database/revision_esquema.h"

#include <QtTest>

namespace {

// Builds the expected definition once, from two scripts: a table with a sequence, and an index, a
// procedure and a trigger inside a SET TERM block, followed by two grants. Every test of this file
// compares against it.
const DefinicionEsquema& pequena()
{
    static const DefinicionEsquema d = DefinicionEsquema::deScripts(
        {QStringLiteral("CREATE TABLE T1 (\n"
                        "  ID     INTEGER NOT NULL,\n"
                        "  NOMBRE VARCHAR(1000),\n"
                        "  TIPO   CHAR(1) NOT NULL CHECK (TIPO IN ('F', 'V')),\n"
                        "  MONTO  NUMERIC(18,5),\n"
                        "  CANT   DECIMAL(15, 4),\n"
                        "  CONSTRAINT PK_T1 PRIMARY KEY (ID)\n"
                        ");\n"
                        "CREATE SEQUENCE GEN_T1;\n"),
         QStringLiteral("CREATE INDEX T1_IDX1 ON T1 (MONTO);\n"
                        "SET TERM ^ ;\n"
                        "CREATE OR ALTER PROCEDURE P1 RETURNS (X INTEGER) AS BEGIN X = 1; SUSPEND; END^\n"
                        "CREATE OR ALTER TRIGGER TR_T1 FOR T1 BEFORE INSERT AS BEGIN END^\n"
                        "SET TERM ; ^\n"
                        "GRANT ALL ON T1 TO ROLE R1;\n"
                        "GRANT EXECUTE ON PROCEDURE P1 TO SYSDBA;\n")});
    return d;
}

// A database that holds everything pequena() defines.
ObjetosBaseDatos completa()
{
    // Sizes are given as characters, digits and decimals, so VARCHAR(1000) is {1000, 0, 0},
    // NUMERIC(18,5) is {0, 18, 5}, and INTEGER has all three at zero.
    ObjetosBaseDatos o;
    o.columnas[QStringLiteral("T1")] = {{QStringLiteral("ID"), {}},
                                        {QStringLiteral("NOMBRE"), {1000, 0, 0}},
                                        {QStringLiteral("TIPO"), {1, 0, 0}},
                                        {QStringLiteral("MONTO"), {0, 18, 5}},
                                        {QStringLiteral("CANT"), {0, 15, 4}}};
    o.secuencias = {QStringLiteral("GEN_T1")};
    o.indices = {QStringLiteral("T1_IDX1")};
    o.procedimientos = {QStringLiteral("P1")};
    o.disparadores = {QStringLiteral("TR_T1")};
    // Rights are stored one key per privilege letter, so the ALL grant gives five keys, S, I, U, D
    // and R, and the EXECUTE grant gives one.
    for (const PermisoDefinido& p : pequena().permisos) {
        for (const QChar letra : p.privilegios)
            o.permisos.insert(ObjetosBaseDatos::clavePermiso(p, letra));
    }
    return o;
}

} // namespace

class TestRevisionEsquema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The counts are tied to the installed scripts; adding an object to a script means changing
    // the count here.
    void readsTheInstalledScripts()
    {
        const DefinicionEsquema& d = DefinicionEsquema::instalada();
        QCOMPARE(d.tablas.size(), 15);
        QCOMPARE(d.secuencias.size(), 5);
        // Compared as a list, so the order in which the scripts create the indexes matters too.
        QCOMPARE(d.indices,
                 (QStringList{"ZRT_REGISTRO_K1", "CLIENTES_IDX1_ZRT", "ZRT_OV_COTIZA_IDX1", "ZRT_DOCTOS_PV_DET_IDX1",
                              "ZRT_DOCTOS_PV_IDX1", "ZRT_OV_COTIZA_IDX2"}));
        QCOMPARE(d.procedimientos.size(), 6);
        QCOMPARE(d.disparadores.size(), 4);

        // An unknown table gives an empty list, so a size check on it fails instead of the
        // indexing further down running on nothing.
        auto columnas = [&](const QString& tabla) {
            for (const TablaDefinida& t : d.tablas) {
                if (t.nombre == tabla)
                    return t.columnas;
            }
            return QList<ColumnaDefinida>();
        };
        const QList<ColumnaDefinida> registro = columnas(QStringLiteral("ZRT_REGISTRO"));
        QCOMPARE(registro.size(), 5); // the key constraint is not a column
        // A column's definition keeps its NOT NULL and CHECK clauses, since the column upgrade
        // adds the column with that same text.
        QCOMPARE(registro[2].definicion, QStringLiteral("CHAR(1) NOT NULL CHECK (TIPO IN ('F', 'V'))"));
        QCOMPARE(registro[4].nombre, QStringLiteral("VALOR"));
        QCOMPARE(registro[4].tamano.caracteres, 1000);
        QStringList cotiza;
        for (const ColumnaDefinida& c : columnas(QStringLiteral("ZRT_OV_COTIZA_DET")))
            cotiza << c.nombre;
        QVERIFY(cotiza.contains(QStringLiteral("PRECIO")));
        QVERIFY(cotiza.contains(QStringLiteral("ROL")));
        // The temporary table is counted among the tables like any other.
        QCOMPARE(columnas(QStringLiteral("ZRT_DATOSRB")).size(), 3); // the temporary table too

        // The conditional grants of the EXECUTE BLOCK are not required.
        int alRol = 0;
        for (const PermisoDefinido& p : d.permisos) {
            QVERIFY(p.objeto != QStringLiteral("ZRT_GET_PRECIO_ARTCLI"));
            alRol += p.aRol ? 1 : 0;
        }
        // 33 required grants in all, 26 of them to a role and the remaining 7 to users.
        QCOMPARE(d.permisos.size(), 33);
        QCOMPARE(alRol, 26);
    }

    void grantsAsTheServerStoresThem_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("privilegios");
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("beneficiario");
        QTest::addColumn<bool>("aRol");
        // ALL is stored as its five letters SIUDR, and a grant TO ROLE is marked as going to a
        // role.
        QTest::newRow("all to a role") << 0 << "SIUDR" << "T1" << "R1" << true;
        // EXECUTE is stored as X, and a grant to a user name is not marked as going to a role.
        QTest::newRow("execute to a user") << 1 << "X" << "P1" << "SYSDBA" << false;
    }
    void grantsAsTheServerStoresThem()
    {
        QFETCH(int, indice);
        QFETCH(QString, privilegios);
        QFETCH(QString, objeto);
        QFETCH(QString, beneficiario);
        QFETCH(bool, aRol);
        // Exactly the two GRANT statements of the second script are read.
        QCOMPARE(pequena().permisos.size(), 2);
        const PermisoDefinido& p = pequena().permisos[indice];
        QCOMPARE(p.privilegios, privilegios);
        QCOMPARE(p.objeto, objeto);
        QCOMPARE(p.beneficiario, beneficiario);
        QCOMPARE(p.aRol, aRol);
    }

    void comparesWithTheDatabase_data()
    {
        QTest::addColumn<QString>("falta"); // what the database lacks: "kind:name[:detail]"
        QTest::addColumn<QStringList>("faltantes");
        QTest::addColumn<QStringList>("cambios");
        QTest::newRow("complete") << QString() << QStringList() << QStringList();
        // A missing column is reported and added with its full type from the script.
        QTest::newRow("column") << "columna:MONTO" << QStringList{"Falta la columna T1.MONTO"}
                                << QStringList{"ALTER TABLE T1 ADD MONTO NUMERIC(18,5)"};
        QTest::newRow("checked column") << "columna:TIPO" << QStringList{"Falta la columna T1.TIPO"}
                                        << QStringList{"ALTER TABLE T1 ADD TIPO CHAR(1) NOT NULL CHECK (TIPO IN ('F', 'V'))"};
        // A VARCHAR of 100 is narrower than the 1000 the script declares, so it is widened.
        QTest::newRow("narrow text") << "ancho:NOMBRE:100"
                                     << QStringList{"La columna T1.NOMBRE admite 100 caracteres; se necesita VARCHAR(1000)"}
                                     << QStringList{"ALTER TABLE T1 ALTER COLUMN NOMBRE TYPE VARCHAR(1000)"};
        // A VARCHAR of 2000 already holds 1000, so nothing is reported and nothing is narrowed.
        QTest::newRow("wider text is kept") << "ancho:NOMBRE:2000" << QStringList() << QStringList();
        // 15 digits with 2 decimals has fewer decimals than DECIMAL(15, 4) needs.
        QTest::newRow("fewer decimals") << "cifras:CANT:15:2"
                                        << QStringList{"La columna T1.CANT admite 15 dígitos con 2 decimales; se necesita DECIMAL(15, 4)"}
                                        << QStringList{"ALTER TABLE T1 ALTER COLUMN CANT TYPE DECIMAL(15, 4)"};
        // 18 digits with 6 decimals leaves 12 whole digits, one fewer than the 13 of
        // NUMERIC(18,5), so it is changed despite having more decimals.
        QTest::newRow("fewer whole digits") << "cifras:MONTO:18:6"
                                            << QStringList{"La columna T1.MONTO admite 18 dígitos con 6 decimales; se necesita NUMERIC(18,5)"}
                                            << QStringList{"ALTER TABLE T1 ALTER COLUMN MONTO TYPE NUMERIC(18,5)"};
        // 18 digits with 4 decimals leaves 14 whole digits, at least the 11 of DECIMAL(15, 4), and
        // has its 4 decimals, so it is kept.
        QTest::newRow("wider number is kept") << "cifras:CANT:18:4" << QStringList() << QStringList();
        // A missing table is made whole by the tables script, its rights by the grants script.
        QTest::newRow("table") << "tabla:T1"
                               << QStringList{"Falta la tabla T1", "Falta el permiso SELECT, INSERT, UPDATE, DELETE, "
                                                                   "REFERENCES sobre T1 para el rol R1"}
                               << QStringList();
        QTest::newRow("sequence") << "secuencia:GEN_T1" << QStringList{"Falta la secuencia GEN_T1"} << QStringList();
        QTest::newRow("index") << "indice:T1_IDX1" << QStringList{"Falta el índice T1_IDX1"} << QStringList();
        QTest::newRow("procedure") << "procedimiento:P1" << QStringList{"Falta el procedimiento P1"} << QStringList();
        QTest::newRow("trigger") << "disparador:TR_T1" << QStringList{"Falta el disparador TR_T1"} << QStringList();
        // Losing one letter of the ALL grant reports that privilege alone.
        QTest::newRow("one right of ALL") << "permiso:0:D" << QStringList{"Falta el permiso DELETE sobre T1 para el rol R1"}
                                          << QStringList();
        QTest::newRow("right to a user") << "permiso:1:X" << QStringList{"Falta el permiso EXECUTE sobre P1 para SYSDBA"}
                                         << QStringList();
    }
    void comparesWithTheDatabase()
    {
        QFETCH(QString, falta);
        QFETCH(QStringList, faltantes);
        QFETCH(QStringList, cambios);
        // Each row starts from a complete database and takes away or alters one thing named in
        // falta.
        ObjetosBaseDatos o = completa();
        // QStringList::value gives an empty string for a missing part, so the "complete" row, with
        // empty falta, matches no branch.
        const QStringList partes = falta.split(QLatin1Char(':'));
        const QString clase = partes.value(0);
        const QString nombre = partes.value(1);
        // T1 is already in the map from completa, so operator[] finds it and does not add a new
        // table.
        auto& t1 = o.columnas[QStringLiteral("T1")];
        if (clase == QLatin1String("columna"))
            t1.remove(nombre);
        else if (clase == QLatin1String("ancho"))
            t1[nombre] = {partes.value(2).toInt(), 0, 0};
        else if (clase == QLatin1String("cifras"))
            t1[nombre] = {0, partes.value(2).toInt(), partes.value(3).toInt()};
        else if (clase == QLatin1String("secuencia"))
            o.secuencias.remove(nombre);
        else if (clase == QLatin1String("indice"))
            o.indices.remove(nombre);
        else if (clase == QLatin1String("procedimiento"))
            o.procedimientos.remove(nombre);
        else if (clase == QLatin1String("disparador"))
            o.disparadores.remove(nombre);
        else if (clase == QLatin1String("permiso"))
            o.permisos.remove(ObjetosBaseDatos::clavePermiso(pequena().permisos[nombre.toInt()], partes.value(2).at(0)));
        else if (clase == QLatin1String("tabla")) {
            // Dropping a table drops its rights too.
            o.columnas.remove(nombre);
            // The table's rights are those of the first grant in pequena(), the ALL on T1 to R1.
            for (const QChar letra : pequena().permisos[0].privilegios)
                o.permisos.remove(ObjetosBaseDatos::clavePermiso(pequena().permisos[0], letra));
        }
        // Both lists are compared in order, so the order of the messages is part of the result.
        const RevisionEsquema revision(pequena(), o);
        QCOMPARE(revision.faltantes(), faltantes);
        QCOMPARE(revision.cambiosDeColumnas(), cambios);
    }
};

QTEST_GUILESS_MAIN(TestRevisionEsquema)
#include "test_revision_esquema.moc"
