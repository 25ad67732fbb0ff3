// Text helpers: tax ids, blanks, words, padding, the account name.
#include "comun/texto.h"
#include "comun/usuario_windows.h"

#include <QtTest>

class TestTexto : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalizaRFC_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("12 chars, final O is a zero") << QStringLiteral("abc-010101-12o") << QStringLiteral("ABC010101120");
        QTest::newRow("13 chars left alone") << QStringLiteral("GODE 561231 GR8") << QStringLiteral("GODE561231GR8");
        QTest::newRow("13 chars ending in a letter") << QStringLiteral("gode561231gro") << QStringLiteral("GODE561231GRO");
        QTest::newRow("final B") << QStringLiteral("XAXX01010b") << QStringLiteral("XAXX010108");
        QTest::newRow("final I") << QStringLiteral("ab i") << QStringLiteral("AB1");
        QTest::newRow("final S") << QStringLiteral("s") << QStringLiteral("5");
        QTest::newRow("keeps & Ñ @") << QStringLiteral("Ñ&@a.1") << QStringLiteral("Ñ&@A1");
        // Lowercase ñ and accented letters are dropped rather than upper-cased.
        QTest::newRow("drops accents and lower ñ") << QStringLiteral("ñé1") << QStringLiteral("1");
        QTest::newRow("nothing left") << QStringLiteral(" -.") << QString();
    }

    void normalizaRFC()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(NormalizaRFC(texto), esperado);
    }

    void blancos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("sinEspacios");
        QTest::addColumn<bool>("vacio");
        QTest::addColumn<QString>("derecha");
        QTest::addColumn<QString>("izquierda");
        // QuitaEspacios removes every space, inner ones too, while the Derecha and Izquierda
        // variants trim one side only.
        QTest::newRow("around and inside") << QStringLiteral(" A B ") << QStringLiteral("AB") << false
                                           << QStringLiteral(" A B") << QStringLiteral("A B ");
        QTest::newRow("only blanks") << QStringLiteral("   ") << QString() << true << QString() << QString();
        QTest::newRow("empty") << QString() << QString() << true << QString() << QString();
        // Only the space character counts as blank: a tab survives trimming and makes EsVacio
        // false.
        QTest::newRow("tab is not a blank") << QStringLiteral("\t ") << QStringLiteral("\t") << false
                                            << QStringLiteral("\t") << QStringLiteral("\t ");
        QTest::newRow("no blanks") << QStringLiteral("ABC") << QStringLiteral("ABC") << false << QStringLiteral("ABC")
                                   << QStringLiteral("ABC");
    }

    void blancos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, sinEspacios);
        QFETCH(bool, vacio);
        QFETCH(QString, derecha);
        QFETCH(QString, izquierda);
        QCOMPARE(QuitaEspacios(texto), sinEspacios);
        QCOMPARE(EsVacio(texto), vacio);
        QCOMPARE(QuitaEspaciosDerecha(texto), derecha);
        QCOMPARE(QuitaEspaciosIzquierda(texto), izquierda);
    }

    void mayusculasAsciiDejaAcentos()
    {
        // Only a–z are upper-cased; ñ and accented vowels pass through unchanged.
        QCOMPARE(MayusculasAscii(QStringLiteral("año ácido z9")), QStringLiteral("AñO áCIDO Z9"));
    }

    void separaPalabras_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QStringList>("esperado");
        // SeparaPalabras upper-cases each word. A trailing separator adds nothing, but a doubled
        // or leading one yields an empty word, and empty text gives no words.
        QTest::newRow("two words") << QStringLiteral("juan pe") << QStringLiteral(" ")
                                   << QStringList{QStringLiteral("JUAN"), QStringLiteral("PE")};
        QTest::newRow("trailing blank adds nothing") << QStringLiteral("ana ") << QStringLiteral(" ")
                                                     << QStringList{QStringLiteral("ANA")};
        QTest::newRow("double blank gives an empty word") << QStringLiteral("a  b") << QStringLiteral(" ")
                                                          << QStringList{QStringLiteral("A"), QString(), QStringLiteral("B")};
        QTest::newRow("leading separator") << QStringLiteral("%x") << QStringLiteral("%")
                                           << QStringList{QString(), QStringLiteral("X")};
        QTest::newRow("empty") << QString() << QStringLiteral(" ") << QStringList{};
    }

    void separaPalabras()
    {
        QFETCH(QString, texto);
        QFETCH(QString, separador);
        QFETCH(QStringList, esperado);
        // Only the first character of separador is passed as the separator.
        QCOMPARE(SeparaPalabras(texto, separador.at(0)), esperado);
    }

    void digitosYRepeticiones()
    {
        // DosDigitos pads 0 to 9 with a leading zero; -3 is left as "-3".
        QCOMPARE(DosDigitos(0), QStringLiteral("00"));
        QCOMPARE(DosDigitos(7), QStringLiteral("07"));
        QCOMPARE(DosDigitos(10), QStringLiteral("10"));
        QCOMPARE(DosDigitos(-3), QStringLiteral("-3"));
        // A zero or negative count gives an empty string.
        QCOMPARE(RepiteCaracter(QLatin1Char('*'), 3), QStringLiteral("***"));
        QCOMPARE(RepiteCaracter(QLatin1Char('*'), 0), QString());
        QCOMPARE(RepiteCaracter(QLatin1Char('*'), -2), QString());
    }

    void usuarioWindowsEsElNombreDeCuenta()
    {
        const QString usuario = UsuarioWindows();
        // The account name must be non-empty and free of accented vowels, ñ and spaces.
        QVERIFY(!usuario.isEmpty());
        for (QChar c : QStringLiteral("áéíóú ñÁÉÍÓÚÑ"))
            QVERIFY2(!usuario.contains(c), qPrintable(usuario));
        const QString cuenta = qEnvironmentVariable("USER");
        // USER is compared only when it is set, round-trips through Latin-1 and has no space.
        if (!cuenta.isEmpty() && cuenta == QString::fromLatin1(cuenta.toLatin1()) && !cuenta.contains(QLatin1Char(' ')))
            QCOMPARE(usuario, cuenta);
    }

    void quitaCeros_data()
    {
        QTest::addColumn<QString>("folio");
        QTest::addColumn<QString>("mostrado");
        // QuitaCeros drops the zeros between a leading run of capital letters and the number.
        // Example: A00000123 becomes A123, and all zeros leave just the letters. Zeros inside the
        // number stay, and a lowercase first letter means nothing is removed.
        QTest::newRow("serie y número") << "A00000123" << "A123";
        QTest::newRow("sin serie") << "000045" << "45";
        QTest::newRow("solo ceros") << "B0000000" << "B";
        QTest::newRow("dos letras") << "AB0000010" << "AB10";
        QTest::newRow("cero dentro del número") << "A00100" << "A100";
        QTest::newRow("sin ceros") << "C12" << "C12";
        QTest::newRow("vacío") << "" << "";
        QTest::newRow("minúscula no es serie") << "a0012" << "a0012";
    }
    void quitaCeros()
    {
        QFETCH(QString, folio);
        QTEST(QuitaCeros(folio), "mostrado");
    }
};

QTEST_GUILESS_MAIN(TestTexto)
#include "test_texto.moc"
