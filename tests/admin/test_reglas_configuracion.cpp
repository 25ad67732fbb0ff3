// The rules of the configuration that need no database: the default caption
// of a price list (the sender addresses are checked by ValidaCorreos).
#include "admin/nombre_mostrar_precio.h"

#include <QtTest>

// Checks the default caption NombreMostrarPredeterminado gives a price-list name, one data row per
// case. nombreMostrar fetches each row's name and expected caption and compares them, so a new
// case only needs another row here.
class TestReglasConfiguracion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nombreMostrar_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("precio de lista") << "Precio de lista" << "P.Lista";
        QTest::newRow("precio mayoreo") << "Precio mayoreo" << "P.Mayoreo";
        QTest::newRow("sin prefijo") << "Especial" << "Especial";
        // The leading word is matched in any case, and the rest is recased word by word, so LISTA
        // comes back as Lista.
        QTest::newRow("mayusculas") << "PRECIO DE LISTA" << "P.Lista";
        QTest::newRow("varias palabras") << "precio público GENERAL" << "P.Público General";
        // Only a "de" right after the leading word is dropped; a later "de" stays, capitalised as
        // De.
        QTest::newRow("de solo tras precio") << "Precio medio de lista" << "P.Medio De Lista";
        // The leading word must stand alone: glued to the next word, the name comes back
        // unchanged.
        QTest::newRow("precio pegado") << "Preciomayoreo" << "Preciomayoreo";
        QTest::newRow("precio al final") << "Lista de precio" << "Lista de precio";
    }

    void nombreMostrar()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, esperado);
        QCOMPARE(NombreMostrarPredeterminado(nombre), esperado);
    }
};

QTEST_GUILESS_MAIN(TestReglasConfiguracion)
#include "test_reglas_configuracion.moc"
