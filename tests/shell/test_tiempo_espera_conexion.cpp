// The connect timeout setting of the workstation.
#include "shell/tiempo_espera_conexion.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Each row stores a value under conexion/tiempo_espera and checks the number of seconds that
// TiempoEsperaConexion returns.
class TestTiempoEsperaConexion : public QObject {
    Q_OBJECT

    QTemporaryDir m_configuracion;

private Q_SLOTS:
    void initTestCase()
    {
        // The settings of whoever runs the tests stay out of it.
        QVERIFY(m_configuracion.isValid());
        // On Unix, QSettings keeps user settings under XDG_CONFIG_HOME, so the tests read and
        // write only inside the temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configuracion.path()));
    }

    // An absent key and every unusable text (zero, negative, not a number, a fraction) give 10;
    // blanks around a whole number are accepted.
    void tiempoEspera_data()
    {
        QTest::addColumn<QVariant>("valor"); // null: the key is absent
        QTest::addColumn<int>("segundos");
        QTest::newRow("absent") << QVariant() << 10;
        QTest::newRow("set") << QVariant(QStringLiteral("25")) << 25;
        QTest::newRow("blanks around") << QVariant(QStringLiteral(" 3 ")) << 3;
        QTest::newRow("zero would wait forever") << QVariant(QStringLiteral("0")) << 10;
        QTest::newRow("negative") << QVariant(QStringLiteral("-5")) << 10;
        QTest::newRow("not a number") << QVariant(QStringLiteral("diez")) << 10;
        QTest::newRow("fraction") << QVariant(QStringLiteral("2.5")) << 10;
    }
    void tiempoEspera()
    {
        QFETCH(QVariant, valor);
        {
            // Scoped, so the settings object is destroyed and the value written out before the
            // function reads it.
            QSettings ajustes(QStringLiteral("Quilvas"), QStringLiteral("Quilvas"));
            if (valor.isNull())
                ajustes.remove(QStringLiteral("conexion/tiempo_espera"));
            else
                ajustes.setValue(QStringLiteral("conexion/tiempo_espera"), valor);
        }
        // Compares the result with the row's segundos column.
        QTEST(TiempoEsperaConexion(), "segundos");
    }
};

QTEST_GUILESS_MAIN(TestTiempoEsperaConexion)
#include "test_tiempo_espera_conexion.moc"
