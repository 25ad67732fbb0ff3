#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class Sesion;
namespace db {
class Query;
}

// The ad-hoc query of a report format on the company database: the format's
// own SQL (written by its designer, run on the read transaction with its
// parameters bound by name), opened into a copy that the script walks and
// reads by field name. The copy holds each value in its text form, so
// numbers and dates read back through the process number format, and stays
// readable after the query is closed, until the next open.
//
// Every call out of order (no query set, reading before an open) throws
// std::runtime_error for the report run, as do SQL errors (db::Error) and
// unknown fields or values that do not convert.
class ConsultaReporte {
public:
    explicit ConsultaReporte(Sesion& sesion);
    ~ConsultaReporte();

    void SetQuery(const QString& sql);
    // A null variant binds SQL null.
    void SetParamValue(const QString& nombre, const QVariant& valor);
    void OpenQuery();
    void CloseQuery();

    void First();
    void Next();
    bool Eof() const;

    // A null value gives an empty text, 0, or a null date-time.
    QDateTime GetFieldAsDate(const QString& campo) const;
    double GetFieldAsFloat(const QString& campo) const;
    qint64 GetFieldAsInteger(const QString& campo) const;
    QString GetFieldAsString(const QString& campo) const;

private:
    using Fila = std::vector<std::optional<QString>>;

    db::Query& actual(const char* operacion) const;
    const std::optional<QString>& valor(const QString& campo) const;

    Sesion& m_sesion;
    std::unique_ptr<db::Query> m_query;
    bool m_abierta = false; // a copy exists
    std::vector<QString> m_columnas; // names, in order
    std::vector<Fila> m_filas;
    size_t m_fila = 0;
    bool m_eof = true;
};
