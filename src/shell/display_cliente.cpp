/*
 * Drives the customer display over a serial port. abre configures and opens the port, and each
 * escribe method builds its screen with the display namespace and sends it through the one private
 * writer. cierra closes the port, after which writes are skipped.
 */
#include "shell/display_cliente.h"

#include "comun/mensaje.h"
#include "shell/display_pantalla.h"

namespace {

constexpr int kEsperaEscrituraMs = 2000;

} // namespace

DisplayCliente::DisplayCliente()
{
    // Only a default name; nothing is opened until abre.
    m_puerto.setPortName(QStringLiteral("COM1"));
}

bool DisplayCliente::abre(const QString& puerto)
{
    // Closing first lets abre be called again to move the display to another port.
    cierra();
    m_puerto.setPortName(puerto);
    m_puerto.setBaudRate(QSerialPort::Baud9600);
    m_puerto.setDataBits(QSerialPort::Data8);
    m_puerto.setParity(QSerialPort::NoParity);
    m_puerto.setStopBits(QSerialPort::OneStop);
    m_puerto.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_puerto.open(QIODevice::WriteOnly)) {
        Mensaje(QStringLiteral("Hubo un error al conectar la torreta display, tal vez no esta conectada, favor de "
                               "verificar."),
                kAvisoSistema, mb::Ok | mb::IconInformation);
        return false;
    }
    // Some ports (and pseudo-terminals) have no modem lines: the display
    // works without them, so a refusal here is not an error.
    m_puerto.setDataTerminalReady(false);
    m_puerto.setRequestToSend(false);
    m_puerto.clearError();
    return true;
}

void DisplayCliente::cierra()
{
    if (m_puerto.isOpen())
        m_puerto.close();
}

void DisplayCliente::escribeSaludo()
{
    escribe(display::PantallaSaludo());
}

void DisplayCliente::escribeCierre()
{
    escribe(display::PantallaCierre());
}

void DisplayCliente::escribeArticulo(const QString& nombre, double cantidad, const Money& neto)
{
    escribe(display::PantallaArticulo(nombre, cantidad, neto));
}

void DisplayCliente::escribeTotal(const QString& total, const QString& observaciones)
{
    escribe(display::PantallaTotal(total, observaciones));
}

void DisplayCliente::escribe(const QByteArray& pantalla)
{
    if (!m_puerto.isOpen())
        return;
    m_puerto.write(display::PantallaLimpia() + pantalla);
    // Waits in steps of kEsperaEscrituraMs while bytes remain. A wait that times out or fails ends
    // the loop with no error reported, leaving any unsent rest to the port.
    while (m_puerto.bytesToWrite() > 0 && m_puerto.waitForBytesWritten(kEsperaEscrituraMs)) {
    }
}
