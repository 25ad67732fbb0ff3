/*
 * Unit tests for the script functions that a BibliotecaReporte registers for report designs, run
 * through its registry without any database. Each function is reached by name. resultado returns
 * the function's value, and llama returns the argument list after the call so that by-reference
 * parameters can be checked. RedondeaDecimal is called directly. Most tests are data-driven: each
 * _data slot adds rows, and the matching slot reads them with QFETCH and passes them to one
 * function. The first test also pins the registry's listing order, each entry's category and
 * declaration text, and its case-insensitive lookup.
 */
#include "biblioteca_reporte.h"
#include "printing/redondeo_decimal.h"
#include "shell/sesion.h"

#include <QtTest>

#include <cmath>

// Qt Test runs each private slot as a test, and runs a slot that has a _data partner once for each
// row that partner adds.
class TestFuncionesReporte : public QObject {
    Q_OBJECT

    Sesion m_sesion; // never connected: these functions do not read the database
    // Declared after m_sesion because members are built in declaration order and the library is
    // constructed from the session.
    BibliotecaReporte m_lib{m_sesion};

private Q_SLOTS:
    void registro_grupos_en_orden_y_declaraciones_tal_cual();
    void folioSinJustificar_data();
    void folioSinJustificar();
    void numStr_data();
    void numStr();
    void protegeNumTarjeta_data();
    void protegeNumTarjeta();
    void roundMin_data();
    void roundMin();
    void redondeaDecimal_data();
    void redondeaDecimal();
    void getCantidadStr_data();
    void getCantidadStr();
    void getCantidadStr_negativo_es_error();
    void desglTextoImpteLetra_data();
    void desglTextoImpteLetra();
    void chr_currToStr_getParam();
};

// The registry lists its functions group by group in exactly the order of esperados, so a new
// function must be added at its group's place in this list.
void TestFuncionesReporte::registro_grupos_en_orden_y_declaraciones_tal_cual()
{
    QStringList nombres;
    for (const FuncionReporte* f : m_lib.registro.funciones())
        nombres << f->nombre();
    const QStringList esperados = {
        "GetBancoDestinoSAT", "GetMetodoPagoSAT",
        "CfdLoadFromString", "CfdGetCadenaOriginal", "CfdGetCadenaOriginalTimbre", "CfdGetCfdGetVersion",
        "CfdGetFechaHora", "CfdGetFechaHoraTimbrado", "CfdGetFormaDePago", "CfdGetNumParcialidad",
        "CfdGetLugarExpedicion", "CfdGetMetodoDePago", "CfdGetMetodoDePagoFromDocto", "CfdGetNumCtaPago",
        "CfdGetSello", "CfdGetSelloSat", "CfdGetSerieCert", "CfdGetSerieCertSat", "CfdGetDomicilioFiscal",
        "CfdGetExpedidoEn", "CfdGetQRCode", "CfdGetComplementoDonat", "CfdGetDatosCobroParcialidad",
        "Chr", "CurrToStr", "GetParam",
        "SetQuery", "SetParamValue", "OpenQuery", "Next", "Eof", "First", "GetfieldAsDate", "GetfieldAsFloat",
        "GetfieldAsInteger", "GetfieldAsString", "CloseQuery",
        "DesglTextoImpteLetra", "FolioSinJustificar", "GetCantidadStr", "NumStr", "ProtegeNumTarjeta", "RoundMin",
    };
    QCOMPARE(nombres, esperados);

    // The toolbox's data as the designer knows it, odd routine names and leading blanks included.
    const struct {
        const char* nombre;
        const char* categoria;
        const char* declaracion;
    } casos[] = {
        {"GetParam", "CatalogosExtMsp",
         "procedure GetParam(Reporte: TppReport; NombreParametro: string;var Valor:Variant;var Tipo: string);"},
        {"CloseQuery", "String", " procedure ClosseQuery;"},
        {"CurrToStr", "Conversion", "function Chr(Value: Currency): String;"},
        {"GetfieldAsString", "String", " function GetFieldAsString(FieldName:String):String;"},
        {"CfdGetNumParcialidad", "String", "function CfdGetFormaDePago: string;"},
        {"CfdGetFechaHora", "Date-time", "function CfdGetFechaHora: TDateTime;"},
        {"CfdGetQRCode", "CfdMsg", "procedure CfdGetQRCode(aPicture: TPicture);"},
        {"FolioSinJustificar", "String", "function  FolioSinJustificar(const S: string): string;"},
    };
    // Each sampled entry must be found by its registry name and keep its category and declaration
    // text exactly as given, so a declaration whose routine name differs from the registry name,
    // such as CurrToStr declared as Chr, is expected as written.
    for (const auto& c : casos) {
        const FuncionReporte* f = m_lib.registro.busca(QString::fromUtf8(c.nombre));
        QVERIFY2(f, c.nombre);
        QCOMPARE(f->categoria(), QString::fromUtf8(c.categoria));
        QCOMPARE(f->declaracion(), QString::fromUtf8(c.declaracion));
    }
    QVERIFY(m_lib.registro.busca("getfieldasstring")); // scripts ignore case
}

