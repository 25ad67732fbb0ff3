/*
 * Runs report JavaScript in a QJSEngine with registered native functions and a time limit. The
 * constructor exposes a bridge object, then installs one generated wrapper per registered
 * function; the wrapper unwraps "var" arguments, calls the bridge's llama by name and writes
 * results back. leeFirma parses each declaration when its wrapper is built and again on every
 * call. evalua arms the watcher thread before each evaluation and disarms it afterwards, turning a
 * timeout or a script error into ErrorReporte.
 */
#include "printing/script_reporte.h"

#include "money/money.h"
#include "printing/error_reporte.h"
#include "printing/funcion_reporte.h"

#include <QObject>
#include <QRegularExpression>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// What a declaration such as "procedure P(A: string; var B, C: string);"
// says about the call: how many parameters, which are "var", and whether
// a result follows them.
struct Firma {
    QString nombre;
    // Count of declared parameters, not counting a function's result.
    int parametros = 0;
    // Zero-based positions of the "var" and TPicture parameters.
    QList<int> porReferencia;
    bool esFuncion = false;
};

Firma leeFirma(const QString& declaracion)
{
    Firma f;
    const QString d = declaracion.trimmed();
    f.esFuncion = d.startsWith(QLatin1String("function"), Qt::CaseInsensitive);
    // The second word is the name: "procedure P(...)" gives "P".
    static const QRegularExpression palabras(QStringLiteral("^\\w+\\s+(\\w+)"));
    f.nombre = palabras.match(d).captured(1);
    const qsizetype abre = d.indexOf(QLatin1Char('('));
    // lastIndexOf keeps a function's result type, which follows the list, out of it: "function
    // F(X: integer): string" gives one parameter.
    const qsizetype cierra = d.lastIndexOf(QLatin1Char(')'));
    if (abre < 0 || cierra < abre)
        return f;
    // Worked: "A: string; var B, C: string" splits into the groups "A: string" and "var B, C:
    // string", giving parametros 3 and porReferencia [1, 2].
    for (QString grupo : d.mid(abre + 1, cierra - abre - 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        grupo = grupo.trimmed();
        bool porReferencia = false;
        if (grupo.startsWith(QLatin1String("var "), Qt::CaseInsensitive)) {
            porReferencia = true;
            grupo = grupo.mid(4);
        } else if (grupo.startsWith(QLatin1String("const "), Qt::CaseInsensitive)) {
            grupo = grupo.mid(6);
        }
        // A picture is an object, passed by reference: the function draws into the one it is given.
        if (grupo.section(QLatin1Char(':'), 1).trimmed().compare(QLatin1String("TPicture"), Qt::CaseInsensitive) == 0)
            porReferencia = true;
        // Each comma-separated name before the colon is one parameter.
        const int nombres = int(grupo.section(QLatin1Char(':'), 0, 0).split(QLatin1Char(','), Qt::SkipEmptyParts).size());
        for (int i = 0; i < nombres; ++i) {
            if (porReferencia)
                f.porReferencia << f.parametros;
            ++f.parametros;
        }
    }
    return f;
}

} // namespace

// Sets the engine's interrupt flag when a piece of code outlives the limit.
// One thread for the whole run, looking a few times per limit: a report
// evaluates its expressions once per row, too often to start one each time.
class Vigilante {
public:
    Vigilante(QJSEngine& motor, std::chrono::milliseconds limite)
        : m_motor(motor)
        , m_limite(limite)
        , m_hilo([this] { vigila(); })
    {
    }
    ~Vigilante()
    {
        {
            // m_fin is set under the lock so the watcher cannot miss it between its check and its
            // wait.
            const std::lock_guard<std::mutex> l(m_mutex);
            m_fin = true;
        }
        m_cambio.notify_one();
        m_hilo.join();
    }

    void arma()
    {
        const std::lock_guard<std::mutex> l(m_mutex);
        // The deadline counts from each arma(), so every evaluation gets the full limit.
        m_plazo = std::chrono::steady_clock::now() + m_limite;
        m_armado = true;
        m_vencido = false;
    }
    // Whether the limit was reached since arma().
    bool desarma()
    {
        const std::lock_guard<std::mutex> l(m_mutex);
        m_armado = false;
        return m_vencido;
    }

private:
    void vigila()
    {
        // The check interval is a twentieth of the limit, held within 1 to 50 ms: a 10 s limit
        // checks every 50 ms, and a 10 ms limit every 1 ms.
        const auto paso = std::clamp<std::chrono::milliseconds>(m_limite / 20, std::chrono::milliseconds(1),
                                                                 std::chrono::milliseconds(50));
        std::unique_lock<std::mutex> l(m_mutex);
        // wait_for with a predicate returns true only once m_fin is set; a timeout returns false
        // and runs one check.
        while (!m_cambio.wait_for(l, paso, [this] { return m_fin; })) {
            if (m_armado && !m_vencido && std::chrono::steady_clock::now() >= m_plazo) {
                m_vencido = true;
                m_motor.setInterrupted(true);
            }
        }
    }

    QJSEngine& m_motor;
    const std::chrono::milliseconds m_limite;
    std::mutex m_mutex;
    std::condition_variable m_cambio;
    std::chrono::steady_clock::time_point m_plazo;
    bool m_armado = false;
    bool m_vencido = false;
    bool m_fin = false;
    std::thread m_hilo; // last: starts once the rest is ready
};

// The object the generated global functions call.
class PuenteFunciones : public QObject {
    Q_OBJECT
public:
    PuenteFunciones(const RegistroFunciones* funciones, QJSEngine* motor) : m_funciones(funciones), m_motor(motor) {}

