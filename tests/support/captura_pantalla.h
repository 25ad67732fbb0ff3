#pragma once

// With QUILVAS_CAPTURA=<folder>, a test saves the windows it shows there as
// pictures, for review.
#include <QDir>
#include <QString>
#include <QWidget>

inline void captura(QWidget* ventana, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("QUILVAS_CAPTURA");
    if (!carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        ventana->window()->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
}
