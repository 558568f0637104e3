// The save roads of the system object.
#include "core/system_abstract.h"

// The writers are chosen once the save roads are built; until then nothing is
// written and the road reports that it did not save.
void SystemAbstract::SaveVesFile(const AnsiString& /*path*/) {}

bool SystemAbstract::SaveCurrentFile() { return false; }
