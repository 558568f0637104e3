#pragma once
// Ending the program from outside: a termination signal (SIGTERM, SIGINT, SIGHUP,
// as sent at log-out or by a script that started the program) asks the main
// window to close, as its close box would, so that the final drawing and the
// settings are written. The handler stops the writing of the user's files
// (foundation/closing_writes.h) and writes a byte to a pipe; the message loop reads
// it and acts, so nothing unsafe runs inside the signal handler.
// SIGXFSZ is caught and does nothing, so that a write past a file-size limit fails
// as a write, while the programs this one starts get its default action.
//
// InstallCloseSignals runs before anything else of the program: from the program
// file's pre-initialisation, ahead of the libraries' and the program's static
// initialisers, and again first in the entry function. A signal that arrives before
// the main window exists is kept until the loop can act on it; only one during the
// system's loading of the program file still meets the default action.
#include <functional>

class QObject;

// Catches the signals from now on; again after a call that could not.
void InstallCloseSignals();
// Gives the signals their default actions again, to be caught anew by the next
// InstallCloseSignals: for a process that outlives its window (tests).
void ReleaseCloseSignals();
// Calls `close` on the user-interface thread for each signal from now on,
// including any that arrived before; the watcher lives as a child of `owner`.
void WatchCloseSignals(QObject* owner, std::function<void()> close);
