#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// The fonts and colours with which the capture window shows its grid and its
// cash and credit totals, kept in the workstation's "quilvas.ini" (section
// "colores"). Colours are stored as integers the way the ERP's programs
// store them: 0x00BBGGRR for a colour, or a system-colour code (the high
// byte set) such as the window and window-text colours.
struct ColoresCaptura {
    static constexpr int kTamMinimo = 8;
    static constexpr int kTamMaximo = 12;

    int fuente_tam = 10;
    QString fuente = QStringLiteral("Tahoma");
    QColor fuente_color;
    QColor fondo_color;
    QColor contado_fuente_color;
    QColor contado_color;
    QColor credito_fuente_color;
    QColor credito_color;

    // Every value at its default, the colours from the palette.
    static ColoresCaptura predeterminados(const QPalette& paleta);
};

// "quilvas.ini" in the current directory.
QString ArchivoColores();

// The stored values; a missing file or key gives its default, and the font
// size is clamped to 8-12.
ColoresCaptura LeeColoresCaptura(const QString& ruta, const QPalette& paleta);
// Writes the eight keys (creating the file when needed); throws
// std::runtime_error when it cannot be written.
void GuardaColoresCaptura(const QString& ruta, const ColoresCaptura& colores);

// The stored encoding of a colour, and back (system codes through the palette).
int CodigoColor(const QColor& color);
QColor ColorDeCodigo(qint64 codigo, const QPalette& paleta, const QColor& porOmision);
