#pragma once

#include "money/money.h"

#include <QByteArray>
#include <QString>

// The screens of the customer pole display: two lines of 20 characters sent
// as line 1 + carriage return + line 2, one byte per character (its low 8
// bits).
namespace display {

constexpr int kAncho = 20;

// L + blanks + R filling 20 characters; nothing is cut when L and R
// together are 20 or longer (callers cut names first).
QString Linea(const QString& izquierda, const QString& derecha);
QByteArray Pantalla(const QString& linea1, const QString& linea2);

QByteArray PantallaLimpia();
QByteArray PantallaSaludo();
QByteArray PantallaCierre();
// A new line of the document: the article name, then quantity and net
// amount ("$#,###.00").
QByteArray PantallaArticulo(const QString& nombre, double cantidad, const Money& neto);
// The document total as the capture window shows it, then the observations.
QByteArray PantallaTotal(const QString& total, const QString& observaciones);

} // namespace display
