/*
 * Converts the capture window's fonts and colours to and from the ini file's integer codes.
 * Reading starts from defaults taken from the palette and falls back to them key by key when a
 * value does not parse. Writing sets all eight keys and then saves the file. A colour code is
 * either 0x00BBGGRR or a system code with the high byte set, mapped through a few palette roles.
 */
#include "catalogs/colores_captura.h"

#include "comun/archivo_ini.h"

#include <QDir>

namespace {

const QString kSeccion = QStringLiteral("colores");

// System-colour codes: 0xFF000000 plus the index of the system colour.
constexpr qint64 kSistema = 0xFF000000LL;

// Only six system indexes are recognised; any other gives NoRole, which ColorDeCodigo turns into
// the caller's default.
QPalette::ColorRole rolDeSistema(int indice)
{
    switch (indice) {
    case 5: // window
        return QPalette::Base;
    case 8: // window text
        return QPalette::Text;
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button;
    case 18:
        return QPalette::ButtonText;
    default:
        return QPalette::NoRole;
    }
}

QColor colorLeido(const ArchivoIni& ini, const QString& clave, const QPalette& paleta, const QColor& porOmision)
{
    bool esNumero = false;
    // A value that does not parse as an integer leaves esNumero false, and the default is kept.
    const qint64 codigo = ini.valor(kSeccion, clave).toLongLong(&esNumero);
    return esNumero ? ColorDeCodigo(codigo, paleta, porOmision) : porOmision;
}

} // namespace

ColoresCaptura ColoresCaptura::predeterminados(const QPalette& paleta)
{
    ColoresCaptura c;
    const QColor texto = paleta.color(QPalette::Text);
    const QColor fondo = paleta.color(QPalette::Base);
    c.fuente_color = c.contado_fuente_color = c.credito_fuente_color = texto;
    c.fondo_color = c.contado_color = c.credito_color = fondo;
    return c;
}

QString ArchivoColores()
{
    return QDir::current().absoluteFilePath(QStringLiteral("quilvas.ini"));
}

int CodigoColor(const QColor& color)
{
    // Example: pure red (255,0,0) gives 255, and pure blue gives 0xFF0000, which is 16711680.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QColor ColorDeCodigo(qint64 codigo, const QPalette& paleta, const QColor& porOmision)
{
    // Stored as signed 32-bit numbers too: -16777211 is 0xFF000005.
    const qint64 valor = codigo & 0xFFFFFFFFLL;
    // Example: 0xFF000008 has the high byte set and index 8, which gives the palette's Text
    // colour.
    if ((valor & kSistema) == kSistema) {
        const QPalette::ColorRole rol = rolDeSistema(int(valor & 0xFF));
        return rol == QPalette::NoRole ? porOmision : paleta.color(rol);
    }
    // A value above 0xFFFFFF whose high byte is not 0xFF fits neither form, so the default is
    // used.
    if (valor > 0xFFFFFF)
        return porOmision;
    // Red sits in the low byte and blue in the high one, the reverse of the usual RGB order.
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

ColoresCaptura LeeColoresCaptura(const QString& ruta, const QPalette& paleta)
{
    const ColoresCaptura d = ColoresCaptura::predeterminados(paleta);
    const ArchivoIni ini(ruta);
    ColoresCaptura c;
    bool esNumero = false;
    const int tam = ini.valor(kSeccion, QStringLiteral("fuente_tam")).toInt(&esNumero);
    // Example: a stored 14 becomes 12 and a stored 6 becomes 8.
    c.fuente_tam = esNumero ? qBound(ColoresCaptura::kTamMinimo, tam, ColoresCaptura::kTamMaximo) : d.fuente_tam;
    c.fuente = ini.valor(kSeccion, QStringLiteral("fuente"), d.fuente);
    // A key that is present but blank also falls back to the default font.
    if (c.fuente.isEmpty())
        c.fuente = d.fuente;
    c.fuente_color = colorLeido(ini, QStringLiteral("fuente_color"), paleta, d.fuente_color);
    c.fondo_color = colorLeido(ini, QStringLiteral("fondo_color"), paleta, d.fondo_color);
    c.contado_fuente_color = colorLeido(ini, QStringLiteral("contado_fuente_color"), paleta, d.contado_fuente_color);
    c.contado_color = colorLeido(ini, QStringLiteral("contado_color"), paleta, d.contado_color);
    c.credito_fuente_color = colorLeido(ini, QStringLiteral("credito_fuente_color"), paleta, d.credito_fuente_color);
    c.credito_color = colorLeido(ini, QStringLiteral("credito_color"), paleta, d.credito_color);
    return c;
}

void GuardaColoresCaptura(const QString& ruta, const ColoresCaptura& c)
{
    ArchivoIni ini(ruta);
    const auto color = [&ini](const char* clave, const QColor& valor) {
        // A colour first read from a system code is written back as its resolved RGB value, not as
        // the system code.
        ini.asigna(kSeccion, QString::fromLatin1(clave), QString::number(CodigoColor(valor)));
    };
    ini.asigna(kSeccion, QStringLiteral("fuente_tam"), QString::number(c.fuente_tam));
    ini.asigna(kSeccion, QStringLiteral("fuente"), c.fuente);
    color("fuente_color", c.fuente_color);
    color("fondo_color", c.fondo_color);
    color("contado_fuente_color", c.contado_fuente_color);
    color("contado_color", c.contado_color);
    color("credito_fuente_color", c.credito_fuente_color);
    color("credito_color", c.credito_color);
    ini.guarda();
}
