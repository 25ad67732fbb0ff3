#pragma once

#include "money/money.h"

#include <QSerialPort>
#include <QString>

// The customer pole display on a serial port (9600 8N1, no flow control,
// DTR and RTS off). Every write is the clear screen followed at once by the
// new screen, and waits until the port has taken the bytes; while the port
// is not open writes are skipped.
class DisplayCliente {
public:
    DisplayCliente();

    // Closes the port, takes the new name and opens it. On failure the user
    // is told and the display stays closed.
    bool abre(const QString& puerto);
    void cierra();
    bool abierto() const { return m_puerto.isOpen(); }
    QString puerto() const { return m_puerto.portName(); }

    void escribeSaludo();
    void escribeCierre();
    void escribeArticulo(const QString& nombre, double cantidad, const Money& neto);
    void escribeTotal(const QString& total, const QString& observaciones);

private:
    void escribe(const QByteArray& pantalla);

    QSerialPort m_puerto;
};
