#pragma once

#include <QByteArray>
#include <QString>

// The ERP's texts are in the Windows ANSI code page (1252).

QString DecodificaAnsiWindows(const QByteArray& bytes);

// A text whose UTF-8 bytes were once read as ANSI ("CÃ³digo") back to what
// was written ("Código"). A text that is not such a misreading (it has a
// character outside the code page, or its bytes are not UTF-8) is returned
// as it is, so a text read correctly is never damaged.
QString ReparaUtf8LeidoComoAnsi(const QString& texto);

// UTF-8 when the bytes are valid UTF-8, the ANSI code page otherwise.
QString DecodificaTextoErp(const QByteArray& bytes);