// FolioSinJustificar drops the zeros that follow a leading run of capital letters: A00000123 gives
// A123 and 00045 gives 45. Zeros after the first other digit stay, and a folio starting with a
// lower-case letter comes back unchanged.
void TestFuncionesReporte::folioSinJustificar_data()
{
    QTest::addColumn<QString>("folio");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("serie y ceros") << "A00000123" << "A123";
    QTest::newRow("sin serie") << "00045" << "45";
    QTest::newRow("solo serie") << "ABC" << "ABC";
    QTest::newRow("serie y solo ceros") << "B0000000" << "B";
    QTest::newRow("ceros internos quedan") << "AB0001020" << "AB1020";
    QTest::newRow("minusculas no son serie") << "a00012" << "a00012";
    QTest::newRow("vacio") << "" << "";
}

void TestFuncionesReporte::folioSinJustificar()
{
    QFETCH(QString, folio);
    QFETCH(QString, esperado);
    QCOMPARE(m_lib.resultado("FolioSinJustificar", {folio}).toString(), esperado);
}

void TestFuncionesReporte::numStr_data()
{
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("pi") << 3.14159 << 8 << 2 << "    3.14";
    QTest::newRow("mitad hacia arriba") << 2.675 << 0 << 2 << "2.68";
    QTest::newRow("mitad negativa") << -2.5 << 4 << 0 << "  -3";
    QTest::newRow("campo menor que el texto") << 123456.789 << 3 << 1 << "123456.8";
    QTest::newRow("acarreo") << 9.995 << 6 << 2 << " 10.00";
}

void TestFuncionesReporte::numStr()
{
    QFETCH(double, cantidad);
    QFETCH(int, precision);
    QFETCH(int, decimales);
    QFETCH(QString, esperado);
    // DispText, DecimalesMin and Tipo are ignored.
    QCOMPARE(m_lib.resultado("NumStr", {true, cantidad, precision, decimales, 7, "X"}).toString(), esperado);
}

// Every character except the last terminacion ones is replaced by caracter, so 16 digits with 4
// give twelve asterisks and 5678. A terminacion equal to or beyond the length leaves the number as
// is, and zero or a negative value masks every character.
void TestFuncionesReporte::protegeNumTarjeta_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("caracter");
    QTest::addColumn<int>("terminacion");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("16 digitos") << "4152313412345678" << "*" << 4 << "************5678";
    QTest::newRow("terminacion igual al largo") << "1234" << "*" << 4 << "1234";
    QTest::newRow("terminacion mayor") << "1234" << "X" << 9 << "1234";
    QTest::newRow("terminacion cero") << "1234" << "#" << 0 << "####";
    QTest::newRow("terminacion negativa") << "1234" << "#" << -2 << "####";
}

