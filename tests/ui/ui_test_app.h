#pragma once
// The one application object of the user-interface tests, made on first use.
#include <QApplication>
#include <string>

#include "platform/ansi_string.h"

QApplication& TestApplication();

// The desktop opener of the tests, installed with the application: the tests run
// as on a machine without one, so nothing is opened for real and the failure is
// told at once. Tests of the opener put the real one back for a while.
bool TestDesktopOpener(const AnsiString& path);

// The build's folder for files a person looks at (screenshots).
std::string TestOutputPath(const std::string& name);

// Runs the event loop until it is about to wait for the next event, and a few
// milliseconds longer: what the events so far left for the idle timer to notice
// has been noticed then.
void RunOnePassOfTheEventLoop();

// A file of the running test's own, named after it: CTest runs the tests of one
// fixture at once, so a shared name would let one test read another's file.
std::string TestOwnOutputPath(const std::string& extension);
