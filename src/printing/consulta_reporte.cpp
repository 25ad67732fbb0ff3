/*
 * Runs a report format's SQL through the session and keeps the whole result as text, one optional
 * value per column, which the script walks with First, Next and Eof and reads by field name.
 * SetQuery must come before the other query calls. The copy and its cursor outlive CloseQuery and
 * are replaced only by the next OpenQuery that succeeds.
 */
#include "printing/consulta_reporte.h"

#include "db/query.h"
#include "shell/sesion.h"

#include <cmath>
#include <stdexcept>

namespace {

std::runtime_error error(const QString& texto)
{
    return std::runtime_error(texto.toStdString());
}

} // namespace

ConsultaReporte::ConsultaReporte(Sesion& sesion)
    : m_sesion(sesion)
{
}

ConsultaReporte::~ConsultaReporte() = default;

db::Query& ConsultaReporte::actual(const char* operacion) const
{
    if (!m_query)
        throw error(QStringLiteral("%1: no hay una consulta; llame antes a SetQuery.").arg(QLatin1String(operacion)));
    return *m_query;
}

void ConsultaReporte::SetQuery(const QString& sql)
{
    // The old query is dropped before preparing, so if prepare throws no stale statement is left
    // and later calls report that none is set.
    m_query.reset();
    auto q = m_sesion.creaQuery(true);
    q->prepare(sql);
    m_query = std::move(q);
}

void ConsultaReporte::SetParamValue(const QString& nombre, const QVariant& valor)
{
    // A variant that reports null is swapped for a default QVariant, the form that binds SQL null.
    actual("SetParamValue").setParam(nombre, valor.isNull() ? QVariant() : valor);
}

void ConsultaReporte::OpenQuery()
{
    db::Query& q = actual("OpenQuery");
    q.execute();
    // Columns and rows are built in locals and moved in only after every row is fetched, so a
    // failure in execute or next leaves the previous copy and its cursor untouched.
    std::vector<QString> columnas;
    for (int i = 0; i < q.fieldCount(); ++i)
        columnas.push_back(q.fieldName(i));
    std::vector<Fila> filas;
    while (q.next()) {
        Fila fila;
        for (int i = 0; i < q.fieldCount(); ++i)
            fila.push_back(q.isNull(i) ? std::nullopt : std::optional<QString>(q.string(i)));
        filas.push_back(std::move(fila));
    }
    m_columnas = std::move(columnas);
    m_filas = std::move(filas);
    m_abierta = true;
    // Left on its last row, as the copy was filled.
    m_fila = m_filas.empty() ? 0 : m_filas.size() - 1;
    m_eof = m_filas.empty();
}

void ConsultaReporte::CloseQuery()
{
    actual("CloseQuery");
    m_query.reset();
}

void ConsultaReporte::First()
{
    m_fila = 0;
    m_eof = m_filas.empty();
}

void ConsultaReporte::Next()
{
    // Example: with three rows, Next from row 1 moves to row 2, and Next from row 2 sets Eof and
    // keeps row 2 current.
    if (m_fila + 1 < m_filas.size())
        ++m_fila;
    else
        m_eof = true; // stays on the last row
}

bool ConsultaReporte::Eof() const
{
    return m_eof;
}

const std::optional<QString>& ConsultaReporte::valor(const QString& campo) const
{
    static const std::optional<QString> nulo;
    if (!m_abierta)
        throw error(QStringLiteral("No hay datos de la consulta; llame antes a OpenQuery."));
    // Names match without regard to case; with duplicate names the first column wins.
    for (size_t i = 0; i < m_columnas.size(); ++i) {
        if (m_columnas[i].compare(campo, Qt::CaseInsensitive) != 0)
            continue;
        // An opened result with no rows reads every known field as null instead of throwing.
        return m_filas.empty() ? nulo : m_filas[m_fila][i];
    }
    throw error(QStringLiteral("No se encontró el campo \"%1\" en la consulta.").arg(campo));
}

QString ConsultaReporte::GetFieldAsString(const QString& campo) const
{
    return valor(campo).value_or(QString());
}

double ConsultaReporte::GetFieldAsFloat(const QString& campo) const
{
    const auto& v = valor(campo);
    if (!v)
        return 0;
    bool ok = false;
    const double d = v->toDouble(&ok);
    if (!ok)
        throw error(QStringLiteral("\"%1\" del campo %2 no es un número válido.").arg(*v, campo));
    return d;
}

qint64 ConsultaReporte::GetFieldAsInteger(const QString& campo) const
{
    const auto& v = valor(campo);
    if (!v)
        return 0;
    bool ok = false;
    // Whole-number text converts directly. Otherwise, e.g. "12.5", it is read as a double and
    // rounded half away from zero to 13. The 9.2e18 bound keeps the result inside qint64, and NaN
    // fails the comparison.
    const qint64 n = v->toLongLong(&ok);
    if (ok)
        return n;
    const double d = v->toDouble(&ok);
    if (!ok || !(std::fabs(d) < 9.2e18))
        throw error(QStringLiteral("\"%1\" del campo %2 no es un entero válido.").arg(*v, campo));
    return qint64(std::llround(d));
}

QDateTime ConsultaReporte::GetFieldAsDate(const QString& campo) const
{
    const auto& v = valor(campo);
    if (!v)
        return {};
    // A full ISO date-time is tried first, then a bare ISO date, which becomes midnight of that
    // day.
    QDateTime fecha = QDateTime::fromString(*v, Qt::ISODateWithMs);
    if (!fecha.isValid())
        fecha = QDate::fromString(*v, Qt::ISODate).startOfDay();
    if (!fecha.isValid())
        throw error(QStringLiteral("\"%1\" del campo %2 no es una fecha válida.").arg(*v, campo));
    return fecha;
}
