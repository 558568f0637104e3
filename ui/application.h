#pragma once
// The entry function and the service objects through which the platform-free
// parts of the program reach the user interface.
//
// Order of a run: the settings store; the seven service objects, each stored in
// its global as soon as it exists (the system object first, so that the later
// ones may use it); the command line; the application object titled "Vestrel";
// the palettes' commands and last the main window; the message loop, with the
// main window shown maximised; then the core's shut-down, the services deleted in
// creation order, the main window, and the settings store written once more.
// An exception that escapes the loop or the creation of the main window is shown
// in the application's exception box and the tear-down still runs.
#include <QApplication>

#include "platform/ansi_string.h"

// The command line exactly as the program was given it, without its own name:
// the arguments joined by blanks, an argument that holds a blank in double quotes.
// Only the idle timer reads it.
extern AnsiString CommandLine;

// Joins arguments into one command line as described above.
AnsiString JoinCommandLine(int argc, const char* const argv[]);

// The application object: an exception that escapes an event handler is shown in
// the exception box and the loop goes on.
class VestrelApplication : public QApplication {
 public:
  VestrelApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an error that escaped a handler, in a box captioned "Vestrel".
void ShowExceptionBox(const AnsiString& message);

// Creates the service objects in their order (the first step of the entry function).
void CreateServices();
// Deletes them in the same order; the core's ShutDown must have run.
void DeleteServices();

// The whole program; returns the exit code.
int RunVestrel(int argc, char* argv[]);