    // Every parameter after the call, then the result.
    Q_INVOKABLE QVariantList llama(const QString& nombre, const QVariantList& argumentos)
    {
        FuncionReporte* funcion = m_funciones->busca(nombre);
        const Firma firma = leeFirma(funcion->declaracion());
        // Extra arguments are dropped and missing ones padded with nulls, plus one slot for a
        // function's result: F(X) called with no arguments gets [null, null].
        QVariantList parametros = argumentos.mid(0, firma.parametros);
        while (parametros.size() < firma.parametros + (firma.esFuncion ? 1 : 0))
            parametros << QVariant();
        try {
            funcion->ejecuta(parametros);
        } catch (const std::exception& e) {
            // The C++ error becomes a script error thrown in the calling code, prefixed with the
            // function's name.
            m_motor->throwError(QStringLiteral("%1: %2").arg(nombre, QString::fromUtf8(e.what())));
            return {};
        }
        // Converted so that Money in a var parameter or in the result reaches the script as a
        // number.
        for (QVariant& p : parametros)
            p = ScriptReporte::paraScript(p);
        return parametros;
    }

private:
    const RegistroFunciones* m_funciones;
    QJSEngine* m_motor;
};

ScriptReporte::ScriptReporte(const RegistroFunciones* funciones, std::chrono::milliseconds limite)
    : m_puente(std::make_unique<PuenteFunciones>(funciones, &m_motor))
    , m_limite(limite)
    , m_vigilante(std::make_unique<Vigilante>(m_motor, limite))
{
    QJSValue global = m_motor.globalObject();
    // The bridge stays owned by m_puente; CppOwnership keeps the engine's garbage collector from
    // deleting it.
    global.setProperty(QStringLiteral("__funcionesReporte"), m_motor.newQObject(m_puente.get()));
    QJSEngine::setObjectOwnership(m_puente.get(), QJSEngine::CppOwnership);
    if (!funciones)
        return;
    for (const FuncionReporte* f : funciones->funciones()) {
        const Firma firma = leeFirma(f->declaracion());
        QStringList referencias;
        for (int i : firma.porReferencia)
            referencias << QString::number(i);
        // Registered names are identifiers of our own library, never user text.
        const QString codigo = QStringLiteral(
            "(function () {\n"
            "  var porReferencia = [%2];\n"
            "  var esReferencia = function (x) { return x !== null && typeof x === 'object' && 'valor' in x; };\n"
            "  return function () {\n"
            "    var a = Array.prototype.slice.call(arguments);\n"
            "    var r = __funcionesReporte.llama('%1', a.map(function (x) { return esReferencia(x) ? x.valor : x; }));\n"
            "    porReferencia.forEach(function (i) { if (esReferencia(a[i])) a[i].valor = r[i]; });\n"
            "    return %3;\n"
            "  };\n"
            "})()")
                                  .arg(f->nombre(), referencias.join(QLatin1Char(',')),
                                       firma.esFuncion ? QStringLiteral("r[%1]").arg(firma.parametros)
                                                       : QStringLiteral("undefined"));
        // For "procedure P(A: string; var B, C: string)" the wrapper has porReferencia [1,2] and
        // returns undefined; P(x, {valor: 1}, {valor: 2}) leaves r[1] and r[2] in the two objects'
        // valor, while a plain value in a var position gets nothing back.
        const QJSValue funcion = m_motor.evaluate(codigo);
        global.setProperty(f->nombre(), funcion);
        // Scripts may also spell it as its declaration does (GetFieldAsDate for GetfieldAsDate).
        if (firma.nombre != f->nombre() && firma.nombre.compare(f->nombre(), Qt::CaseInsensitive) == 0)
            global.setProperty(firma.nombre, funcion);
    }
}

ScriptReporte::~ScriptReporte() = default;

QVariant ScriptReporte::evalua(const QString& codigo)
{
    m_vigilante->arma();
    const QJSValue resultado = m_motor.evaluate(codigo);
    // desarma reports whether the watcher fired during this evaluation; the interrupt flag is
    // cleared so later evaluations can run. A 1500 ms limit reads "1.5 s".
    if (m_vigilante->desarma()) {
        m_motor.setInterrupted(false);
        throw ErrorReporte(QStringLiteral("el script no terminó en el tiempo límite (%1 s) y se detuvo")
                               .arg(QString::number(m_limite.count() / 1000.0)));
    }
    if (resultado.isError()) {
        // The script error's lineNumber property, appended only when positive.
        const int linea = resultado.property(QStringLiteral("lineNumber")).toInt();
        throw ErrorReporte(linea > 0 ? QStringLiteral("%1 (línea %2)").arg(resultado.toString()).arg(linea)
                                     : resultado.toString());
    }
    return resultado.toVariant();
}

void ScriptReporte::fijaVariable(const QString& nombre, const QVariant& valor)
{
    // The value is converted first, so Money inside a row map also arrives as a number.
    m_motor.globalObject().setProperty(nombre, m_motor.toScriptValue(paraScript(valor)));
}

QVariant ScriptReporte::paraScript(const QVariant& valor)
{
    if (valor.metaType() == QMetaType::fromType<Money>())
        return valor.value<Money>().toDouble();
    // Maps are converted value by value, recursively; any other type, lists included, passes
    // unchanged.
    if (valor.metaType() == QMetaType::fromType<QVariantMap>()) {
        QVariantMap mapa = valor.toMap();
        for (QVariant& v : mapa)
            v = paraScript(v);
        return mapa;
    }
    return valor;
}

#include "script_reporte.moc"
