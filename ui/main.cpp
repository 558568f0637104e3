// The program's entry function.
#include "ui/application.h"
#include "ui/close_request.h"

namespace {

// A session manager may end the program at any moment after it started it, also
// while the libraries' and the program's static initialisers still run (seconds on
// a loaded machine). The handlers are set before all of them; the entry function
// sets them again should this have been too early for the process.
void CatchSignalsFirst(int, char**, char**) { InstallCloseSignals(); }
[[gnu::section(".preinit_array"), gnu::used]] void (*const catchSignalsFirst)(int, char**, char**) =
    CatchSignalsFirst;

}  // namespace

int main(int argc, char* argv[]) { return RunVestrel(argc, argv); }
