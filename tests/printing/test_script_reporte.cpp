// The report functions as global functions of a format's script: results,
// "var" parameters written back, errors and a script that never ends.
#include "money/money.h"
#include "printing/error_reporte.h"
#include "printing/funcion_reporte.h"
#include "printing/script_reporte.h"

#include <QtTest>

#include <functional>
#include <stdexcept>

namespace {

// A FuncionReporte whose behaviour is a lambda: ejecuta hands the parameter list to the stored
// body, so each test function is only a declaration plus the code that fills its slots. The list
// holds one slot per declared parameter in declaration order, and a function's result goes in the
// slot after them.
class FuncionPrueba : public FuncionReporte {
public:
    using Cuerpo = std::function<void(QVariantList&)>;
    FuncionPrueba(QString nombre, QString declaracion, Cuerpo cuerpo)
        : m_nombre(std::move(nombre)), m_declaracion(std::move(declaracion)), m_cuerpo(std::move(cuerpo))
    {
    }
    QString nombre() const override { return m_nombre; }
    QString categoria() const override { return QStringLiteral("String"); }
    QString declaracion() const override { return m_declaracion; }
    void ejecuta(QVariantList& p) override { m_cuerpo(p); }

private:
    QString m_nombre;
    QString m_declaracion;
    Cuerpo m_cuerpo;
};

// Each call builds its own registry, and both test methods call it once per row, so no row sees
// functions or values left by another.
RegistroFunciones registroDePrueba()
{
    RegistroFunciones r;
    // Reads slots 0 and 1 and writes the sum to slot 2, the result. The declaration spells the
    // name SUMA2, and the rows expect both spellings to be callable.
    r.registra(std::make_unique<FuncionPrueba>(
        QStringLiteral("Suma2"), QStringLiteral("function SUMA2(A: Integer; B: Integer): Integer;"),
        [](QVariantList& p) { p[2] = p[0].toInt() + p[1].toInt(); }));
    // Two "var" parameters declared together, after a plain one; the result after them.
    r.registra(std::make_unique<FuncionPrueba>(
        QStringLiteral("Parte"), QStringLiteral("function Parte(const Texto: string; var Antes,Despues:string): Boolean;"),
        [](QVariantList& p) {
            // section splits at the first '|': for 'uno|dos' slot 1 gets 'uno', slot 2 gets 'dos'
            // and the result slot 3 gets true. Without a '|', slot 1 gets the whole text, slot 2
            // is empty and the result is false.
            p[1] = p[0].toString().section(QLatin1Char('|'), 0, 0);
            p[2] = p[0].toString().section(QLatin1Char('|'), 1);
            p[3] = p[0].toString().contains(QLatin1Char('|'));
        }));
    // A procedure, so there is no result slot: its one var slot arrives holding the caller's value
    // and leaves holding that value plus one.
    r.registra(std::make_unique<FuncionPrueba>(
        QStringLiteral("Cuenta"), QStringLiteral(" procedure Cuenta(var Veces: Integer);"),
        [](QVariantList& p) { p[0] = p[0].toInt() + 1; }));
    // Throws a standard exception carrying its argument; the errores rows expect it to reach the
    // caller as an ErrorReporte whose text starts with the function's name.
    r.registra(std::make_unique<FuncionPrueba>(
        QStringLiteral("Falla"), QStringLiteral(" procedure Falla(Motivo: string);"),
        [](QVariantList& p) { throw std::runtime_error(p[0].toString().toStdString()); }));
    // A declaration that names another function: only the registered name is defined.
    r.registra(std::make_unique<FuncionPrueba>(
        QStringLiteral("Mayusculas"), QStringLiteral("function Otra(S: string): string;"),
        [](QVariantList& p) { p[1] = p[0].toString().toUpper(); }));
    return r;
}

} // namespace

class TestScriptReporte : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void funciones_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("resultado tras los parámetros") << "Suma2(2, 3)" << "5";
        QTest::newRow("nombre como lo escribe la declaración") << "SUMA2(4, 3)" << "7";
        QTest::newRow("otro nombre en la declaración no se define") << "typeof Otra" << "undefined";
        // A var argument is an object with a valor property: its value goes into the slot before
        // the call, and the slot is written back to it afterwards.
        QTest::newRow("var escritos de vuelta")
            << "var a = {valor: ''}, d = {valor: ''}; var ok = Parte('uno|dos', a, d); [ok, a.valor, d.valor].join(',')"
            << "true,uno,dos";
        // 4 is read in, and the two calls make it 5 and then 6.
        QTest::newRow("var leído antes de la llamada")
            << "var n = {valor: 4}; Cuenta(n); Cuenta(n); n.valor" << "6";
        // A plain string in a var position is passed by value only, so the script's own variable
        // keeps 'x'.
        QTest::newRow("var pasado como valor simple queda igual")
            << "var a = 'x'; Parte('uno|dos', a, {valor: ''}); a" << "x";
        QTest::newRow("declaración con otro nombre") << "Mayusculas('abc')" << "ABC";
        QTest::newRow("un procedimiento no devuelve nada") << "typeof Cuenta({valor: 1})" << "undefined";
        // A function defined by the script may call a registered one: doble(21) calls Suma2(21,
        // 21), giving 42.
        QTest::newRow("funciones del script de la forma") << "function doble(x) { return Suma2(x, x); } doble(21)"
                                                          << "42";
    }
    void funciones()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, esperado);
        // The script gets the registry by pointer, so the registry is a local declared before the
        // script, which makes it outlive the script.
        const RegistroFunciones registro = registroDePrueba();
        ScriptReporte script(&registro);
        QCOMPARE(script.evalua(codigo).toString(), esperado);
    }

    void errores_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("texto");
        // Each expected text is matched as a substring, so for the engine's own errors the
        // JavaScript error name is enough.
        QTest::newRow("la función falla") << "Falla('sin existencia')" << "Falla: sin existencia";
        QTest::newRow("nombre desconocido") << "NoExiste(1)" << "ReferenceError";
        QTest::newRow("sintaxis") << "var = ;" << "SyntaxError";
        QTest::newRow("nunca termina") << "while (true) {}" << "no terminó en el tiempo límite (1 s) y se detuvo";
    }
    void errores()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, texto);
        const RegistroFunciones registro = registroDePrueba();
        // A one-second limit, so the endless-loop row ends with the limit's message after about a
        // second.
        ScriptReporte script(&registro, std::chrono::seconds(1));
        try {
            script.evalua(codigo);
            QFAIL("se esperaba un error");
        } catch (const ErrorReporte& e) {
            // On failure, QVERIFY2 prints the whole error text.
            QVERIFY2(e.texto().contains(texto), qPrintable(e.texto()));
        }
        // The engine is usable after the error: the next piece runs in full.
        QCOMPARE(script.evalua(QStringLiteral("var s = 0; for (var i = 0; i < 1000; ++i) s += i; s")).toInt(), 499500);
    }

    void valoresDeDinero()
    {
        // Built with no function registry: the script only sees the variables set on it.
        ScriptReporte script(nullptr);
        script.fijaVariable(QStringLiteral("campos"),
                            QVariantMap{{QStringLiteral("IMPORTE"), QVariant::fromValue(Money::fromRaw(12345))}});
        // The expected 2.469 means the raw 12345 reaches the script as the number 1.2345, so
        // arithmetic on money works on its decimal value.
        QCOMPARE(script.evalua(QStringLiteral("campos.IMPORTE * 2")).toDouble(), 2.469);
    }
};

// A main without widgets, since nothing here shows a window.
QTEST_GUILESS_MAIN(TestScriptReporte)
#include "test_script_reporte.moc"
