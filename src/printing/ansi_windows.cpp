/*
 * Converts between Windows code page 1252 bytes and text: bytes 0x80 to 0x9F go through kAltos,
 * whose index i is byte 0x80+i, and every other byte is the character of the same number. The
 * repair re-encodes text to those bytes and keeps the result only if they are valid UTF-8.
 */
#include "printing/ansi_windows.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// 0x80-0x9F of code page 1252; the five unassigned bytes map to themselves.
constexpr char16_t kAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool codifica(const QString& texto, QByteArray* bytes)
{
    bytes->reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Any other character not found in kAltos fails the whole text, and the caller discards
        // the partial bytes.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes->append(char(u));
            continue;
        }
        const char16_t* const fin = kAltos + 32;
        const char16_t* const encontrado = std::find(kAltos, fin, u);
        if (encontrado == fin)
            return false;
        bytes->append(char(0x80 + (encontrado - kAltos)));
    }
    return true;
}

bool decodificaUtf8(const QByteArray& bytes, QString* texto)
{
    // Stateless judges these bytes alone; hasError reports any invalid sequence.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *texto = utf8.decode(bytes);
    return !utf8.hasError();
}

} // namespace

QString DecodificaAnsiWindows(const QByteArray& bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        texto.append(u >= 0x80 && u < 0xA0 ? QChar(kAltos[u - 0x80]) : QChar(u));
    }
    return texto;
}

QString ReparaUtf8LeidoComoAnsi(const QString& texto)
{
    QByteArray bytes;
    QString reparado;
    // A correctly read "Código" encodes its "ó" as the lone byte 0xF3, which is not valid UTF-8,
    // so the text comes back unchanged.
    if (!codifica(texto, &bytes) || !decodificaUtf8(bytes, &reparado))
        return texto;
    return reparado;
}

QString DecodificaTextoErp(const QByteArray& bytes)
{
    QString texto;
    return decodificaUtf8(bytes, &texto) ? texto : DecodificaAnsiWindows(bytes);
}
