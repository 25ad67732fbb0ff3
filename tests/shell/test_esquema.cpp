// The schema version check and the installation, on copies of the demo ERP.
#include "db/error.h"
#include "db/query.h"
#include "shell/esquema.h"
#include "shell/instalacion.h"
#include "shell/registro.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QtTest>

namespace {

// Changes the ERP version row in the metadata database within its own transaction, so
// erpVersionBoundary can test both sides of the limit.
void fijaVersionErp(Sesion& s, const QString& version)
{
    db::Transaction tr(s.fbMetadatos);
    db::Query q(s.fbMetadatos, tr);
    q.exec(QStringLiteral("update versiones_sis v set v.version_sis = :v where v.sistema_id in "
                          "(select sistema_id from sistemas where nombre = 'Microsip - Administración')"),
           {{QStringLiteral("v"), version}});
    tr.commit();
    s.fbMetaTrans.commit(); // the next read starts a fresh snapshot
}

// Returns the schema version stored at the top level of zrt_registro; a missing or null value
// comes back as an empty string.
QString versionGuardada(Sesion& s)
{
    auto q = s.creaQuery(true);
    return q->scalar(QStringLiteral("select valor from zrt_registro where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"))
        .toString();
}

// DDL and rows that stand for what an older installation or a user left.
void ejecuta(Sesion& s, const QStringList& sentencias)
{
    // Runs every statement in one transaction and commits them together at the end.
    db::Transaction tr(s.fbDatabase);
    tr.start();
    for (const QString& sentencia : sentencias)
        s.fbDatabase.executeImmediate(tr, sentencia);
    tr.commit();
}

// Counts rows in tabla, to compare the data before and after a second installation.
int cuenta(Sesion& s, const QString& tabla)
{
    auto q = s.creaQuery(true);
    return q->scalar(QStringLiteral("select count(*) from ") + tabla).toInt();
}

} // namespace

// Checks the ERP version limit, the stored schema version, the schema state and the installation
// log on demo copies of the ERP database.
class TestEsquema : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_instalada; // one installed copy shared by the version rows
    std::unique_ptr<SesionDemo> m_reparada;  // another, broken and repaired by each missing-object row

