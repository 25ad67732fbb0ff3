#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QWidget>

// The Alt letter of each caption of a window, and which captions share it:
// with two on one letter, Alt moves between them instead of acting.
inline QMap<QChar, QStringList> TeclasAlt(const QWidget& ventana)
{
    QMap<QChar, QStringList> teclas;
    const auto anota = [&teclas](const QString& texto) {
        for (qsizetype i = texto.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < texto.size();
             i = texto.indexOf(QLatin1Char('&'), i + 2)) {
            if (texto.at(i + 1) != QLatin1Char('&')) {
                teclas[texto.at(i + 1).toUpper()] << texto;
                return;
            }
        }
    };
    for (const QAbstractButton* b : ventana.findChildren<QAbstractButton*>())
        anota(b->text());
    for (const QLabel* l : ventana.findChildren<QLabel*>()) {
        if (l->buddy())
            anota(l->text());
    }
    return teclas;
}

inline QStringList TeclasAltRepetidas(const QWidget& ventana)
{
    QStringList repetidas;
    const QMap<QChar, QStringList> teclas = TeclasAlt(ventana);
    for (auto it = teclas.begin(); it != teclas.end(); ++it) {
        if (it.value().size() > 1)
            repetidas << it.value().join(QLatin1String(" / "));
    }
    return repetidas;
}
