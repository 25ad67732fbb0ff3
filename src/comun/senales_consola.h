#pragma once

// Makes Ctrl+C and SIGTERM end a command-line tool at once, also while the
// Firebird client waits on the network: the client installs handlers of its
// own that swallow both. Call first in main(), before any thread starts: the
// signals are blocked in every thread and taken by one thread of ours, which
// puts the terminal back as it found it and exits with 128 + the signal.
void TerminaConCtrlC();
