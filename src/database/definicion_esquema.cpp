/*
 * Reads the installation scripts' text with regular expressions to list what they create: tables
 * with their columns and sized types, sequences, indexes, procedures, triggers and grants.
 * deScripts splits each script into statements and tests each against the create patterns in a
 * fixed order, the first match deciding. tabla reads a CREATE TABLE by taking its outer
 * parentheses and splitting them at top-level commas. instalada applies this once to the compiled
 * scripts in their install order and keeps the result for the life of the program.
 */
#include "database/definicion_esquema.h"

#include "database/scripts_instalacion.h"
#include "db/script_runner.h"

#include <QRegularExpression>

namespace {

// Dot also matches line breaks, so a statement spread over several lines still matches whole.
QRegularExpression patron(const char* texto)
{
    return QRegularExpression(QString::fromLatin1(texto),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

// The parts of a parenthesised list separated by commas at its own level.
QStringList partesDeLista(const QString& lista)
{
    // Commas inside quotes or nested parentheses do not split: "A INTEGER, B NUMERIC(18,4), C
    // VARCHAR(5) DEFAULT 'x,y'" gives three parts, each with its blanks collapsed.
    QStringList partes;
    QString actual;
    int nivel = 0;
    bool enTexto = false;
    for (const QChar c : lista) {
        if (c == QLatin1Char('\''))
            enTexto = !enTexto;
        else if (!enTexto && c == QLatin1Char('('))
            ++nivel;
        else if (!enTexto && c == QLatin1Char(')'))
            --nivel;
        if (!enTexto && nivel == 0 && c == QLatin1Char(',')) {
            partes << actual.simplified();
            actual.clear();
        } else {
            actual += c;
        }
    }
    // A trailing blank part is dropped, so a comma before the closing parenthesis adds nothing.
    if (!actual.simplified().isEmpty())
        partes << actual.simplified();
    return partes;
}

// The text between the first "(" and the one that closes it.
QString primerParentesis(const QString& texto)
{
    // Empty when there is no "(" or it is never closed.
    const int inicio = int(texto.indexOf(QLatin1Char('(')));
    if (inicio < 0)
        return {};
    int nivel = 0;
    for (int i = inicio; i < texto.size(); ++i) {
        if (texto[i] == QLatin1Char('('))
            ++nivel;
        else if (texto[i] == QLatin1Char(')') && --nivel == 0)
            return texto.mid(inicio + 1, i - inicio - 1);
    }
    return {};
}

TablaDefinida tabla(const QString& nombre, const QString& sentencia)
{
    // Table-level constraints are not columns and are skipped.
    static const QRegularExpression restriccion = patron(R"(^(CONSTRAINT|PRIMARY|UNIQUE|FOREIGN|CHECK)\b)");
    static const QRegularExpression columna = patron(R"(^(\w+)\s+(.+)$)");
    // Group 0 is the sized type itself, "VARCHAR(1000)" out of "VARCHAR(1000) NOT NULL", and group
    // 3 its length.
    static const QRegularExpression texto = patron(R"(^(VAR)?CHAR(ACTER)?\s*\(\s*(\d+)\s*\))");
    // NUMERIC(18,4) gives 18 digits and 4 decimals; NUMERIC(9) leaves group 4 empty, which toInt
    // turns into 0 decimals.
    static const QRegularExpression numero = patron(R"(^(NUMERIC|DECIMAL)\s*\(\s*(\d+)\s*(,\s*(\d+)\s*)?\))");
    // Names are upper-cased so they compare with the unquoted names the server's system tables
    // hold.
    TablaDefinida t{nombre.toUpper(), {}};
    for (const QString& parte : partesDeLista(primerParentesis(sentencia))) {
        if (restriccion.match(parte).hasMatch())
            continue;
        const auto m = columna.match(parte);
        if (!m.hasMatch())
            continue;
        // Columns of other types keep an empty tipo and a zero size, so their size check demands
        // nothing.
        ColumnaDefinida c{m.captured(1).toUpper(), m.captured(2), {}, {}};
        if (const auto largo = texto.match(c.definicion); largo.hasMatch()) {
            c.tipo = largo.captured(0);
            c.tamano.caracteres = largo.captured(3).toInt();
        } else if (const auto cifras = numero.match(c.definicion); cifras.hasMatch()) {
            c.tipo = cifras.captured(0);
            c.tamano.digitos = cifras.captured(2).toInt();
            c.tamano.decimales = cifras.captured(4).toInt();
        }
        t.columnas << c;
    }
    return t;
}

QString letrasPrivilegios(const QString& lista)
{
    // "SELECT, INSERT" becomes "SI"; ALL stands for the five table privileges, and an unknown word
    // adds no letter.
    static const QList<QPair<QString, QString>> letras{
        {QStringLiteral("ALL"), QStringLiteral("SIUDR")}, {QStringLiteral("SELECT"), QStringLiteral("S")},
        {QStringLiteral("INSERT"), QStringLiteral("I")},  {QStringLiteral("UPDATE"), QStringLiteral("U")},
        {QStringLiteral("DELETE"), QStringLiteral("D")},  {QStringLiteral("REFERENCES"), QStringLiteral("R")},
        {QStringLiteral("EXECUTE"), QStringLiteral("X")}, {QStringLiteral("USAGE"), QStringLiteral("G")}};
    QString resultado;
    for (const QString& privilegio : lista.split(QLatin1Char(','))) {
        for (const auto& [nombre, letra] : letras) {
            if (privilegio.trimmed().compare(nombre, Qt::CaseInsensitive) == 0)
                resultado += letra;
        }
    }
    return resultado;
}

} // namespace

DefinicionEsquema DefinicionEsquema::deScripts(const QStringList& scripts)
{
    static const QRegularExpression crearTabla = patron(R"(^CREATE\s+(GLOBAL\s+TEMPORARY\s+)?TABLE\s+(\w+))");
    static const QRegularExpression crearSecuencia = patron(R"(^CREATE\s+(SEQUENCE|GENERATOR)\s+(\w+))");
    static const QRegularExpression crearIndice = patron(R"(^CREATE\s+(UNIQUE\s+)?((ASC|ASCENDING|DESC|DESCENDING)\s+)?INDEX\s+(\w+))");
    static const QRegularExpression crearProcedimiento = patron(R"(^CREATE\s+(OR\s+ALTER\s+)?PROCEDURE\s+(\w+))");
    static const QRegularExpression crearDisparador = patron(R"(^CREATE\s+(OR\s+ALTER\s+)?TRIGGER\s+(\w+))");
    // Group 1 is the privilege list, 4 the object, 5 the ROLE marker and 6 the grantee: "GRANT
    // SELECT, INSERT ON TABLE CLIENTES TO ROLE VENDEDOR" gives "SI", CLIENTES, VENDEDOR and a
    // grant to a role.
    static const QRegularExpression otorgar =
        patron(R"(^GRANT\s+(.+?)\s+ON\s+((TABLE|PROCEDURE|SEQUENCE|GENERATOR)\s+)?(\w+)\s+TO\s+(ROLE\s+)?(\w+)\s*$)");
    DefinicionEsquema d;
    for (const QString& script : scripts) {
        for (const QString& sentencia : db::ScriptRunner::split(script)) {
            // The name that a pattern captures in the statement, in upper case; empty when it does not match.
            auto nombre = [&](const QRegularExpression& re, int grupo) {
                const auto m = re.match(sentencia);
                return m.hasMatch() ? m.captured(grupo).toUpper() : QString();
            };
            // Each statement counts once, under the first pattern that matches; any other
            // statement is ignored.
            if (const QString t = nombre(crearTabla, 2); !t.isEmpty())
                d.tablas << tabla(t, sentencia);
            else if (const QString s = nombre(crearSecuencia, 2); !s.isEmpty())
                d.secuencias << s;
            else if (const QString i = nombre(crearIndice, 4); !i.isEmpty())
                d.indices << i;
            else if (const QString p = nombre(crearProcedimiento, 2); !p.isEmpty())
                d.procedimientos << p;
            else if (const QString g = nombre(crearDisparador, 2); !g.isEmpty())
                d.disparadores << g;
            else if (const auto m = otorgar.match(sentencia); m.hasMatch())
                d.permisos << PermisoDefinido{letrasPrivilegios(m.captured(1)), m.captured(4).toUpper(),
                                              m.captured(6).toUpper(), !m.captured(5).isEmpty()};
        }
    }
    return d;
}

const DefinicionEsquema& DefinicionEsquema::instalada()
{
    // A function-local static is built on the first call and reused afterwards.
    static const DefinicionEsquema definicion = [] {
        QStringList scripts;
        for (const ScriptInstalacion s : scriptsEnOrden())
            scripts << textoScript(s);
        return deScripts(scripts);
    }();
    return definicion;
}
