// The rules of the configuration that need no database: the default caption
// of a price list and the check of the sender addresses.
#include "admin/correos_remitente.h"
#include "admin/nombre_mostrar_precio.h"

#include <QtTest>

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
        QTest::newRow("mayusculas") << "PRECIO DE LISTA" << "P.Lista";
        QTest::newRow("varias palabras") << "precio público GENERAL" << "P.Público General";
        QTest::newRow("de solo tras precio") << "Precio medio de lista" << "P.Medio De Lista";
        QTest::newRow("precio pegado") << "Preciomayoreo" << "Preciomayoreo";
        QTest::newRow("precio al final") << "Lista de precio" << "Lista de precio";
    }

    void nombreMostrar()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, esperado);
        QCOMPARE(NombreMostrarPredeterminado(nombre), esperado);
    }

    void correos_data()
    {
        QTest::addColumn<QString>("correos");
        QTest::addColumn<bool>("validos");
        QTest::addColumn<QString>("invalido");
        QTest::newRow("una") << "ventas@ferreteria.com.mx" << true << "";
        QTest::newRow("dos") << "ventas@ferreteria.mx;compras@ferre-teria.com" << true << "";
        QTest::newRow("espacios dentro") << "ven tas@ferreteria.mx ; compras@ferreteria .mx" << true << "";
        QTest::newRow("punto y guion") << "juan.perez-r@correo.mx" << true << "";
        QTest::newRow("sin dominio superior") << "ventas@ferreteria" << false << "ventas@ferreteria";
        QTest::newRow("sin arroba") << "ventas.ferreteria.mx" << false << "ventas.ferreteria.mx";
        QTest::newRow("la segunda falla") << "ventas@ferreteria.mx;compras@" << false << "compras@";
        QTest::newRow("punto y coma final") << "ventas@ferreteria.mx;" << false << "";
        QTest::newRow("caracter raro") << "ventas@ferre+teria.mx" << false << "ventas@ferre+teria.mx";
    }

    void correos()
    {
        QFETCH(QString, correos);
        QFETCH(bool, validos);
        QFETCH(QString, invalido);
        QString parte = QStringLiteral("(sin tocar)");
        QCOMPARE(CorreosValidos(correos, &parte), validos);
        if (!validos)
            QCOMPARE(parte, invalido);
    }

    void mensajeCorreo()
    {
        QCOMPARE(MensajeCorreoInvalido(QStringLiteral("compras@")),
                 QStringLiteral("El correo: \"compras@\" no tiene un formato válido, favor de verificar."));
    }
};

QTEST_GUILESS_MAIN(TestReglasConfiguracion)
#include "test_reglas_configuracion.moc"
