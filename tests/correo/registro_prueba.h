#pragma once

// The day's e-mail log as the tests read it.
#include "printing/registro_correo.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>

// The entries of today's log, without their time.
inline QStringList lineasRegistro()
{
    QFile f(CarpetaRegistroCorreo() + QStringLiteral("/EmailLog_") +
            QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt"));
    QStringList lineas;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lineas;
    while (!f.atEnd()) {
        const QString l = QString::fromUtf8(f.readLine()).chopped(1);
        // "dd/MM/yyyy hh:mm AM  "
        if (l.size() < 21 || l.mid(19, 2) != QLatin1String("  ")) {
            lineas << QStringLiteral("(sin hora) ") + l;
            continue;
        }
        lineas << l.mid(21);
    }
    return lineas;
}

inline void borraRegistro()
{
    QDir(CarpetaRegistroCorreo()).removeRecursively();
}
