#pragma once

#include <QString>

#include <stdexcept>

// An amount that cannot be written in words: negative, not a number, or of
// 10^15 or more.
class ImporteFueraDeRango : public std::runtime_error {
public:
    explicit ImporteFueraDeRango(const QString& importe)
        : std::runtime_error(texto(importe).toStdString())
        , m_mensaje(texto(importe))
    {
    }

    const QString& mensaje() const { return m_mensaje; }

private:
    static QString texto(const QString& importe)
    {
        return QStringLiteral("El importe %1 no se puede escribir con letra: debe estar entre 0 y "
                              "999,999,999,999,999.99.")
            .arg(importe);
    }

    QString m_mensaje;
};
