// Local ini files read and written as the ERP's Windows programs do: names
// without regard to case, a value is one text, other lines kept as they were.
#include "comun/archivo_ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestArchivoIni : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString archivo(const QByteArray& contenido)
    {
        const QString ruta = m_dir.filePath(QStringLiteral("Ordenes.ini"));
        // The file is deleted first, so every case starts from its own content and nothing is left
        // over from the previous case, since all of them use the same path.
        QFile::remove(ruta);
        // A null QByteArray means that no file exists; an empty but non-null one would write a
        // file with no content.
        if (!contenido.isNull()) {
            QFile f(ruta);
            // A short or failed write aborts the whole run through qFatal instead of failing a
            // single case.
            if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size())
                qFatal("cannot write the test file");
        }
        return ruta;
    }

private Q_SLOTS:
    void lee_data()
    {
        QTest::addColumn<QByteArray>("contenido"); // null: no file
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("esperado"); // "<none>" when absent
        QTest::newRow("exact") << QByteArray("[OrdenVta]\ncaja=5\n") << "OrdenVta" << "caja" << "5";
        QTest::newRow("section and key in other case")
            << QByteArray("[ORDENVTA]\nCaja=5\n") << "OrdenVta" << "caja" << "5";
        // A comma does not split the value into a list; "1,2" comes back as a single text.
        QTest::newRow("comma is one text") << QByteArray("[OrdenVta]\ncaja=1,2\n") << "OrdenVta" << "caja" << "1,2";
        QTest::newRow("blanks around name and value")
            << QByteArray("[ OrdenVta ]\n  caja =  7  \n") << "OrdenVta" << "caja" << "7";
        QTest::newRow("quotes around the value") << QByteArray("[OrdenVta]\nnombre=\" a, b \"\n") << "OrdenVta"
                                                 << "nombre" << " a, b ";
        QTest::newRow("equals sign inside the value")
            << QByteArray("[OrdenVta]\nx=a=b\n") << "OrdenVta" << "x" << "a=b";
        QTest::newRow("empty value") << QByteArray("[OrdenVta]\ncaja=\n") << "OrdenVta" << "caja" << "";
        QTest::newRow("key of another section")
            << QByteArray("[Otra]\ncaja=1\n[OrdenVta]\ncajero=2\n") << "OrdenVta" << "caja" << "<none>";
        // When a key is repeated under another case, the first occurrence wins.
        QTest::newRow("first of a repeated key")
            << QByteArray("[OrdenVta]\ncaja=1\nCAJA=2\n") << "OrdenVta" << "caja" << "1";
        QTest::newRow("comment") << QByteArray("[OrdenVta]\n;caja=1\n") << "OrdenVta" << "caja" << "<none>";
        QTest::newRow("before any section") << QByteArray("caja=1\n[OrdenVta]\n") << "OrdenVta" << "caja"
                                            << "<none>";
        QTest::newRow("Windows line ends") << QByteArray("[OrdenVta]\r\ncaja=5\r\n") << "OrdenVta" << "caja" << "5";
        // A file without a byte-order mark is read as Latin-1, and one with the UTF-8 mark as
        // UTF-8; both cases give the same text.
        QTest::newRow("Latin-1 file") << QByteArray("[colores]\nfuente=Compa\xf1\xed" "a\n") << "colores" << "fuente"
                                      << "Compañía";
        QTest::newRow("UTF-8 file with mark") << QByteArray("\xef\xbb\xbf[colores]\nfuente=Compa\xc3\xb1\xc3\xad" "a\n")
                                              << "colores" << "fuente" << "Compañía";
        QTest::newRow("no file") << QByteArray() << "OrdenVta" << "caja" << "<none>";
    }

    void lee()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, seccion);
        QFETCH(QString, clave);
        const ArchivoIni ini(archivo(contenido));
        // QTEST compares against the "esperado" column of the current data row.
        QTEST(ini.valor(seccion, clave, QStringLiteral("<none>")), "esperado");
    }

    void escribe_data()
    {
        QTest::addColumn<QByteArray>("contenido"); // null: no file
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QByteArray>("esperado");
        // The expected bytes check the whole file. Comment lines and the other keys stay as they
        // were, the key keeps its spelling "CAJA", and the blanks around "=" are dropped when the
        // value is replaced.
        QTest::newRow("in place, key spelling and other lines kept")
            << QByteArray("; caja de la estacion\n[ordenvta]\nCAJA = 1\ncajero=2\n") << "caja" << "9"
            << QByteArray("; caja de la estacion\n[ordenvta]\nCAJA=9\ncajero=2\n");
        // A new key goes straight after the last key of its section, before the blank line that
        // separates it from the next section.
        QTest::newRow("new key at the end of its section")
            << QByteArray("[OrdenVta]\ncaja=1\n\n[Otra]\nx=1\n") << "Almacen" << "4"
            << QByteArray("[OrdenVta]\ncaja=1\nAlmacen=4\n\n[Otra]\nx=1\n");
        // A section that is missing is added at the end, after a blank line.
        QTest::newRow("new section at the end") << QByteArray("[Otra]\nx=1\n") << "caja" << "3"
                                                << QByteArray("[Otra]\nx=1\n\n[OrdenVta]\ncaja=3\n");
        QTest::newRow("new file") << QByteArray() << "caja" << "3" << QByteArray("[OrdenVta]\ncaja=3\n");
        QTest::newRow("Windows line ends and Latin-1 kept")
            << QByteArray("[OrdenVta]\r\nnombre=Compa\xf1\xed" "a\r\n") << "caja" << "1"
            << QByteArray("[OrdenVta]\r\nnombre=Compa\xf1\xed" "a\r\ncaja=1\r\n");
        // When the value cannot be written in Latin-1, the whole file is written as UTF-8,
        // including the earlier Latin-1 text, and no byte-order mark is added.
        QTest::newRow("a value Latin-1 cannot hold turns the file to UTF-8")
            << QByteArray("[OrdenVta]\nnombre=Compa\xf1\xed" "a\n") << "marca" << "日本"
            << QByteArray("[OrdenVta]\nnombre=Compa\xc3\xb1\xc3\xad" "a\nmarca=\xe6\x97\xa5\xe6\x9c\xac\n");
    }

    void escribe()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, clave);
        QFETCH(QString, valor);
        const QString ruta = archivo(contenido);
        ArchivoIni ini(ruta);
        // The section is always OrdenVta here, spelled differently from "ordenvta" in some of the
        // files.
        ini.asigna(QStringLiteral("OrdenVta"), clave, valor);
        ini.guarda();
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTEST(f.readAll(), "esperado");
        // Reading back with the section in lower case checks that the written value is found again
        // regardless of case.
        QCOMPARE(ArchivoIni(ruta).valor(QStringLiteral("ordenvta"), clave), valor);
    }

    void guardarEnUnaCarpetaQueNoExisteEsUnError()
    {
        ArchivoIni ini(m_dir.filePath(QStringLiteral("no/existe/Ordenes.ini")));
        ini.asigna(QStringLiteral("OrdenVta"), QStringLiteral("caja"), QStringLiteral("1"));
        // guarda does not create missing folders; it throws std::runtime_error instead.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ini.guarda());
    }
};

QTEST_GUILESS_MAIN(TestArchivoIni)
#include "test_archivo_ini.moc"
