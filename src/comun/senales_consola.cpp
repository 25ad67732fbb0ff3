#include "comun/senales_consola.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

void TerminaConCtrlC()
{
    // The console's own Ctrl+C handling already ends the process.
}

#else

#include <csignal>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

void TerminaConCtrlC()
{
    static termios terminal{};
    static const bool hayTerminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &terminal) == 0;
    sigset_t senales;
    sigemptyset(&senales);
    sigaddset(&senales, SIGINT);
    sigaddset(&senales, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &senales, nullptr);
    std::thread([senales] {
        int senal = 0;
        while (sigwait(&senales, &senal) != 0) {
        }
        if (hayTerminal) // a password prompt may have turned the echo off
            tcsetattr(STDIN_FILENO, TCSANOW, &terminal);
        _exit(128 + senal);
    }).detach();
}

#endif
