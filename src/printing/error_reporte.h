#pragma once

#include <QString>

#include <stdexcept>

// A report that cannot be produced. The text names the format and, where
// there is one, the element or data view at fault, so the user knows which
// format to fix; nothing is printed after one.
class ErrorReporte : public std::runtime_error {
public:
    explicit ErrorReporte(const QString& texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};

// The user stopped the generation before it ended.
class ReporteCancelado : public ErrorReporte {
public:
    ReporteCancelado() : ErrorReporte(QStringLiteral("Generación cancelada")) {}
};
