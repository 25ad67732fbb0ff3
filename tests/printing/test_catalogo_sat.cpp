// The tax authority's catalogue look-ups as a report script calls them.
#include "biblioteca_reporte.h"
#include "printing/catalogo_sat.h"
#include "shell/sesion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks the catalogue look-ups against small files written into a temporary folder, so no
// database is needed. One library, built only after both files exist, serves every look-up test.
class TestCatalogoSat : public QObject {
    Q_OBJECT

    QTemporaryDir m_carpeta;
    Sesion m_sesion; // never connected
    std::unique_ptr<BibliotecaReporte> m_lib;

    void escribe(const QString& archivo, const QByteArray& contenido)
    {
        QFile f(QDir(m_carpeta.path()).filePath(archivo));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file closes when f leaves scope, so its bytes are on disk before any look-up reads
        // them.
        f.write(contenido);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_carpeta.isValid());
        // ANSI text with CRLF, as the ERP installs it; the key 012 twice.
        escribe(kCatalogoBancosSat, "002|BANAMEX|Banco Nacional de M\xe9xico, S.A.|\r\n"
                                    "012|BBVA BANCOMER|primera\r\n"
                                    "012|OTRO|segunda\r\n"
                                    "014|SANTANDER\r\n"
                                    "sin separador\r\n"
                                    "030|BAJ\xcdO|Banco del Baj\xedo\r\n");
        // Unlike the bank file, this one is UTF-8 with LF line ends, so both readers are tried on
        // different encodings and line ends.
        escribe(kMetodosPagoSat, "01|Efectivo\n02|Cheque nominativo|con | dentro\n03|Transferencia electrónica de fondos\n");
        m_lib = std::make_unique<BibliotecaReporte>(m_sesion, m_carpeta.path());
    }

    void bancos_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("campo entre separadores") << "002" << "BANAMEX";
        // Key 012 is on two lines; the expected answer is the second field of the first of them.
        QTest::newRow("clave repetida: gana la primera") << "012" << "BBVA BANCOMER";
        QTest::newRow("sin segundo separador") << "014" << "SANTANDER";
        QTest::newRow("texto ANSI") << "030" << "BAJÍO";
        // "01" is a prefix of 012, so an empty answer shows that keys are matched whole.
        QTest::newRow("clave exacta, no prefijo") << "01" << "";
        QTest::newRow("no existe: texto vacío") << "999" << "";
    }

    void bancos()
    {
        QFETCH(QString, clave);
        QFETCH(QString, esperado);
        // resultado reads slot 1, right after the key, where the function leaves its answer.
        const QVariant r = m_lib->resultado("GetBancoDestinoSAT", {clave});
        QCOMPARE(r.toString(), esperado);
    }

    void metodos_de_pago_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("descripcion") << "01" << "Efectivo";
        QTest::newRow("todo tras el primer separador") << "02" << "Cheque nominativo|con | dentro";
        QTest::newRow("texto UTF-8") << "03" << "Transferencia electrónica de fondos";
        QTest::newRow("no existe") << "04" << "";
    }

    void metodos_de_pago()
    {
        QFETCH(QString, clave);
        QFETCH(QString, esperado);
        QCOMPARE(m_lib->resultado("GetMetodoPagoSAT", {clave}).toString(), esperado);
    }

    void sin_archivo_es_error_del_reporte()
    {
        QTemporaryDir vacia;
        BibliotecaReporte lib(m_sesion, vacia.path());
        // A folder without the catalogue files makes both look-ups throw std::runtime_error from
        // llama, where a missing key only gives empty text.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("GetBancoDestinoSAT", {"002"}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lib.llama("GetMetodoPagoSAT", {"01"}));
    }
};

QTEST_GUILESS_MAIN(TestCatalogoSat)
#include "test_catalogo_sat.moc"