private Q_SLOTS:
    // Releases the two shared copies at the end of the test run instead of leaving them to the
    // object's destructor.
    void cleanupTestCase()
    {
        m_instalada.reset();
        m_reparada.reset();
    }

    // A seven-digit version prints as its first digit, the next two, and the last two, each as a
    // number. Digits four and five are left out, so 7210315 gives 7.21.15 and 7210305 gives
    // 7.21.5.
    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("texto");
        QTest::newRow("15") << "7210315" << "7.21.15";
        QTest::newRow("leading zero dropped") << "7210305" << "7.21.5";
    }
    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, texto);
        QCOMPARE(TextoVersionMicrosip(version), texto);
    }

    // The rows straddle the limit: 7219999 and older versions pass, while 7220001 and above are
    // refused.
    void erpVersionBoundary_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("721 accepted") << "7219999" << true;
        QTest::newRow("older accepted") << "7100101" << true;
        QTest::newRow("722 refused") << "7220001" << false;
        QTest::newRow("800 refused") << "8000101" << false;
    }
    void erpVersionBoundary()
    {
        QFETCH(QString, version);
        QFETCH(bool, aceptada);
        // A copy without the schema installed. terminaAplicacion is replaced so a refusal is
        // recorded instead of ending the process.
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        bool terminada = false;
        demo.sesion().terminaAplicacion = [&] { terminada = true; };
        fijaVersionErp(demo.sesion(), version);
        QString texto;
        // texto is filled with the printable version whether or not it is accepted.
        QCOMPARE(VersionMicrosipValida(demo.sesion(), texto), aceptada);
        QCOMPARE(texto, TextoVersionMicrosip(version));

        ScriptedMensaje mensajes;
        // Only a refused version ends the application and shows the incompatibility text built
        // from texto.
        VerificaBaseDatos(demo.sesion(), true); // silent: the refusal is shown anyway
        QCOMPARE(terminada, !aceptada);
        const QString rechazo = QStringLiteral("Ordenes Quilvas 2025 no es compatible con la versión de Microsip ") + texto;
        QCOMPARE(mensajes.textos().contains(rechazo), !aceptada);
    }

    // Each row stores a version and expects a state and the message of a non-silent check.
    // kVersionEsquema is current, while "000016", an empty value or a deleted row count as older.
    // "000018" counts as newer.
    void storedSchemaVersions_data()
    {
        QTest::addColumn<QVariant>("guardada"); // null = row deleted
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("mensaje");
        const QString actualizar = QStringLiteral("Es necesario actualizar la base de datos para continuar");
        QTest::newRow("equal") << QVariant(kVersionEsquema) << int(EstadoEsquema::Actual) << QString();
        QTest::newRow("older") << QVariant("000016") << int(EstadoEsquema::Anterior) << actualizar;
        QTest::newRow("empty") << QVariant("") << int(EstadoEsquema::Anterior) << actualizar;
        QTest::newRow("absent") << QVariant() << int(EstadoEsquema::Anterior) << actualizar;
        QTest::newRow("newer") << QVariant("000018") << int(EstadoEsquema::Posterior)
                               << QStringLiteral("La base de datos no es compatible, debe actualizar el sistema");
    }
    void storedSchemaVersions()
    {
        QFETCH(QVariant, guardada);
        QFETCH(int, estado);
        QFETCH(QString, mensaje);
        // One installed copy serves every row, created on first use. The "newer" row's update
        // after "absent" works only because the read in the "absent" row recreated the empty
        // entry.
        if (!m_instalada)
            m_instalada = std::make_unique<SesionDemo>();
        Sesion& s = m_instalada->sesion();
        auto q = s.creaQuery(false);
        if (guardada.isNull())
            q->exec(QStringLiteral("delete from zrt_registro where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"));
        else
            q->exec(QStringLiteral("update zrt_registro set valor = :v where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"),
                    {{QStringLiteral("v"), guardada}});
        // The silent check returns true only for Actual and shows nothing. The non-silent check
        // then shows exactly the row's message, or none.
        QCOMPARE(int(EstadoBaseDatos(s)), estado);
        {
            ScriptedMensaje mensajes;
            QCOMPARE(VerificaBaseDatos(s, true), estado == int(EstadoEsquema::Actual));
            QVERIFY(mensajes.mostrados.isEmpty());
        }
        ScriptedMensaje mensajes;
        VerificaBaseDatos(s, false);
        QCOMPARE(mensajes.textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        if (guardada.isNull()) // reading a missing value created it empty
            QCOMPARE(versionGuardada(s), QString());
    }

    // A company without any schema is SinEsquema. Both checks fail, and only the non-silent one
    // asks for an update.
    void companyWithoutTheSchema()
    {
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        QCOMPARE(EstadoBaseDatos(demo.sesion()), EstadoEsquema::SinEsquema);
        {
            ScriptedMensaje mensajes;
            QVERIFY(!VerificaBaseDatos(demo.sesion(), true));
            QVERIFY(mensajes.mostrados.isEmpty());
        }
        ScriptedMensaje mensajes;
        QVERIFY(!VerificaBaseDatos(demo.sesion(), false));
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Es necesario actualizar la base de datos para continuar")});
    }

    // ExisteTabla finds doctos_pv despite surrounding spaces, a space inside, or lower case.
    // ExisteCampo fails on the lower-case table name. ZRT_REGISTRO does not exist before
    // installation.
    void tableAndFieldChecks()
    {
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        QVERIFY(ExisteTabla(demo.sesion(), QStringLiteral(" doctos_pv ")));
        QVERIFY(ExisteTabla(demo.sesion(), QStringLiteral("DOCTOS _PV")));
        QVERIFY(!ExisteTabla(demo.sesion(), QStringLiteral("ZRT_REGISTRO")));
        QVERIFY(ExisteCampo(demo.sesion(), QStringLiteral("DOCTOS_PV"), QStringLiteral("FOLIO")));
        QVERIFY(!ExisteCampo(demo.sesion(), QStringLiteral("doctos_pv"), QStringLiteral("FOLIO")));
    }

    // The first installation logs a line ending in ": Inicia" and each step exactly once, stores
    // kVersionEsquema, and leaves the schema Actual.
    void installationTwiceChangesNoData()
    {
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        Sesion& s = demo.sesion();
        const QStringList primera = SesionDemo::instala(s);
        QVERIFY(primera.first().endsWith(QStringLiteral(": Inicia")));
        for (const QString& paso : {QStringLiteral(" - Se crearon las tablas"), QStringLiteral(" - Se insertaron los datos"),
                                    QStringLiteral(" - Se crearon los índices"), QStringLiteral(" - Se crearon los procedimientos"),
                                    QStringLiteral(" - Se dieron permisos"), QStringLiteral("* Terminado *")})
            QVERIFY2(primera.filter(paso).size() == 1, qPrintable(paso));
        QCOMPARE(versionGuardada(s), kVersionEsquema);
        QCOMPARE(EstadoBaseDatos(s), EstadoEsquema::Actual);

        const QStringList tablas{QStringLiteral("zrt_menusistema"), QStringLiteral("zrt_menubotones"),
                                 QStringLiteral("zrt_menubotondef"), QStringLiteral("zrt_registro")};
        QList<int> antes;
        for (const QString& t : tablas)
            antes << cuenta(s, t);
        // Counts the report folders in the Config database. There must be 3 after each run, so the
        // second run adds none.
        auto carpetas = [&] {
            db::Query q(s.fbConfig, s.fbConfigTrans);
            return q.scalar(QStringLiteral("select count(*) from rb_folder where name in "
                                           "('Quilvas', 'Órdenes Quilvas', 'Formas')")).toInt();
        };
        QCOMPARE(carpetas(), 3);

        // The second run meets every object already there: those statements
        // are logged as skipped and the installation still completes.
        const QStringList segunda = SesionDemo::instala(s);
        // Each skipped statement carries the server's whole message, not only its first line.
        const QStringList tablaRepetida = segunda.filter(QStringLiteral("Omitido: CREATE TABLE ZRT_MENUBOTONDEF"));
        // The repeated CREATE TABLE is logged once as skipped, and the line carries the server's
        // "already exists" text.
        QCOMPARE(tablaRepetida.size(), 1);
        QVERIFY2(tablaRepetida.first().contains(QStringLiteral("Table ZRT_MENUBOTONDEF already exists")),
                 qPrintable(tablaRepetida.first()));
        QVERIFY(!segunda.filter(QStringLiteral("* Terminado *")).isEmpty());
        QList<int> despues;
        for (const QString& t : tablas)
            despues << cuenta(s, t);
        // The four tables hold the same row counts after the second run, so it inserted no data.
        QCOMPARE(despues, antes);
        QCOMPARE(carpetas(), 3);
        QCOMPARE(versionGuardada(s), kVersionEsquema);
    }

    // A database stamped current whose quote lines predate PRECIO and ROL and
    // whose settings hold 100 characters: not current, and the update
    // completes the tables so that the data steps and the saves work.
    void upgradeCompletesTheTablesOfAnOlderSchema()
    {
        // Builds an older schema by hand. Valor is VARCHAR(100), and the quote lines lack PRECIO
        // and ROL with CANTIDAD as NUMERIC(15,2). Both tables are stamped with the current
        // version.
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        Sesion& s = demo.sesion();
        ejecuta(s, {QStringLiteral("create table zrt_registro (registro_id integer not null primary key,"
                                   " nombre varchar(50) not null, tipo char(1) not null, padre_id integer not null,"
                                   " valor varchar(100))"),
                    QStringLiteral("create table zrt_ov_cotiza_det (folio integer not null, partida integer not null,"
                                   " articulo_id integer not null, cantidad numeric(15,2), descuento numeric(9,6),"
                                   " precio1 numeric(18,5), precio2 numeric(18,5), iva numeric(12,2),"
                                   " clave_articulo varchar(20), notas memo, primary key (folio, partida))")});
        ejecuta(s, {QStringLiteral("insert into zrt_registro values (1, 'Ordenea_Zrt_DB', 'V', 0, '%1')").arg(kVersionEsquema),
                    QStringLiteral("insert into zrt_ov_cotiza_det (folio, partida, articulo_id, cantidad, precio1)"
                                   " values (1, 1, 1, 2, 116)")});

        // Despite the current stamp the state is Incompleto. FaltantesEsquema names the missing
        // columns and table and the too-narrow columns, together with the size each needs.
        QCOMPARE(EstadoBaseDatos(s), EstadoEsquema::Incompleto);
        const QStringList faltan = FaltantesEsquema(s);
        for (const QString& linea : {QStringLiteral("Falta la columna ZRT_OV_COTIZA_DET.PRECIO"),
                                     QStringLiteral("Falta la columna ZRT_OV_COTIZA_DET.ROL"),
                                     QStringLiteral("La columna ZRT_REGISTRO.VALOR admite 100 caracteres; se necesita VARCHAR(1000)"),
                                     QStringLiteral("La columna ZRT_OV_COTIZA_DET.CANTIDAD admite 15 dígitos con 2 decimales;"
                                                    " se necesita NUMERIC(18,4)"),
                                     QStringLiteral("Falta la tabla ZRT_PERMISOS")})
            QVERIFY2(faltan.contains(linea), qPrintable(linea + QStringLiteral(" not in:\n") + faltan.join('\n')));
        {
            ScriptedMensaje mensajes;
            QVERIFY(!VerificaBaseDatos(s, false));
            QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Es necesario actualizar la base de datos para continuar")});
        }

        SesionDemo::instala(s);
        QCOMPARE(EstadoBaseDatos(s), EstadoEsquema::Actual);

        auto q = s.creaQuery(false);
        q->prepare(QStringLiteral("select precio, rol from zrt_ov_cotiza_det where folio = 1 and partida = 1"));
        q->execute();
        QVERIFY(q->next());
        // The data steps set PRECIO on the old line, which had 116 in precio1, to 100, and ROL to
        // "N".
        QCOMPARE(q->toMoney(0), Money::fromDouble(100)); // the data steps filled the old line
        QCOMPARE(q->string(1), QStringLiteral("N"));
        q->close();
        // A new line stores a Money parameter in PRECIO and "J" in ROL, showing the added columns
        // accept saves.
        q->exec(QStringLiteral("insert into zrt_ov_cotiza_det (folio, partida, articulo_id, cantidad, precio1, precio, rol)"
                               " values (1, 2, 1, 1, 58, :precio, :rol)"),
                {{QStringLiteral("precio"), QVariant::fromValue(Money::fromDouble(50))}, {QStringLiteral("rol"), QStringLiteral("J")}});
        QCOMPARE(q->scalar(QStringLiteral("select rol from zrt_ov_cotiza_det where folio = 1 and partida = 2")).toString(),
                 QStringLiteral("J"));
        // Quantities keep four decimals, and the old line its quantity.
        q->exec(QStringLiteral("update zrt_ov_cotiza_det set cantidad = 1.125 where folio = 1 and partida = 2"));
        // 1.125 survives because CANTIDAD now holds four decimals, and the old line keeps its
        // quantity of 2.
        QCOMPARE(q->scalar(QStringLiteral("select cantidad from zrt_ov_cotiza_det where folio = 1 and partida = 2")).toDouble(),
                 1.125);
        QCOMPARE(q->scalar(QStringLiteral("select cantidad from zrt_ov_cotiza_det where folio = 1 and partida = 1")).toDouble(),
                 2.0);

        // An access token of several hundred characters fits in the widened value.
        QString token;
        // Builds 300 characters cycling through a to z, three times the old limit of 100.
        for (int i = 0; i < 300; ++i)
            token += QLatin1Char(char('a' + i % 26));
        s.registro().escribe(QStringLiteral("Password"), token);
        QCOMPARE(s.creaQuery(true)->scalar(QStringLiteral("select valor from zrt_registro where nombre = 'Password'")).toString(),
                 token);
    }

    // Rows of an older table leave a NOT NULL column out: the update says
    // what is missing and why, and does not write the version.
    void aColumnThatCannotBeAddedLeavesTheVersionUnwritten()
    {
        // The table holds a row before ZRT_DOCTO_PV_ID is added as NOT NULL, so the server refuses
        // that column. The log keeps the skipped statement with the server's message, names the
        // missing column, and ends with textoFalla(r) instead of "* Terminado *".
        SesionDemo demo(SesionDemo::Esquema::SinInstalar);
        Sesion& s = demo.sesion();
        ejecuta(s, {QStringLiteral("create table zrt_doctos_pv_det (zrt_docto_pv_det_id integer not null primary key,"
                                   " articulo_id integer not null, cantidad numeric(18,5))")});
        ejecuta(s, {QStringLiteral("insert into zrt_doctos_pv_det values (1, 1, 2)")});

        ScriptedMensaje mensajes;
        QStringList bitacora;
        // ejecuta hands each log line to the callback and returns the result.
        const auto r = InstalacionEsquema::ejecuta(s, [&](const QString& l) { bitacora << l; });
        const QString todo = bitacora.join(QLatin1Char('\n'));
        QCOMPARE(r, InstalacionEsquema::Resultado::Incompleta);
        const QStringList omitida = bitacora.filter(QStringLiteral("Omitido: ALTER TABLE ZRT_DOCTOS_PV_DET ADD ZRT_DOCTO_PV_ID"));
        QCOMPARE(omitida.size(), 1);
        QVERIFY2(omitida.first().contains(QStringLiteral("Cannot make field ZRT_DOCTO_PV_ID of table ZRT_DOCTOS_PV_DET NOT NULL")),
                 qPrintable(omitida.first()));
        QVERIFY2(!bitacora.filter(QStringLiteral("Falta la columna ZRT_DOCTOS_PV_DET.ZRT_DOCTO_PV_ID")).isEmpty(), qPrintable(todo));
        QVERIFY2(bitacora.last().contains(InstalacionEsquema::textoFalla(r)), qPrintable(todo));
        QVERIFY(bitacora.filter(QStringLiteral("* Terminado *")).isEmpty());
        // The columns that could be added were.
        QVERIFY(ExisteCampo(s, QStringLiteral("ZRT_DOCTOS_PV_DET"), QStringLiteral("DESC_EDITADO")));
        // The columns that could be added are in place, but the version is not written, so the
        // state falls back to Anterior.
        QVERIFY(versionGuardada(s) != kVersionEsquema);
        QCOMPARE(EstadoBaseDatos(s), EstadoEsquema::Anterior);
    }

    // Each row removes one object from the shared installed copy. The state must turn Incompleto
    // with FaltantesEsquema naming that object, and instala must restore it, leaving the copy
    // whole for the next row.
    void aMissingObjectMakesTheSchemaIncomplete_data()
    {
        QTest::addColumn<QString>("ddl");
        QTest::addColumn<QString>("falta");
        QTest::newRow("right") << "revoke delete on zrt_permisos from role usuario_microsip"
                               << "Falta el permiso DELETE sobre ZRT_PERMISOS para el rol USUARIO_MICROSIP";
        QTest::newRow("trigger") << "drop trigger zrt_precio_cas_elimina_det"
                                 << "Falta el disparador ZRT_PRECIO_CAS_ELIMINA_DET";
        QTest::newRow("procedure") << "drop procedure zrt_lee_ov" << "Falta el procedimiento ZRT_LEE_OV";
        QTest::newRow("index") << "drop index zrt_ov_cotiza_idx1" << "Falta el índice ZRT_OV_COTIZA_IDX1";
        QTest::newRow("sequence") << "drop sequence gen_zrt_cotiza" << "Falta la secuencia GEN_ZRT_COTIZA";
        QTest::newRow("column") << "alter table zrt_menubotones drop sistema" << "Falta la columna ZRT_MENUBOTONES.SISTEMA";
    }
    void aMissingObjectMakesTheSchemaIncomplete()
    {
        QFETCH(QString, ddl);
        QFETCH(QString, falta);
        if (!m_reparada)
            m_reparada = std::make_unique<SesionDemo>();
        Sesion& s = m_reparada->sesion();
        ejecuta(s, {ddl});
        QCOMPARE(EstadoBaseDatos(s), EstadoEsquema::Incompleto);
        QVERIFY2(FaltantesEsquema(s).contains(falta), qPrintable(FaltantesEsquema(s).join('\n')));
        // The update puts it back.
        SesionDemo::instala(s);
        QCOMPARE(EstadoBaseDatos(s), EstadoEsquema::Actual);
    }

    // With "999999" stored, the installation is refused before logging anything. It shows the
    // incompatibility text and leaves the stored version alone.
    void installationRefusesANewerSchema()
    {
        SesionDemo demo;
        auto q = demo.sesion().creaQuery(false);
        q->exec(QStringLiteral("update zrt_registro set valor = '999999' where padre_id = 0 and nombre = 'Ordenea_Zrt_DB'"));
        ScriptedMensaje mensajes;
        QStringList bitacora;
        const auto r = InstalacionEsquema::ejecuta(demo.sesion(), [&](const QString& l) { bitacora << l; });
        QCOMPARE(r, InstalacionEsquema::Resultado::Rechazada);
        QVERIFY(bitacora.isEmpty());
        QCOMPARE(mensajes.textos(),
                 QStringList{QStringLiteral("La base de datos no es compatible, es necesario actualizar el sistema")});
        QCOMPARE(versionGuardada(demo.sesion()), QStringLiteral("999999"));
    }

    // GetNextID creates a missing generator. A step of 0 returns its value plus one without moving
    // it, which is why the peek after two steps on PRUEBA1 gives 3. A name with ";" and spaces
    // throws db::Error.
    void nextIdCreatesMissingGenerators()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        // Suma 0 peeks: the generator is made but not moved.
        QCOMPARE(s.GetNextID(QStringLiteral("PRUEBA0"), 0), 1);
        QCOMPARE(s.GetNextID(QStringLiteral("PRUEBA0"), 0), 1);
        // Suma 1 on a missing generator sets it to 1; then it counts on.
        QCOMPARE(s.GetNextID(QStringLiteral("PRUEBA1"), 1), 1);
        QCOMPARE(s.GetNextID(QStringLiteral("PRUEBA1"), 1), 2);
        QCOMPARE(s.GetNextID(QStringLiteral("PRUEBA1"), 0), 3);
        QVERIFY_THROWS_EXCEPTION(db::Error, s.GetNextID(QStringLiteral("X; drop table t"), 1));
    }
};

QTEST_GUILESS_MAIN(TestEsquema)
#include "test_esquema.moc"
