/*
 * Reads a password from the console. A scoped guard object turns echo off just for the time
 * getline waits and restores it when the guard is destroyed. When standard input is not a
 * terminal, the guard changes nothing and a piped line is read as usual.
 */
#include "comun/clave_consola.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Turns the terminal's echo off for the life of the object.
class SinEco {
public:
    SinEco()
    {
#ifdef Q_OS_WIN
        m_entrada = GetStdHandle(STD_INPUT_HANDLE);
        m_activo = GetConsoleMode(m_entrada, &m_modo) && SetConsoleMode(m_entrada, m_modo & ~ENABLE_ECHO_INPUT);
#else
        // Turns echo off only when standard input is a terminal whose settings could be read;
        // m_activo makes the destructor restore settings only in that case.
        m_activo = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &m_modo) == 0;
        if (m_activo) {
            termios sinEco = m_modo;
            sinEco.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also discards any input typed before the prompt appeared.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco);
        }
#endif
    }
    ~SinEco()
    {
        if (!m_activo)
            return;
#ifdef Q_OS_WIN
        SetConsoleMode(m_entrada, m_modo);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_modo);
#endif
        std::fputs("\n", stderr); // the Enter that was not echoed
    }
    SinEco(const SinEco&) = delete;
    SinEco& operator=(const SinEco&) = delete;

private:
    bool m_activo = false;
#ifdef Q_OS_WIN
    HANDLE m_entrada = nullptr;
    DWORD m_modo = 0;
#else
    termios m_modo{};
#endif
};

} // namespace

QString LeeClaveConsola(const QString& pregunta)
{
    // Writes the prompt to standard error so it stays out of anything standard output is piped
    // into.
    std::fputs(pregunta.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::string linea;
    {
        SinEco sinEco;
        std::getline(std::cin, linea);
    }
    // Strips a carriage return left by input with CRLF line endings.
    if (!linea.empty() && linea.back() == '\r')
        linea.pop_back();
    return QString::fromLocal8Bit(linea.data(), qsizetype(linea.size()));
}
