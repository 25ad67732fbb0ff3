/*
 * Looks up one key in a catalogue file by scanning its lines, decoded as UTF-8 or else as code
 * page 1252, and keeps the catalogue folder in Quilvas's QSettings with a default for each
 * platform.
 */
#include "printing/catalogo_sat.h"

#include "printing/ansi_windows.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <stdexcept>

std::optional<QString> BuscaEnCatalogoSat(const QString& carpeta, const QString& archivo, const QString& clave)
{
    QFile f(QDir(carpeta).filePath(archivo));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("No se pudo abrir el archivo \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(f.fileName()), f.errorString())
                                     .toStdString());
    const QStringList lineas = DecodificaTextoErp(f.readAll()).split(QLatin1Char('\n'));
    for (QString linea : lineas) {
        // Splitting on '\n' leaves the '\r' of CRLF files, which would otherwise end up in the
        // value.
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        const qsizetype separador = linea.indexOf(QLatin1Char('|'));
        // A line without '|' has an empty key.
        const QString llave = separador < 0 ? QString() : linea.left(separador);
        // Exact, case-sensitive comparison; for the line "A|B|C" and clave "A" the result is
        // "B|C".
        if (llave == clave)
            return separador < 0 ? QString() : linea.mid(separador + 1);
    }
    return std::nullopt;
}

namespace {

const QString kClaveCarpeta = QStringLiteral("erp/carpeta_instalacion");

} // namespace

QString CarpetaCatalogosSat()
{
#ifdef Q_OS_WIN
    const QString porOmision = QStringLiteral("C:/Program Files (x86)/Microsip/2015");
#else
    const QString porOmision = QStringLiteral("/opt/Microsip/2015");
#endif
    const QSettings ajustes(QStringLiteral("Quilvas"), QStringLiteral("Quilvas"));
    const QString carpeta = ajustes.value(kClaveCarpeta).toString().trimmed();
    // An empty or blank setting falls back to the platform default.
    return carpeta.isEmpty() ? porOmision : carpeta;
}

void GuardaCarpetaCatalogosSat(const QString& carpeta)
{
    QSettings(QStringLiteral("Quilvas"), QStringLiteral("Quilvas")).setValue(kClaveCarpeta, carpeta);
}