void TestFuncionesReporte::protegeNumTarjeta()
{
    QFETCH(QString, numero);
    QFETCH(QString, caracter);
    QFETCH(int, terminacion);
    QFETCH(QString, esperado);
    QCOMPARE(m_lib.resultado("ProtegeNumTarjeta", {numero, caracter, terminacion}).toString(), esperado);
}

// Rows give the amount, the minimum step and the rounded value. The step sets the decimals kept,
// as the row names describe: 0.005 keeps two, 0.0005 three, and 0.05, 0.5, 5 and 1 keep none.
// 0.00005 keeps none because its text has an exponent, while 0.000015 (1.5E-5) keeps three. Exact
// halves go to the even digit: 2.5 gives 2, 3.5 gives 4, 6.5 gives 6 and 0.0625 gives 0.062.
void TestFuncionesReporte::roundMin_data()
{
    QTest::addColumn<double>("cant");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("esperado");
    QTest::newRow("0.005: dos decimales") << 12.3456 << 0.005 << 12.35;
    QTest::newRow("0.005: empate al par") << 0.1875 << 0.005 << 0.19;
    QTest::newRow("0.05: entero") << 12.6 << 0.05 << 13.0;
    QTest::newRow("0.5: empate al par") << 2.5 << 0.5 << 2.0;
    QTest::newRow("5: empate al par") << 3.5 << 5.0 << 4.0;
    QTest::newRow("0.0005: tres decimales") << 0.0625 << 0.0005 << 0.062;
    QTest::newRow("0.00005 se escribe con exponente: entero") << 2.5 << 0.00005 << 2.0;
    QTest::newRow("0.000015 es 1.5E-5: tres decimales") << 0.0625 << 0.000015 << 0.062;
    QTest::newRow("1: entero, sin dividir entre cero") << 7.5 << 1.0 << 8.0;
    QTest::newRow("1: empate al par") << 6.5 << 1.0 << 6.0;
}

// The result must be finite before it is compared, so an infinite or NaN value fails on its own
// line; the rows with a step of 1 are named after the division by zero this guards against.
void TestFuncionesReporte::roundMin()
{
    QFETCH(double, cant);
    QFETCH(double, min);
    QFETCH(double, esperado);
    const double r = m_lib.resultado("RoundMin", {cant, min}).toDouble();
    QVERIFY(std::isfinite(r));
    QCOMPARE(r, esperado);
}

// RedondeaDecimal rounds the value as written in decimal. The double nearest 0.995 is slightly
// below it, yet two decimals give 1.00, and 1.005 gives 1.01. Negatives round away from zero, a
// result of zero loses its minus sign, short results are padded with zeros, and 1e20 is written in
// full with no exponent or separators.
void TestFuncionesReporte::redondeaDecimal_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("0.995 es 0.995") << 0.995 << 2 << "1.00";
    QTest::newRow("1.005") << 1.005 << 2 << "1.01";
    QTest::newRow("negativo") << -1.005 << 2 << "-1.01";
    QTest::newRow("negativo a cero sin signo") << -0.001 << 2 << "0.00";
    QTest::newRow("sin decimales") << 0.5 << 0 << "1";
    QTest::newRow("rellena") << 7.0 << 3 << "7.000";
    QTest::newRow("grande") << 1e20 << 2 << "100000000000000000000.00";
}

void TestFuncionesReporte::redondeaDecimal()
{
    QFETCH(double, valor);
    QFETCH(int, decimales);
    QFETCH(QString, esperado);
    QCOMPARE(RedondeaDecimal(valor, decimales), esperado);
}

// GetCantidadStr rounds to cents before spelling out the whole part, so 0.995 becomes one peso
// with 00 cents and 0.004 becomes zero. The currency and closing texts are the fourth and fifth
// arguments. Cents show as two digits over 100, and 200000000000000.25 still keeps its 25 cents.
void TestFuncionesReporte::getCantidadStr_data()
{
    QTest::addColumn<double>("numero");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("0.995 redondea a un peso") << 0.995 << "Son: (un PESOS 00/100 M.N.)";
    QTest::newRow("1234.56") << 1234.56 << "Son: (mil doscientos treinta y cuatro PESOS 56/100 M.N.)";
    QTest::newRow("1.005") << 1.005 << "Son: (un PESOS 01/100 M.N.)";
    QTest::newRow("0.004 es cero") << 0.004 << "Son: (cero PESOS 00/100 M.N.)";
    QTest::newRow("mas alla de Money") << 200000000000000.25
                                       << "Son: (doscientos billones PESOS 25/100 M.N.)";
}

