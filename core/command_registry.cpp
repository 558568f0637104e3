// The command registry of the system object.
#include "core/system_abstract.h"

// Running a command needs the registry and the step machine; until they are
// built, asking for a command does nothing.
void SystemAbstract::RunCommand(const AnsiString& /*name*/, bool /*fromMacro*/) {}
