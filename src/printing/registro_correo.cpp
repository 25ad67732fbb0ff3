#include "printing/registro_correo.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>

QString CarpetaRegistroCorreo()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
}

void RegistraCorreo(const QString& texto, const QDateTime& momento)
{
    const QString carpeta = CarpetaRegistroCorreo();
    QDir().mkpath(carpeta);
    // The short date of the counter's locale with its '/' turned into '-'.
    const QString dia = momento.date().toString(QStringLiteral("dd/MM/yyyy")).replace(QLatin1Char('/'), QLatin1Char('-'));
    QFile archivo(carpeta + QStringLiteral("/EmailLog_") + dia + QStringLiteral(".txt"));
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // A typed address list must not forge a line of its own.
    QString linea = texto;
    linea.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString hora = QLocale::c().toString(momento, QStringLiteral("dd/MM/yyyy hh:mm AP"));
    archivo.write((hora + QStringLiteral("  ") + linea + QLatin1Char('\n')).toUtf8());
}
