// The one check of address lists: the sender addresses of the configuration
// and the recipients typed for a document.
#include "comun/correos.h"
#include "support/scripted_mensaje.h"

#include <QtTest>

class TestCorreos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valida_data()
    {
        QTest::addColumn<QString>("correos");
        QTest::addColumn<bool>("validos");
        // Empty for valid lists. In "punto y coma final" it is also empty, because the entry after
        // the trailing semicolon is itself empty.
        QTest::addColumn<QString>("invalido"); // the entry named in the message
        QTest::newRow("una") << "ventas@ferreteria.com.mx" << true << "";
        QTest::newRow("dos con punto y coma") << "ventas@ferreteria.mx;compras@ferre-teria.com" << true << "";
        // Blanks inside an address and around the semicolon are accepted here.
        QTest::newRow("espacios dentro") << "ven tas@ferreteria.mx ; compras@ferreteria .mx" << true << "";
        QTest::newRow("punto y guion") << "juan.perez-r@correo.mx" << true << "";
        QTest::newRow("sin dominio superior") << "ventas@ferreteria" << false << "ventas@ferreteria";
        QTest::newRow("sin arroba") << "ventas.ferreteria.mx" << false << "ventas.ferreteria.mx";
        // Only the first failing entry is named. The valid first address is not.
        QTest::newRow("la segunda falla") << "ventas@ferreteria.mx;compras@" << false << "compras@";
        QTest::newRow("punto y coma final") << "ventas@ferreteria.mx;" << false << "";
        // The named entry keeps its leading blank. The message quotes the piece as it was split at
        // the semicolon, not trimmed.
        QTest::newRow("una letra tras punto y coma") << "ventas@ferreteria.mx; x" << false << " x";
        QTest::newRow("caracter raro") << "ventas@ferre+teria.mx" << false << "ventas@ferre+teria.mx";
        QTest::newRow("vacio") << "" << false << "";
        // A line break does not split the list, and neither does the comma in the last row. The
        // whole text is one entry, and it fails.
        QTest::newRow("salto de linea y cabecera") << "a@b.example\r\nBcc: x@y.example" << false << "a@b.example\r\nBcc: x@y.example";
        QTest::newRow("nombre con angulos") << "Juan <juan@b.example>" << false << "Juan <juan@b.example>";
        QTest::newRow("coma entre dos") << "a@b.example,x@y.example" << false << "a@b.example,x@y.example";
    }

    void valida()
    {
        QFETCH(QString, correos);
        QFETCH(bool, validos);
        QFETCH(QString, invalido);
        // Collects the messages shown during the call in mostrados, which the checks below read.
        // It is created before ValidaCorreos so that call's message is captured.
        ScriptedMensaje mensajes;
        QCOMPARE(ValidaCorreos(correos), validos);
        if (validos) {
            QVERIFY(mensajes.mostrados.isEmpty());
            return;
        }
        // An invalid list produces exactly one message, not one per bad entry.
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados[0].titulo, kAvisoSistema);
        QCOMPARE(mensajes.mostrados[0].texto, QStringLiteral("El correo: \"") + invalido +
                                                  QStringLiteral("\" no tiene un formato válido, favor de verificar."));
        // The warning must carry the information icon, not an error or question icon.
        QCOMPARE(mb::icono(mensajes.mostrados[0].opciones), unsigned(mb::IconInformation));
    }
};

QTEST_GUILESS_MAIN(TestCorreos)
#include "test_correos.moc"
