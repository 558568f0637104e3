/*
 * Puts a temporary home, a settings store and fake services in place for one test, then restores
 * the earlier globals afterwards.
 */
#include "tests/support/core_services.h"

#include "foundation/settings_store.h"

namespace testsupport {

CoreServices::ScopedSettings::ScopedSettings() { CreateProgramSettings(); }

CoreServices::ScopedSettings::~ScopedSettings() {
  if (ProgramSettings) ReleaseProgramSettings();
}

CoreServices::CoreServices()
    : homeEnv_("HOME", home_.str()),
      configEnv_("XDG_CONFIG_HOME", (home_.path() / ".config").string()),
      userEnv_("USER", std::string("tester")),
      systemObject_(std::make_unique<FakeSystem>()),
      system(*systemObject_),
      previousSystem_(SystemObject),
      previousDialogs_(DialogService),
      previousSelection_(SelectionService) {
  // The previous pointers were already captured in the initializer list, before these assignments.
  SystemObject = &system;
  DialogService = &dialogs;
  SelectionService = &selection;
}

CoreServices::~CoreServices() {
  // The globals are restored before the fake system is destroyed, so they never point at a freed
  // object.
  SystemObject = previousSystem_;
  DialogService = previousDialogs_;
  SelectionService = previousSelection_;
  systemObject_.reset();
}

std::filesystem::path CoreServices::UserRoot() const {
  return home_.path() / "Documents" / "Vestrel" / "Personal Files";
}

}  // namespace testsupport
