#pragma once

// The program: the message presenter, the number format, the login and the
// main window, until the main window closes.
int EjecutaQuilvas(int argc, char* argv[]);