void TestFuncionesReporte::getCantidadStr()
{
    QFETCH(double, numero);
    QFETCH(QString, esperado);
    // Ingles and Mayusculas are ignored.
    QCOMPARE(m_lib.resultado("GetCantidadStr", {numero, true, true, "PESOS", "M.N."}).toString(), esperado);
}

// llama is used because no result is read. Each of the three values, 1e15 included, must make the
// call throw std::runtime_error.
void TestFuncionesReporte::getCantidadStr_negativo_es_error()
{
    for (const double n : {-0.001, -5.0, 1e15}) {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_lib.llama("GetCantidadStr", {n, false, false, "PESOS", "M.N."}));
    }
}

// The text is split at its first slash: the part before it goes to the second argument, and the
// rest, later slashes included, goes to the third. Without a slash, the second argument becomes
// empty and the third keeps its prior value, which is why both start as antes.
void TestFuncionesReporte::desglTextoImpteLetra_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<QString>("alFinal");
    QTest::newRow("con diagonal") << "PESOS/M.N." << "PESOS" << "M.N.";
    QTest::newRow("solo la primera diagonal") << "DOLARES/U.S.D./X" << "DOLARES" << "U.S.D./X";
    QTest::newRow("sin diagonal: el final se queda") << "PESOS" << "" << "antes";
    QTest::newRow("diagonal al final") << "PESOS/" << "PESOS" << "";
}

void TestFuncionesReporte::desglTextoImpteLetra()
{
    QFETCH(QString, texto);
    QFETCH(QString, moneda);
    QFETCH(QString, alFinal);
    // After the call, entries 1 and 2 hold the by-reference arguments; entry 3, past the three
    // arguments passed, is true in every row.
    const QVariantList p = m_lib.llama("DesglTextoImpteLetra", {texto, "antes", "antes"});
    QCOMPARE(p.value(1).toString(), moneda);
    QCOMPARE(p.value(2).toString(), alFinal);
    QCOMPARE(p.value(3), QVariant(true));
}

// Chr maps a code to its character, and 241 gives ñ beyond ASCII. CurrToStr writes the shortest
// decimal form, with no trailing zeros and no thousands separator. GetParam leaves the value
// argument as passed and sets the type argument to C; both are read back from llama's list at
// indices 2 and 3.
void TestFuncionesReporte::chr_currToStr_getParam()
{
    QCOMPARE(m_lib.resultado("Chr", {65}).toString(), QStringLiteral("A"));
    QCOMPARE(m_lib.resultado("Chr", {241}).toString(), QStringLiteral("ñ"));
    QCOMPARE(m_lib.resultado("CurrToStr", {12.5}).toString(), QStringLiteral("12.5"));
    QCOMPARE(m_lib.resultado("CurrToStr", {3.0}).toString(), QStringLiteral("3"));
    QCOMPARE(m_lib.resultado("CurrToStr", {-1234.5678}).toString(), QStringLiteral("-1234.5678"));
    QCOMPARE(m_lib.resultado("CurrToStr", {1234567.0}).toString(), QStringLiteral("1234567")); // no thousands separator

    const QVariantList p = m_lib.llama("GetParam", {QVariant(), "Nombre", 42, "X"});
    QCOMPARE(p.value(2), QVariant(42));
    QCOMPARE(p.value(3).toString(), QStringLiteral("C"));
}

// A GUI-less main is enough here because nothing is drawn.
QTEST_GUILESS_MAIN(TestFuncionesReporte)
#include "test_funciones_reporte.moc"
