#pragma once

#include <QString>

#include <stdexcept>

// A send that failed with a text for the user (the print window shows it
// after "Error al crear archivo PDF:").
class ErrorCorreo : public std::runtime_error {
public:
    explicit ErrorCorreo(const QString& texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};
