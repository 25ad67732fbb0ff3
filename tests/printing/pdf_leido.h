#pragma once

// A PDF read back with poppler's tools: what a user would find on the
// printed pages.
#include "money/money.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

struct Pdf {
    QStringList paginas; // text of each page
    QString tamano;      // pdfinfo's "Page size"
};

inline QString corre(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("%s falló: %s", qPrintable(programa), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline Pdf leePdf(const QString& archivo)
{
    Pdf pdf;
    const QString info = corre(QStringLiteral("pdfinfo"), {archivo});
    const int paginas = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    pdf.tamano = QRegularExpression(QStringLiteral("Page size:\\s+(.*)")).match(info).captured(1).trimmed();
    // pdftotext ends every page with a form feed.
    pdf.paginas = corre(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")})
                              .split(QLatin1Char('\f'));
    pdf.paginas.removeLast();
    if (pdf.paginas.size() != paginas)
        qFatal("pdftotext leyó %lld páginas y pdfinfo dice %d", qlonglong(pdf.paginas.size()), paginas);
    return pdf;
}

// The amount printed after a caption ("Subtotal", "IVA", "Total") as
// "$1,234.56"; nothing when the caption is not followed by one.
inline std::optional<Money> importeImpreso(const QString& texto, const QString& rotulo)
{
    const QRegularExpression patron(QStringLiteral("(?<![A-Za-z])%1\\s+\\$([\\d,]+\\.\\d\\d)").arg(rotulo));
    const QRegularExpressionMatch m = patron.match(texto);
    Money importe;
    if (!m.hasMatch() || !Money::parse(m.captured(1).remove(QLatin1Char(',')), &importe))
        return std::nullopt;
    return importe;
}
