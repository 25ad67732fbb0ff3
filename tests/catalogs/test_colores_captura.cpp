// The capture colours in the local ini file: defaults, the clamped font
// size, the stored colour codes, and a save read back.
#include "catalogs/colores_captura.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each case works on quilvas.ini inside a temporary directory that lives as long as the test
// object. init deletes the file, so every case starts without one.
class TestColoresCaptura : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set in initTestCase with distinct Text and Base colours, so defaults taken from the palette
    // are easy to recognise.
    QPalette m_paleta;

    QString ruta() const { return m_dir.filePath(QStringLiteral("quilvas.ini")); }

    // Replaces the whole ini file. A failed QVERIFY here only returns from this helper, so the
    // calling test goes on.
    void escribe(const QByteArray& texto)
    {
        QFile f(ruta());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_paleta.setColor(QPalette::Text, QColor(10, 20, 30));
        m_paleta.setColor(QPalette::Base, QColor(250, 240, 230));
    }

    // Removes the file a previous case may have written.
    void init() { QFile::remove(ruta()); }

    // With no file: size 10, Tahoma, every text colour from the palette's Text and every
    // background from its Base. Reading must not create the file.
    void sinArchivoPredeterminados()
    {
        const ColoresCaptura c = LeeColoresCaptura(ruta(), m_paleta);
        QCOMPARE(c.fuente_tam, 10);
        QCOMPARE(c.fuente, QStringLiteral("Tahoma"));
        for (const QColor& texto : {c.fuente_color, c.contado_fuente_color, c.credito_fuente_color})
            QCOMPARE(texto, QColor(10, 20, 30));
        for (const QColor& fondo : {c.fondo_color, c.contado_color, c.credito_color})
            QCOMPARE(fondo, QColor(250, 240, 230));
        QVERIFY(!QFile::exists(ruta()));
    }

    void tamano_data()
    {
        QTest::addColumn<QByteArray>("guardado");
        QTest::addColumn<int>("leido");
        // Stored sizes are clamped to 8..12 (20 → 12, 6 → 8). A value that is not a number gives
        // the default 10.
        QTest::newRow("too big") << QByteArray("20") << 12;
        QTest::newRow("too small") << QByteArray("6") << 8;
        QTest::newRow("in range") << QByteArray("9") << 9;
        QTest::newRow("not a number") << QByteArray("grande") << 10;
    }

    void tamano()
    {
        QFETCH(QByteArray, guardado);
        // The ini is written with CRLF line ends and a [colores] section.
        escribe("[colores]\r\nfuente_tam=" + guardado + "\r\n");
        QTEST(LeeColoresCaptura(ruta(), m_paleta).fuente_tam, "leido");
    }

    void codigos_data()
    {
        QTest::addColumn<QByteArray>("codigo");
        QTest::addColumn<QColor>("color");
        // The colour code keeps red in the low byte: 255 is pure red, and 16711680 (0xFF0000) is
        // pure blue.
        QTest::newRow("red is the low byte") << QByteArray("255") << QColor(255, 0, 0);
        QTest::newRow("blue is the third byte") << QByteArray("16711680") << QColor(0, 0, 255);
        // The row names and expected values show these codes map to the palette's Base and Text
        // colours, one written signed and one unsigned.
        QTest::newRow("window colour, signed") << QByteArray("-16777211") << QColor(250, 240, 230);
        QTest::newRow("window text colour, unsigned") << QByteArray("4278190088") << QColor(10, 20, 30);
        // A code that does not parse falls back to the default, the palette's Text colour.
        QTest::newRow("garbage gives the default") << QByteArray("rojo") << QColor(10, 20, 30);
    }

    void codigos()
    {
        QFETCH(QByteArray, codigo);
        escribe("[colores]\r\ncontado_fuente_color=" + codigo + "\r\n");
        QTEST(LeeColoresCaptura(ruta(), m_paleta).contado_fuente_color, "color");
    }

    void guardarCreaElArchivo()
    {
        // Starts from the defaults and changes every field, so the read-back proves each one is
        // stored.
        ColoresCaptura c = ColoresCaptura::predeterminados(m_paleta);
        c.fuente_tam = 11;
        c.fuente = QStringLiteral("DejaVu Sans");
        c.fuente_color = QColor(1, 2, 3);
        c.fondo_color = QColor(4, 5, 6);
        c.contado_fuente_color = QColor(7, 8, 9);
        c.contado_color = QColor(10, 11, 12);
        c.credito_fuente_color = QColor(13, 14, 15);
        c.credito_color = QColor(16, 17, 18);
        GuardaColoresCaptura(ruta(), c);
        QVERIFY(QFile::exists(ruta()));
        // Read with an empty palette, so no value can come from the test palette's defaults.
        const ColoresCaptura leido = LeeColoresCaptura(ruta(), QPalette());
        QCOMPARE(leido.fuente_tam, 11);
        QCOMPARE(leido.fuente, QStringLiteral("DejaVu Sans"));
        QCOMPARE(leido.fuente_color, QColor(1, 2, 3));
        QCOMPARE(leido.fondo_color, QColor(4, 5, 6));
        QCOMPARE(leido.contado_fuente_color, QColor(7, 8, 9));
        QCOMPARE(leido.contado_color, QColor(10, 11, 12));
        QCOMPARE(leido.credito_fuente_color, QColor(13, 14, 15));
        QCOMPARE(leido.credito_color, QColor(16, 17, 18));
    }
};

QTEST_GUILESS_MAIN(TestColoresCaptura)
#include "test_colores_captura.moc"
